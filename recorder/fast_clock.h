// The fast time base: timer channel 0 reprogrammed from 18.2 Hz to about 500 Hz, so
// that the time-of-day tick counter becomes a clock of about 2 ms resolution.
#pragma once

#include "console/console.h"

namespace recorder {

// The timer's input frequency as the recorders reckon it, in single precision
// (1193199.875 Hz), and the divisor that gives about 500 ticks per second.
inline constexpr float timerInputHz = 18.20678518f * 65536.0f;
inline constexpr int fastDivisor = static_cast<int>(timerInputHz / 500);
// seconds_since_midnight still counts 65536 input cycles per tick; this factor turns
// it into seconds of the fast clock (2386 / 65536, exact in single precision).
inline constexpr float fastClockScale = 18.20678518f / (timerInputHz / fastDivisor);

// The clock reading in seconds, carried on past the counter's midnight: the counter
// returns to 0 after 1573040 ticks, about 52 minutes at the fast rate.
struct ClockUnwrap {
  float lastReading = 0;
  float offset = 0;
};
float unwrappedSeconds(ClockUnwrap& unwrap, float reading);

class FastClock {
 public:
  explicit FastClock(console::Console& console) : console_(console) {}
  // Puts the timer back if it is still fast, whatever ended the program.
  ~FastClock();
  FastClock(const FastClock&) = delete;
  FastClock& operator=(const FastClock&) = delete;

  // Channel 0, low byte then high byte, mode 3, binary; divisor 2386.
  void startTimeBase();
  // The normal rate again, with divisor 65535 as the recorders have always set it.
  void restoreTimeBase();
  // Seconds of the fast clock: tick count x 2386 / 1193180.
  float nowSeconds();

 private:
  console::Console& console_;
  ClockUnwrap unwrap_;
  bool fast_ = false;
};

}  // namespace recorder
