// The settings file of a code form: the nominal width of every element class in
// elements, and the recorders' key-timing correction in milliseconds.
#pragma once

#include "console/console.h"
#include "morse/code_form.h"

namespace morse {

// International recordings have no long dash, longest dash or element long space;
// those widths stay 0 for them.
struct UnitWidths {
  float dot = 0;
  float dash = 0;
  float longDash = 0;
  float longestDash = 0;
  float elementSpace = 0;
  float elementLongSpace = 0;
  float letterSpace = 0;
  float wordSpace = 0;
  float correctionMs = 0;  // added to every mark, taken from every space

  friend bool operator==(const UnitWidths&, const UnitWidths&) = default;
};

// The analyzers read only the widths (eight or five numbers); the recorders also
// need the correction after them.
enum class SettingsPart { WidthsOnly, WithCorrection };

// Opens namesOf(form).settingsFile, reads its numbers in order (any layout of
// blanks, commas and lines) and closes it. A missing file raises 53, a file with
// too few numbers 62.
UnitWidths readUnitWidths(console::Console& console, CodeForm form, SettingsPart part);

}  // namespace morse
