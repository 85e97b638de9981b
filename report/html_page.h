// The pages of the report, self-contained (no outside resource, no script): one per
// recording with its score, its advice, the analyzer's figures, pictures and trace;
// and, for many recordings, an index that links them with the progress charts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "report/progress.h"
#include "report/report_document.h"

namespace report {

std::string htmlPage(const ReportedRecording& reported);

// One recording's line of the index.
struct IndexRow {
  std::string file;
  std::filesystem::path page;  // relative to the index
  std::string form;
  std::string decodedText;
  std::optional<float> accuracy;
  std::optional<float> wordSpacingAccuracy;
  std::optional<float> characterWpm;
  int timingFaults = 0;
  int letterMistakes = 0;
};

IndexRow indexRowOf(const ReportedRecording& reported, const std::filesystem::path& page);

std::string indexPage(const std::vector<IndexRow>& rows, const ProgressSeries& series);

}  // namespace report
