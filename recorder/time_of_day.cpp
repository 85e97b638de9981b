#include "recorder/time_of_day.h"

#include <cmath>

#include "console/number_format.h"

namespace recorder {
namespace {

struct ClockFields {
  double hours = 0;
  double minutes = 0;
  double seconds = 0;
};

// Takes two characters at offsets 0, 3 and 6; a field beyond the end counts as 0, so "09:05" gives
// 9, 5 and 0.
ClockFields clockFields(std::string_view text) {
  auto field = [text](std::size_t at) { return at < text.size() ? console::parse_number(text.substr(at, 2)) : 0.0; };
  return {field(0), field(3), field(6)};
}

// The seconds with their fraction, which set_time_text drops. Below 0.1 s the
// 15-digit text can take the exponent form ("9.79852676391602E-2"), which would set
// the first digit as the seconds; those are written as the whole seconds they are.
std::string secondsText(double seconds) {
  const std::string text = console::trim_left(console::number_text_15(seconds));
  if (text.find('E') == std::string::npos) return text;
  return console::trim_left(console::number_text(static_cast<float>(std::floor(seconds))));
}

}  // namespace

RepairedClock repairedClock(std::string_view startClock, float elapsedMinutes, float elapsedSeconds) {
  ClockFields t = clockFields(startClock);
  t.seconds += elapsedSeconds;
  t.minutes += elapsedMinutes;
  // Carried by whole sixties, so that a recording of more than an hour still gives
  // a valid time.
  const double minuteCarry = std::floor(t.seconds / 60);
  t.seconds -= 60 * minuteCarry;
  t.minutes += minuteCarry;
  const double hourCarry = std::floor(t.minutes / 60);
  t.minutes -= 60 * hourCarry;
  t.hours += hourCarry;
  RepairedClock repaired;
  if (t.hours >= 24) {
    t.hours = std::fmod(t.hours, 24);
    repaired.nextDay = true;
  }
  repaired.timeText = console::trim_left(console::number_text(static_cast<float>(t.hours))) + ":" +
                      console::trim_left(console::number_text(static_cast<float>(t.minutes))) + ":" +
                      secondsText(t.seconds);
  return repaired;
}

TimeOfDayGuard::TimeOfDayGuard(console::Console& console) : console_(console), startClock_(console.time_text()) {
  console_.set_time_text("00:00:01");
  setAtNs_ = console_.restore().machine_time_ns();
}

TimeOfDayGuard::~TimeOfDayGuard() {
  if (repaired_) return;
  // From the machine's own running time, which a break does not stop.
  console::MachineRestore& machine = console_.restore();
  const ClockFields t = clockFields(startClock_);
  const double passed = static_cast<double>(machine.machine_time_ns() - setAtNs_) / 1e9;
  machine.set_time_of_day(t.hours * 3600 + t.minutes * 60 + t.seconds + passed);
}

void TimeOfDayGuard::repair(float elapsedMinutes, float elapsedSeconds) {
  const RepairedClock repaired = repairedClock(startClock_, elapsedMinutes, elapsedSeconds);
  if (repaired.nextDay) {
    console_.beep();
    console_.print_text(" *** INCREMENT DATE ***");
    console_.new_line();
  }
  console_.set_time_text(repaired.timeText);
  // Set last, so that if a console call above throws, the destructor still restores the clock.
  repaired_ = true;
}

}  // namespace recorder
