// The settings file of a code form: the nominal width of every element class in
// elements, and the recorders' key-timing correction in milliseconds.
#pragma once

#include "console/console.h"
#include "morse/code_form.h"
#include "morse/element_class.h"

namespace morse {

// The width of every class in elements; those International lacks stay 0 for it.
struct UnitWidths {
  PerClass<float> width;
  float correctionMs = 0;  // added to every mark, taken from every space

  float& operator[](ElementClass c) { return width[c]; }
  float operator[](ElementClass c) const { return width[c]; }
  friend bool operator==(const UnitWidths&, const UnitWidths&) = default;
};

// The analyzers read only the widths (eight or five numbers); the recorders also
// need the correction after them.
enum class SettingsPart { WidthsOnly, WithCorrection };

// The widths of the kit's settings file of the form, without a correction.
UnitWidths kitWidths(CodeForm form);

// Opens namesOf(form).settingsFile, reads its numbers in the order of the form's
// classes (any layout of
// blanks, commas and lines) and closes it. A missing file raises 53, a file with
// too few numbers 62.
UnitWidths readUnitWidths(console::Console& console, CodeForm form, SettingsPart part);

}  // namespace morse
