// The clock of a machine that runs in real time, kept without a clock of its own: the
// host reads its clock and hands the time in, and does the waiting the pacer asks for.
// Any host that runs the PC in real time (the window, a browser page) paces it so.
//
// The machine's time is the schedule of its operations: each ends what it costs on the
// headless machine after the one before, so counted delays and sampling loops keep the
// pace their design has on both machines. The machine never runs ahead of the host's
// clock: the host waits (sleeps) until its clock reaches the end of an operation.
// After the host's own work (a frame drawn, events looked at, the thread not running)
// the machine is behind the host's clock, and its operations catch up unpaced; ticks
// that came due meanwhile come one by one at their own time, each followed by the
// program's own steps, so a frame moves no timestamp and costs the program no time.
// Only a stall longer than the longest lag drops time: the machine then goes on that
// far behind the host's clock. In a wait time passes unseen: it ends at the time
// waited for, even when the host woke late, so a machine behind the host's clock
// passes the ticks it waits for without sleeping, one at a time.
#pragma once

#include <cstdint>

#include "pc/host.h"
#include "pc/operation_costs.h"

namespace pc {

class Pacer {
 public:
  // How far the machine may fall behind the host's clock: further, and the sound it
  // makes could no longer be heard in its place.
  static constexpr std::uint64_t longest_lag_ns = 50'000'000;
  // A program that only reads the clock or polls the keyboard this many times in a row
  // is waiting: for the next tick or a key, since nothing else changes what it sees.
  static constexpr int idle_operations_before_rest = 16;
  // A host that sleeps while the machine is ahead of its clock sleeps at least this
  // long, and the operations after catch up: a wake-up costs more than many operations,
  // and a machine this little behind reads the same stamped input and sounds in time.
  static constexpr std::uint64_t shortest_sleep_ns = 250'000;

  // The machine's time starts at `start_ns` (the host's clock then).
  explicit Pacer(std::uint64_t start_ns = 0, OperationCosts costs = {}) : costs_(costs), schedule_ns_(start_ns) {}

  // The machine's time: the end of its last operation or wait. It reads no clock.
  std::uint64_t machine_ns() const { return schedule_ns_; }

  struct Pace {
    // The operations end when the host's clock reads this; the host waits until then.
    std::uint64_t until_host_ns = 0;
    // The program is only waiting: the host may rest until the next tick or a key.
    bool rest = false;
  };
  // `count` operations of one kind (a busy delay of n steps is one charge of n), begun
  // when the host's clock read `host_ns`.
  Pace charge(Operation operation, std::uint64_t count, std::uint64_t host_ns);

  // Whether the machine has anything to wait for until `at_ns` (machine time). If so
  // the host waits on its own clock until then, or until it is woken (a key), and
  // calls waited().
  bool wait_begins(std::uint64_t at_ns) const { return at_ns > schedule_ns_; }
  // The wait for `at_ns` ended when the host's clock read `host_ns`: the machine goes
  // on from there, or from `at_ns` when the wait ended late.
  void waited(std::uint64_t at_ns, std::uint64_t host_ns);

  // The program halted: the operations it did before count toward no rest.
  void halted() { idle_operations_ = 0; }

 private:
  // No further behind the host's clock than the longest lag.
  void keep_up_with(std::uint64_t host_ns);

  OperationCosts costs_;
  std::uint64_t schedule_ns_;  // the end of the last operation or wait
  std::uint64_t idle_operations_ = 0;
};

}  // namespace pc
