// What the options dialogue sets for the passes over one recording.
#pragma once

#include <string>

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

inline bool usesGapMethod(const AnalysisOptions& options) {
  return options.separation == "G" || options.separation == "g";
}

inline bool refinesElementWidth(const AnalysisOptions& options) {
  return options.separation == "L" || options.separation == "l";
}

}  // namespace analyzer
