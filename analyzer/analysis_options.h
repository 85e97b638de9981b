// What the options dialogue sets for the passes over one recording.
#pragma once

#include <string>

#include "console/prompt.h"

namespace analyzer {

struct AnalysisOptions {
  // The separation answer as typed: "G" or "g" is the gap method, anything else the
  // element-length method; only "L" or "l" classify a second time with the width
  // just measured.
  std::string separation = "L";
  float markDifferenceRatio = 1.25f;
  float spaceDifferenceRatio = 1.25f;
  bool printTimes = false;
};

inline bool usesGapMethod(const AnalysisOptions& options) { return console::is_answer(options.separation, 'G'); }

inline bool refinesElementWidth(const AnalysisOptions& options) { return console::is_answer(options.separation, 'L'); }

}  // namespace analyzer
