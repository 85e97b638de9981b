// The time of day around a recording: the recorders set the emulated PC's clock to
// 00:00:01 at start-up and set it again at the end, the start time advanced by the
// elapsed recording time. The host's clock is never touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace recorder {

struct RepairedClock {
  std::string timeText;  // for set_time_text, e.g. "9:5:12.5"
  bool nextDay = false;  // the time passed midnight: the date needs a step on
};

// startClock "hh:mm:ss" plus the elapsed minutes and seconds, carried into minutes,
// hours and days.
RepairedClock repairedClock(std::string_view startClock, float elapsedMinutes, float elapsedSeconds);

class TimeOfDayGuard {
 public:
  // Saves the time of day and sets it to 00:00:01.
  explicit TimeOfDayGuard(console::Console& console);
  // A program that ends before repair() (an error, Ctrl-C, Ctrl-Break, the window
  // closed) gets the start time plus the time that really passed since start-up.
  ~TimeOfDayGuard();
  TimeOfDayGuard(const TimeOfDayGuard&) = delete;
  TimeOfDayGuard& operator=(const TimeOfDayGuard&) = delete;

  const std::string& startClock() const { return startClock_; }
  // The normal end: start time plus the elapsed time last shown; past midnight it
  // beeps and says " *** INCREMENT DATE ***".
  void repair(float elapsedMinutes, float elapsedSeconds);

 private:
  console::Console& console_;
  std::string startClock_;
  std::uint64_t setAtNs_ = 0;
  bool repaired_ = false;
};

}  // namespace recorder
