// The filtered scope's PRESET.DTA on any bytes, then any function keys on what it
// read, each followed by the status rows as the scope draws them. The file is cut
// from the keys by a line "====="; every byte of the keys is one of F1..F10. Only
// errors 6 (a number too large) and 62 (too few numbers) may come of the file, and 6
// of F9 taking up a preset too large; the status rows show no infinity or NaN.
#include "console/console_error.h"
#include "scope/tillamar_settings.h"
#include "scope/tillamar_status.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/run_checks/run_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::input_parts({reinterpret_cast<const char*>(data), size}, 2);
  const std::filesystem::path folder = fuzz::fresh_folder(fuzz::scratch_folder() / "preset");
  fuzz::write_file(folder / "PRESET.DTA", parts[0]);
  fuzz::Machine machine(folder);
  console::Console& console = machine.console();
  scope::TillamarSettings settings;
  try {
    settings = scope::read_presets(console);
  } catch (const console::ConsoleError& error) {
    if (error.number() != console::error::overflow && error.number() != console::error::input_past_end) {
      fuzz::finding("error " + std::to_string(error.number()) + " from PRESET.DTA");
    }
    return 0;
  }
  console.set_graphics_mode();
  const scope::SweepTiming timing{.sample_count = 1000, .sweep_seconds = 0.5f};
  for (const char key : parts[1]) {
    const int n = static_cast<unsigned char>(key) % 10 + 1;
    try {
      scope::apply_function_key(settings, n);
    } catch (const console::ConsoleError& error) {
      // F9 takes up the other order's presets as they were read, as whole numbers:
      // one too large ends the scope with error 6, as it always has.
      if (n != 9 || error.number() != console::error::overflow) {
        fuzz::finding("error " + std::to_string(error.number()) + " from F" + std::to_string(n));
      }
      return 0;
    }
    try {
      scope::draw_status_line(console, settings, timing);
    } catch (const console::ConsoleError& error) {
      fuzz::finding("error " + std::to_string(error.number()) + " drawing the status rows");
    }
  }
  if (run_checks::shows_infinity_or_nan(machine.host().transcript())) fuzz::finding("an infinity or NaN shown");
  return 0;
}
