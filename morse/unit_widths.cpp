#include "morse/unit_widths.h"

#include "morse/file_access.h"

namespace morse {

UnitWidths readUnitWidths(console::Console& console, CodeForm form, SettingsPart part) {
  console.open_input(namesOf(form).settingsFile);
  return withOpenFile(console, [&] {
    UnitWidths w;
    w.dot = readFiniteNumber(console);
    w.dash = readFiniteNumber(console);
    if (form == CodeForm::American) {
      w.longDash = readFiniteNumber(console);
      w.longestDash = readFiniteNumber(console);
    }
    w.elementSpace = readFiniteNumber(console);
    if (form == CodeForm::American) w.elementLongSpace = readFiniteNumber(console);
    w.letterSpace = readFiniteNumber(console);
    w.wordSpace = readFiniteNumber(console);
    if (part == SettingsPart::WithCorrection) w.correctionMs = readFiniteNumber(console);
    return w;
  });
}

}  // namespace morse
