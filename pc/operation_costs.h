// The time each machine operation takes: figures of a plausible PC. The headless
// machine's virtual time moves by them, fixed so that every run repeats exactly; the
// real machine never runs an operation faster, so both keep the same pace.
#pragma once

#include <cstdint>

#include "pc/host.h"

namespace pc {

struct OperationCosts {
  std::uint64_t port_access_ns = 1000;   // an ISA bus cycle with its surrounding code
  std::uint64_t clock_read_ns = 1000;    // reading the BIOS tick count
  std::uint64_t key_poll_ns = 2000;      // a keyboard BIOS call
  std::uint64_t delay_step_ns = 250;     // one pass of an empty counting loop
  std::uint64_t screen_write_ns = 1000;  // one character to the screen

  std::uint64_t of(Operation operation) const {
    switch (operation) {
      case Operation::PortAccess:
        return port_access_ns;
      case Operation::ClockRead:
        return clock_read_ns;
      case Operation::KeyPoll:
        return key_poll_ns;
      case Operation::DelayStep:
        return delay_step_ns;
      case Operation::ScreenWrite:
        return screen_write_ns;
    }
    return port_access_ns;
  }
};

}  // namespace pc
