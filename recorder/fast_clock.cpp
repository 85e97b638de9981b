#include "recorder/fast_clock.h"

#include "console/port_map.h"

namespace recorder {
namespace {

// One day of the tick counter in seconds of the fast clock.
constexpr float fastDaySeconds = static_cast<float>(console::ticks_per_day) * fastDivisor / console::pit_input_hz;

}  // namespace

float unwrappedSeconds(ClockUnwrap& unwrap, float reading) {
  if (reading < unwrap.lastReading) unwrap.offset += fastDaySeconds;
  unwrap.lastReading = reading;
  return reading + unwrap.offset;
}

FastClock::~FastClock() {
  if (fast_) restoreTimeBase();
}

void FastClock::startTimeBase() {
  console_.port_out(console::port::pit_mode, console::pit_channel_0_square_wave);
  console_.port_out(console::port::pit_channel_0, fastDivisor % 256);
  console_.port_out(console::port::pit_channel_0, fastDivisor / 256);
  fast_ = true;
}

void FastClock::restoreTimeBase() {
  // Through the restore ports: the clean-up calls this while a break is pending.
  console::MachineRestore& machine = console_.restore();
  machine.port_out(console::port::pit_mode, console::pit_channel_0_square_wave);
  machine.port_out(console::port::pit_channel_0, 0xFF);
  machine.port_out(console::port::pit_channel_0, 0xFF);
  fast_ = false;
}

float FastClock::nowSeconds() { return unwrappedSeconds(unwrap_, console_.seconds_since_midnight() * fastClockScale); }

}  // namespace recorder
