// The report of one recording as data: the JSON document (its schema is in
// docs/file-formats.md) and the CSV table of its elements.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "report/decoded_recording.h"
#include "report/recording_analysis.h"
#include "report/scoring.h"

namespace report {

inline constexpr int reportSchemaVersion = 2;

// One recording analysed, decoded and, with a text, scored.
struct ReportedRecording {
  std::filesystem::path file;
  std::filesystem::path settingsFile;
  RecordingAnalysis analysis;
  DecodedRecording decoded;
  std::optional<Score> score;
  float enteredElementMs = 0;         // the element width the overall pass started from
  std::string date;                   // YYYY-MM-DD from the practice log, else empty
  std::vector<std::string> warnings;  // about the text, shown on the terminal and the page
};

nlohmann::json reportJson(const ReportedRecording& reported);

// index,word,character,kind,ms,class,ratio; one row per element.
std::string elementsCsv(const DecodedRecording& decoded);

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& text);

}  // namespace report
