/*
 * Sets up screen and card, loads the presets, then takes, filters and plots samples one at a time
 * without end. The function-key handlers share settings and sweep with the loop by reference and
 * act at its check points, so a setting can change between two steps of the same sample. At the
 * end of a sweep its time and sample count go to the status line.
 */
#include "scope/tillamar.h"

#include <string_view>

#include "scope/band_pass_filter.h"
#include "scope/scope_clock.h"
#include "scope/scope_screen.h"
#include "scope/sound_blaster.h"
#include "scope/tillamar_settings.h"
#include "scope/tillamar_status.h"
#include "scope/trace_plot.h"

namespace scope {
namespace {

using console::Console;

// Eight traces, 100 to 450, starting lower than Marrowby's to leave the top rows to the status
// lines.
constexpr int first_trace_top = 100;
constexpr int last_trace_top = 450;

void show_banner(Console& console) {
  console.new_line();
  print_line(console, " TILLAMAR v1.0");
  print_line(console, " FILTERED SCOPE FOR HAND-SENT MORSE TONES");
  print_line(console, " F1..F9 CHANGE THE SETTINGS WHILE THE TRACE RUNS");
  console.new_line();
  print_line(console, " FOR SOUND BLASTER 16 AND MSDOS");
  print_line(console, " 4th AND 8th ORDER IIR DIGITAL BANDPASS FILTERS");
  print_line(console, " USE AUTOEXEC.BAT OR SB16SET TO SET MIC VOLUME TO 75% AND INPUT GAIN TO 4");
  print_line(console, " PRESS ESC OR 'CTRL C' KEY TO QUIT");
  console.new_line();
}

struct Sweep {
  int column = 0;
  int trace_top = first_trace_top;
  float sweep_start = 0;
  SweepTiming timing;
};

}  // namespace

void run_tillamar(Console& console) {
  console.set_graphics_mode();
  console.set_color(7);
  show_banner(console);
  SoundBlaster card;
  print_detection(console, find_sound_card(console, card), card);
  console.new_line();
  console.print_text("PRESS ENTER TO CONTINUE");
  // The reply is dropped; this only waits.
  console.read_reply();

  TillamarSettings settings = read_presets(console);
  Sweep sweep;
  for (int n = 1; n <= 9; ++n) {
    // settings and sweep are locals captured by reference, so the handlers depend on this function
    // still running. n is copied, as each handler needs its own key number.
    console.on_function_key(n, [&console, &settings, &sweep, n] {
      apply_function_key(settings, n);
      draw_status_line(console, settings, sweep.timing);
    });
    console.enable_function_key(n);
  }
  console.clear_screen();
  draw_status_line(console, settings, sweep.timing);
  reset_dsp(console, card);
  // Read last, so the set-up is not counted in the first sweep.
  sweep.sweep_start = console.seconds_since_midnight();

  // The function keys act at the check points, one before every step.
  const auto check = [&console] { console.check_events(); };
  for (;;) {
    // A copy for the whole column: F3 or F4 pressed meanwhile counts from the next column, while
    // vert, delay and filter apply at once.
    const int samples = settings.sweep;
    for (int i = 0; i < samples; ++i) {
      check();
      const int s = take_sample(console, card);
      check();
      const float y = filter_step(settings.filter, static_cast<float>(s));
      check();
      // All samples of a column share one x, so the column shows their spread, not a mean. With
      // vert 2, an output of 5 on the trace at 100 lands on row 110.
      plot_trace_point(console, sweep.column,
                       static_cast<float>(sweep.trace_top) + static_cast<float>(settings.vert) * y);
      check();
      console.busy_delay(settings.sample_delay);
      check();
      sweep.timing.sample_count += 1;
    }
    check();
    sweep.column = (sweep.column + 1) % sweep_columns;
    // The rest runs once in 640 columns, which is why Esc is noticed at the end of a sweep.
    if (sweep.column != 0) continue;

    check();
    sweep.trace_top += trace_spacing;
    // Must be set before the status line is drawn and the count cleared: 3200 samples in 4 seconds
    // show as about 800 Hz.
    sweep.timing.sweep_seconds = seconds_since(console, sweep.sweep_start);
    sweep.timing.swept = true;
    draw_status_line(console, settings, sweep.timing);
    check();
    if (sweep.trace_top > last_trace_top) {
      sweep.trace_top = first_trace_top;
      console.clear_screen();
      // Clearing the screen took the status lines with it.
      draw_status_line(console, settings, sweep.timing);
    }
    check();
    if (console.poll_key() == esc_key) console.end_program();
    check();
    sweep.timing.sample_count = 0;
    sweep.sweep_start = console.seconds_since_midnight();
  }
}

}  // namespace scope
