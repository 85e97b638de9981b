// Sorting a measured mark or space into its element class while recording, and the
// "SPACE:" line that names the class of every space as it ends.
#pragma once

#include <string>

#include "morse/code_form.h"
#include "morse/element_class.h"
#include "morse/unit_widths.h"

namespace recorder {

enum class MarkClass { Dot, Dash, Longer };  // Longer: a long or longest dash, kept in no history
// Where the label sits in its cell: left for a short space, centred, right for a long one.
enum class Placement { Short, Normal, Long };

struct SpaceLabel {
  morse::ElementClass spaceClass = morse::ElementClass::ElementSpace;
  Placement placement = Placement::Normal;
  bool operator==(const SpaceLabel&) const = default;
};

// The boundaries between neighbouring classes, in elements, fixed for the run; a
// boundary times the element length in ms separates the classes, a value on it
// belonging to the longer one.
struct ClassLimits {
  morse::CodeForm form = morse::CodeForm::International;
  float dotDash = 0;
  float dashLongDash = 0;      // American only
  float elementLongSpace = 0;  // element space to element long space, American only
  float letterSpace = 0;       // the boundary just below the letter space
  float wordSpace = 0;         // letter space to word space
  float letterSpaceWidth = 0;  // nominal widths, for the short/normal/long placement
  float wordSpaceWidth = 0;
};

ClassLimits classLimits(const morse::UnitWidths& widths, morse::CodeForm form);

MarkClass classifyMark(const ClassLimits& limits, int markMs, float unitMs);
SpaceLabel classifySpace(const ClassLimits& limits, int spaceMs, float unitMs);

// "SPACE: |     |     | LTR |     |" (American, four cells) or
// "SPACE: |     | LTR |     |" (International, three cells).
std::string spaceLineText(morse::CodeForm form, SpaceLabel label);

}  // namespace recorder
