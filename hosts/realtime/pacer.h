// The clock of a machine that runs in real time, kept without a clock of its own: the
// host reads its clock and hands the time in, and does the waiting the pacer asks for.
// Any host that runs the PC in real time (the window, a browser page) paces it so.
//
// Machine operations follow one another on the schedule of what they cost on the
// headless machine, never ahead of it, so counted delays and sampling loops keep the
// pace they have there. The host's own work between two operations is part of their
// cost; further behind than that (a frame drawn, the thread not running) the schedule
// starts again from now. A timer tick that came due meanwhile is met at its own time:
// the machine falls back behind the host's clock to it, up to a limit, so the ticks
// that came due come one by one, each followed by the program's own steps. The machine
// catches up when it next waits.
#pragma once

#include <cstdint>

#include "pc/host.h"
#include "pc/operation_costs.h"

namespace pc {

class Pacer {
 public:
  // How far operations may fall behind their schedule and still catch it up: a few of
  // them, more than the host's own work between two.
  static constexpr std::uint64_t schedule_slack_ns = 20'000;
  // How far the machine may fall behind the host's clock: further, and the sound it
  // makes could no longer be heard in its place.
  static constexpr std::uint64_t longest_lag_ns = 50'000'000;
  // A program that only reads the clock or polls the keyboard this many times in a row
  // is waiting: for the next tick or a key, since nothing else changes what it sees.
  static constexpr int idle_operations_before_rest = 16;

  explicit Pacer(OperationCosts costs = {}) : costs_(costs) {}

  // The machine's time when the host's clock reads `host_ns`.
  std::uint64_t machine_ns(std::uint64_t host_ns) const { return host_ns - lag_ns_; }

  struct Pace {
    // The operation ends when the host's clock reads this; the host waits until then.
    std::uint64_t until_host_ns = 0;
    // The program is only waiting: the host may rest until the next tick or a key.
    bool rest = false;
  };
  // One operation, begun when the host's clock read `host_ns`, with the PC's next
  // timer tick due at `next_tick_ns` (machine time).
  Pace charge(Operation operation, std::uint64_t host_ns, std::uint64_t next_tick_ns);

  // The machine waits until `at_ns` (machine time): false when its last operation
  // already ends there, and there is nothing to wait for. Else the host waits on its
  // own clock (the machine's clock is the host's meanwhile) until then or until it is
  // woken, and calls waited().
  bool wait_begins(std::uint64_t at_ns);
  // The wait for `at_ns` ended when the host's clock read `host_ns`. Time passes
  // unseen in a wait: a machine behind the host's clock has caught up, and a wait that
  // ended late ends at its own time, like the tick it waited for.
  void waited(std::uint64_t at_ns, std::uint64_t host_ns);

  // The program halted: the operations it did before count toward no rest.
  void halted() { idle_operations_ = 0; }

 private:
  OperationCosts costs_;
  std::uint64_t busy_until_ns_ = 0;  // the last operation ends there on the schedule
  std::uint64_t lag_ns_ = 0;         // of machine time behind the host's clock
  bool operating_ = false;           // the program has begun its operations
  int idle_operations_ = 0;          // clock reads and key polls in a row
};

}  // namespace pc
