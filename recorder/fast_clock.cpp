#include "recorder/fast_clock.h"

#include "pc/ports.h"

namespace recorder {
namespace {

// Mode register value: channel 0, low byte then high byte, mode 3 (square wave), binary.
constexpr int channel0SquareWave = 0x36;
// One day of the tick counter in seconds of the fast clock.
constexpr float fastDaySeconds = static_cast<float>(pc::ticks_per_day) * fastDivisor / pc::pit_input_hz;

}  // namespace

float unwrappedSeconds(ClockUnwrap& unwrap, float reading) {
  if (reading < unwrap.lastReading) unwrap.offset += fastDaySeconds;
  unwrap.lastReading = reading;
  return reading + unwrap.offset;
}

FastClock::~FastClock() {
  if (!fast_) return;
  // The console refuses every call once a break is pending, so the timer is put back
  // on the machine directly.
  pc::Pc& machine = console_.machine();
  machine.port_out(pc::port::pit_mode, channel0SquareWave);
  machine.port_out(pc::port::pit_channel_0, 0xFF);
  machine.port_out(pc::port::pit_channel_0, 0xFF);
}

void FastClock::startTimeBase() {
  console_.port_out(pc::port::pit_mode, channel0SquareWave);
  console_.port_out(pc::port::pit_channel_0, fastDivisor % 256);
  console_.port_out(pc::port::pit_channel_0, fastDivisor / 256);
  fast_ = true;
}

void FastClock::restoreTimeBase() {
  console_.port_out(pc::port::pit_mode, channel0SquareWave);
  console_.port_out(pc::port::pit_channel_0, 0xFF);
  console_.port_out(pc::port::pit_channel_0, 0xFF);
  fast_ = false;
}

float FastClock::now() { return unwrappedSeconds(unwrap_, console_.seconds_since_midnight() * fastClockScale); }

}  // namespace recorder
