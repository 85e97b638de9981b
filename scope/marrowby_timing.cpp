/*
 * Prints one line from two durations, passing the calibration time through calibrated_seconds
 * first because both figures divide by it or scale with it.
 */
#include "scope/marrowby_timing.h"

#include "scope/scope_clock.h"

namespace scope {
namespace {

constexpr float samples_per_cycle = 8;  // the fewest that still show a tone's shape

}  // namespace

float calibrated_seconds(float measured_seconds) { return measured_seconds > 0 ? measured_seconds : tick_seconds; }

void print_timing_line(console::Console& console, float sweep_seconds, float calibration_seconds) {
  constexpr int row = 28;
  constexpr float ms_per_second = 1000;
  const float seconds = calibrated_seconds(calibration_seconds);
  console.locate(row, 1);
  console.print_text("TRACE TIME =");
  console.print_using("##.## SEC", sweep_seconds);
  console.print_text(", SAMPLE TIME =");
  // 1.5 seconds for the 10000 samples is 1.5 / 10 = 0.15 ms each.
  console.print_using("##.#### MSEC", seconds / (static_cast<float>(calibration_samples) / ms_per_second));
  console.print_text(", MAX FREQ =");
  // For the same 1.5 seconds, 10000 / (8 × 1.5) is about 833 Hz.
  console.print_using("###### HZ", static_cast<float>(calibration_samples) / (samples_per_cycle * seconds));
  console.new_line();
}

}  // namespace scope
