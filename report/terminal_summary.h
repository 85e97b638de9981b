// What fistlab-report says on the terminal when no file is asked for: each
// recording's decoded text, its accuracy against the text meant, and the timing
// habits that cost the most letters.
#pragma once

#include <string>

#include "report/report_document.h"

namespace report {

std::string terminalSummary(const ReportedRecording& reported);

}  // namespace report
