/*
 * Fills a form's widths from its class table or its settings file; both walk the same class list,
 * so a class outside it keeps width 0.
 */
#include "morse/unit_widths.h"

#include "morse/file_access.h"

namespace morse {

UnitWidths kitWidths(CodeForm form) {
  UnitWidths w;
  for (const ClassDescription& d : describe(form).classes) w[d.elementClass] = d.kitWidth;
  return w;
}

UnitWidths readUnitWidths(console::Console& console, CodeForm form, SettingsPart part) {
  console.open_input(namesOf(form).settingsFile);
  return withOpenFile(console, [&] {
    UnitWidths w;
    for (const ClassDescription& d : describe(form).classes) w[d.elementClass] = console.read_number();
    // Read last, because the correction follows the widths.
    if (part == SettingsPart::WithCorrection) w.correctionMs = console.read_number();
    return w;
  });
}

}  // namespace morse
