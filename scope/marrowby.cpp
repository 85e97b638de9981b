/*
 * Finds and resets the card, times a fixed batch of samples, asks for the settings and then sweeps
 * without end. Each column goes from sum_of_group through column_value to a plotted point. The
 * sweep loop has no exit of its own: Esc leaves it through end_program.
 */
#include "scope/marrowby.h"

#include <string>
#include <string_view>

#include "console/integer_math.h"
#include "console/prompt.h"
#include "scope/marrowby_timing.h"
#include "scope/scope_clock.h"
#include "scope/scope_screen.h"
#include "scope/sound_blaster.h"
#include "scope/trace_plot.h"

namespace scope {
namespace {

using console::Console;

// From 50 to 400 in steps of trace_spacing makes eight traces.
constexpr int first_trace_top = 50;
constexpr int last_trace_top = 400;
constexpr int zero_line_colour = 4;
constexpr int trace_colour = 7;

void show_banner(Console& console) {
  console.new_line();
  print_line(console, "MARROWBY, FOR SOUND BLASTER 16");
  console.new_line();
  print_line(console, "USE AUTOEXEC.BAT OR SB16SET TO SET MIC VOLUME TO 75% AND INPUT GAIN TO 4");
  print_line(console, "USE TRACE TIME = 1 SECOND AND ABSOLUTE DETECTOR FOR MORSE CODE");
  print_line(console, "PRESS ENTER FOR DEFAULT IN BRACKETS");
  print_line(console, "PRESS ESC KEY TO QUIT");
  console.new_line();
}

// The time 10000 samples take with the per-sample work of a column (plain detector,
// multiplier 3), the plotting left out.
float calibrate(Console& console, const SoundBlaster& card) {
  constexpr int vert = 3;
  const float start = console.seconds_since_midnight();
  // The sum is dropped; only the time it took matters.
  sum_of_group(console, card, calibration_samples, vert, Detector::Plain);
  return seconds_since(console, start);
}

[[noreturn]] void run_sweeps(Console& console, const SoundBlaster& card, const MarrowbySettings& settings,
                             float calibration_seconds) {
  int trace_top = first_trace_top;
  int column = 0;
  float sweep_start = console.seconds_since_midnight();
  for (;;) {
    const long total = sum_of_group(console, card, settings.group_size, settings.vert, settings.detector);
    const int value = column_value(total, settings.group_size, settings.detector);
    // Plotted before the trace point, so at value 0 the trace point comes last on the shared
    // pixel.
    console.plot(static_cast<float>(column), static_cast<float>(trace_top), zero_line_colour);
    // A value of -30 on the trace at 100 lands on row 70.
    plot_trace_point(console, column, static_cast<float>(trace_top + value));
    // Wraps from 639 to 0, which marks the end of a sweep.
    column = (column + 1) % sweep_columns;
    if (column == 0) {
      trace_top += trace_spacing;
      print_timing_line(console, seconds_since(console, sweep_start), calibration_seconds);
      // After the trace at 400 the next top would be 450, so drawing starts over on a cleared
      // screen.
      if (trace_top > last_trace_top) {
        trace_top = first_trace_top;
        console.clear_screen();
      }
      // Read after the printing and clearing, so their time does not count towards the next sweep.
      sweep_start = console.seconds_since_midnight();
    }
    if (console.poll_key() == esc_key) console.end_program();
  }
}

}  // namespace

// to_integer by itself rounds halves to even and would make 2.5 into 2; the floor hands it a
// number that is already whole. A reply of -2.5 gives -2.
int whole_reply(float reply) { return console::to_integer(console::floor_of(reply + 0.5f)); }

MarrowbySettings ask_settings(Console& console) {
  MarrowbySettings settings;
  // The variable takes the default into the prompt and brings the reply back, as a float so that
  // fractions reach whole_reply.
  float vert = static_cast<float>(settings.vert);
  console.print_text("ENTER VERTICAL MULTIPLIER (1-10)");
  console::prompt_number(console, vert);
  settings.vert = whole_reply(vert);
  console.new_line();
  float group_size = static_cast<float>(settings.group_size);
  console.print_text("ENTER TRACE TIME MULTIPLIER (1-100)");
  console::prompt_number(console, group_size);
  // A size below 1 is let through: sum_of_group then takes no samples and column_value returns 0,
  // a flat trace.
  settings.group_size = whole_reply(group_size);
  console.new_line();
  std::string absolute = "Y";
  console.print_text("USE ABSOLUTE DETECTOR (Y/N)");
  console::prompt_text(console, absolute);
  settings.detector = console::is_answer(absolute, 'Y') ? Detector::Absolute : Detector::Plain;
  return settings;
}

void run_marrowby(Console& console) {
  console.set_graphics_mode();
  console.set_color(trace_colour);
  SoundBlaster card;
  // card goes in by reference, so the base left by the search is printed whichever argument is
  // evaluated first.
  print_detection(console, find_sound_card(console, card), card);
  reset_dsp(console, card);
  // Runs before the questions with fixed settings, so the figure does not depend on the replies.
  const float calibration_seconds = calibrate(console, card);
  show_banner(console);
  const MarrowbySettings settings = ask_settings(console);
  console.clear_screen();
  reset_dsp(console, card);
  run_sweeps(console, card, settings, calibration_seconds);
}

}  // namespace scope
