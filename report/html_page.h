// One self-contained page for a set of reported recordings: figures, the
// analyzer's pictures, the trace and the scored text, with no outside resource.
#pragma once

#include <string>
#include <vector>

#include "report/report_document.h"

namespace report {

std::string htmlPage(const std::vector<ReportedRecording>& reported);

}  // namespace report
