// The live statistics shown above the "SPACE:" line while recording: speeds and
// proportions from the last five measurements of each class. Computing them also
// adapts the element length that the classification uses.
#pragma once

#include <string>
#include <vector>

#include "morse/code_form.h"
#include "morse/element_class.h"
#include "recorder/key_capture.h"

namespace recorder {

// One class line: the speed at which the class would last as long as its mean,
// its mean in element lengths, and its last value in element lengths.
struct ClassFigures {
  float wpm = 0;
  float ratio = 0;
  float lastRatio = 0;
};

// Results kept between refreshes; all start at 0.
struct LiveStatistics {
  float dotSpeed = 0;        // dots per second
  float characterSpeed = 0;  // WPM
  // WPM of the standard word; International computes it from the spaces measured
  // while its word-space history is not full (shown only once it is).
  float wordSpeed = 0;
  double avgLetterSpaceMs = 0;  // for the closing space
  // By class; International's dot ratio is the weighting. None for the long dashes.
  morse::PerClass<ClassFigures> classes;
};

// Recomputes from the histories, writes the measured unit into capture.unitMs, clears
// the fresh flags it has used, and returns the lines to show from row 3 on (none
// until the dot, dash and element-space histories are full). A quotient whose
// divisor is 0 shows as 0, and a unit of 0 leaves unitMs as it was.
std::vector<std::string> refreshStatistics(morse::CodeForm form, double msPerUnitAt1Wpm, CaptureState& capture,
                                           LiveStatistics& statistics);

}  // namespace recorder
