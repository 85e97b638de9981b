/*
 * Reads the settings numbers strictly by position while withOpenFile has the file in hand, so the
 * sequence of reads is itself the file format and must not be reordered.
 */
#include "morse/unit_widths.h"

#include "morse/file_access.h"

namespace morse {

UnitWidths readUnitWidths(console::Console& console, CodeForm form, SettingsPart part) {
  console.open_input(namesOf(form).settingsFile);
  return withOpenFile(console, [&] {
    UnitWidths w;
    w.dot = console.read_number();
    w.dash = console.read_number();
    if (form == CodeForm::American) {
      w.longDash = console.read_number();
      w.longestDash = console.read_number();
    }
    w.elementSpace = console.read_number();
    if (form == CodeForm::American) w.elementLongSpace = console.read_number();
    w.letterSpace = console.read_number();
    w.wordSpace = console.read_number();
    // Comes last, so a WidthsOnly caller stops before it.
    if (part == SettingsPart::WithCorrection) w.correctionMs = console.read_number();
    return w;
  });
}

}  // namespace morse
