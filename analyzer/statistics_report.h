// The statistics report of an overall or a word report pass, and the border report
// and time lists a pass prints when the user asked for the times.
#pragma once

#include <string_view>

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace analyzer {

// From the heading to the pause after the standard deviations.
void printStatisticsReport(console::Console& console, const AnalyzerState& state);

void printBorderReport(console::Console& console, const AnalyzerState& state);

// Every value of the range on one running line, a short pause after each, then the
// class's label.
void printTimeList(console::Console& console, const DurationList& list, ClassRange range, std::string_view label);

}  // namespace analyzer
