// A hand key of the real world on the headless machine (a serial port's modem lines, a
// MIDI port): its changes are stamped on the host's monotonic clock, so with one the
// machine's time keeps to that clock, and the headless host takes its time from here
// and hands every operation over. programs/live_hand_key.h makes one of the window's
// key sources; the headless machine alone knows nothing of ports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"

namespace pc {

class LiveKey {
 public:
  virtual ~LiveKey() = default;

  virtual std::uint64_t machine_ns() const = 0;
  // `count` operations of one kind, waited for while the machine is ahead of the host's
  // clock. True when the program is only waiting: the caller then waits with wait_until.
  virtual bool charge(Operation operation, std::uint64_t count) = 0;
  // Lets the host's clock reach `at_ns` (machine time), unless the machine is there already.
  virtual void wait_until(std::uint64_t at_ns) = 0;
  // The processor halted until `at_ns`.
  virtual void idle_until(std::uint64_t at_ns) = 0;
  virtual bool down_at(std::uint64_t at_ns) = 0;
  // What the key said since the last call (a port that stopped answering), a line each.
  virtual std::vector<std::string> take_notices() = 0;
  // Closes the ports; what they said is still there to take.
  virtual void close() = 0;
};

}  // namespace pc
