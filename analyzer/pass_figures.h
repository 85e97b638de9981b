// What a pass derives from its class statistics: the unit estimate, the weighting,
// the class ratios and the three speeds. Every figure whose divisor is 0 is 0.
#pragma once

#include "analyzer/class_statistics.h"
#include "morse/code_form.h"
#include "morse/element_class.h"

namespace analyzer {

// A ratio to a reference class, and the same to the unit estimate.
struct ClassRatio {
  float toReference = 0;
  float toUnit = 0;
};

struct PassFigures {
  float unitEstimate = 0;      // ms
  float dotSpeed = 0;          // dots per second
  float dotWeighting = 0;      // dot average / unit estimate
  float weightingPercent = 0;  // 100 x (1 - weighting), signed
  ClassRatio dashToDot;
  float dashElementToDotElement = 0;
  ClassRatio longDashToDot;
  ClassRatio longestDashToDot;
  ClassRatio elementLongToElementSpace;
  ClassRatio letterToElementSpace;
  ClassRatio wordToElementSpace;
  float characterSpeed = 0;  // WPM
  float wordSpeed = 0;       // WPM of the standard word
};

// What a pass makes of a missing dot or element space class: the refining length
// method keeps the estimate it saved, the others take the mean all the same.
enum class UnitFallback { None, SavedEstimate };

// The mean of the dot and element space averages, or `savedUnitEstimate` for a
// missing class under UnitFallback::SavedEstimate.
float passUnitEstimate(const ClassStats& dot, const ClassStats& elementSpace, UnitFallback fallback,
                       float savedUnitEstimate);

// `msPerUnitAt1Wpm` is the element length at 1 WPM of the settings; the element
// long space of a range without one is `savedElementLongSpaceAverage`.
PassFigures computePassFigures(morse::CodeForm form, const PerClass<ClassStats>& stats, float unitMs,
                               double msPerUnitAt1Wpm, float savedElementLongSpaceAverage);

}  // namespace analyzer
