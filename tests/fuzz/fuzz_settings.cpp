// The settings loader of both code forms on any bytes, and everything derived from
// it: word units, boundaries with their texts, and the speed settings at speeds taken
// from the input. Nothing derived may be infinite or NaN; a result too large for
// single precision is error 6.
#include <cmath>
#include <cstring>

#include "console/console_error.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/run_checks/run_checks.h"

namespace {

void requireFinite(double x, const char* what) {
  if (!std::isfinite(x)) fuzz::finding(what);
}

// The steps feed each other: the units give the speed settings, and their ratio goes into
// applyFarnsworth, which changes b in place. The two Farnsworth spaces are therefore checked only
// after that call, apart from the seven boundaries in the loop. A ConsoleError from any step
// passes to the caller.
void derive(const morse::UnitWidths& widths, morse::CodeForm form, float characterWpm, float overallWpm) {
  const morse::StandardWordUnits units = morse::standardWordUnits(widths, form);
  requireFinite(units.msPerUnitAt1Wpm, "M1");
  morse::Boundaries b = morse::deriveBoundaries(widths, form);
  for (const morse::Boundary* boundary :
       {&b.dotDash, &b.dashLongDash, &b.longDashLongestDash, &b.elementSpaceElementLongSpace,
        &b.elementLongSpaceLetterSpace, &b.elementSpaceLetterSpace, &b.letterWordSpace}) {
    requireFinite(boundary->value, "a boundary");
    if (run_checks::shows_infinity_or_nan(boundary->text)) fuzz::finding("a boundary text");
  }
  const morse::SpeedSettings speeds = morse::deriveSpeedSettings(characterWpm, overallWpm, units);
  requireFinite(speeds.farnsworthRatio, "F");
  requireFinite(speeds.elementMs, "W");
  morse::applyFarnsworth(b, form, speeds.farnsworthRatio);
  requireFinite(b.farnsworthLetterSpace.value, "the Farnsworth letter space");
  requireFinite(b.farnsworthWordSpace.value, "the Farnsworth word space");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  float speeds[2] = {18, 10};
  std::size_t used = 0;
  // The first bytes become the two speeds and the rest the settings text: with 4-byte floats, 20
  // bytes give 8 for the speeds and 12 of text. A shorter input keeps 18 and 10 and is all text.
  if (size >= sizeof speeds) {
    // The raw bits are copied, so a speed may be zero, negative, infinite or NaN.
    std::memcpy(speeds, data, sizeof speeds);
    used = sizeof speeds;
  }
  const std::filesystem::path folder = fuzz::fresh_folder(fuzz::scratch_folder() / "settings");
  const std::string_view text(reinterpret_cast<const char*>(data) + used, size - used);
  fuzz::write_file(folder / "AM-UNITS.DTA", text);
  fuzz::write_file(folder / "IM-UNITS.DTA", text);
  fuzz::Machine machine(folder);
  for (const morse::CodeForm form : {morse::CodeForm::American, morse::CodeForm::International}) {
    // Caught inside the loop, so that settings refused in one code form are still tried in the
    // other.
    try {
      const morse::UnitWidths widths =
          morse::readUnitWidths(machine.console(), form, morse::SettingsPart::WithCorrection);
      derive(widths, form, speeds[0], speeds[1]);
    } catch (const console::ConsoleError& error) {
      const int n = error.number();
      // These three errors are accepted as refusals of the settings or speeds; any other number
      // stops the fuzzer.
      if (n != console::error::input_past_end && n != console::error::overflow &&
          n != console::error::argument_out_of_range) {
        fuzz::finding("an unexpected error number");
      }
    }
  }
  return 0;
}
