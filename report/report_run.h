// The report of a set of recordings, as the command line asks for it: each
// recording analysed, and the files written.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "morse/code_form.h"
#include "report/intended_text.h"
#include "report/recording_analysis.h"
#include "report/report_document.h"

namespace report {

struct ReportOptions {
  std::vector<std::filesystem::path> recordings;
  std::optional<std::filesystem::path> textFile;
  std::optional<std::filesystem::path> textsLog;  // recording,text,date per line
  std::optional<std::string> text;
  std::optional<std::filesystem::path> settingsFile;
  std::optional<morse::CodeForm> form;
  std::filesystem::path kitDirectory;
  AnalysisChoices choices;
  std::optional<std::filesystem::path> json;
  std::optional<std::filesystem::path> jsonLines;
  std::optional<std::filesystem::path> csv;
  std::optional<std::filesystem::path> html;
  std::optional<std::filesystem::path> pictures;
  std::optional<std::filesystem::path> progress;
};

namespace exitStatus {
inline constexpr int ok = 0;
inline constexpr int someFailed = 1;      // a recording did not load, or a file could not be written
inline constexpr int badCommandLine = 2;  // also a text or practice log that cannot be read
}  // namespace exitStatus

// One recording analysed as the options ask; nullopt, with the reason on `errors`,
// when it cannot be. A `recording` given is analysed under the file's name instead of
// the file (a station of a wire recording).
std::optional<ReportedRecording> reportRecording(const ReportOptions& options, const std::filesystem::path& file,
                                                 const std::optional<IntendedText>& text, Pictures pictures,
                                                 std::ostream& errors,
                                                 const std::optional<morse::Recording>& recording = std::nullopt);

// Writes what the options ask for, or with no file asked for a summary of each
// recording on `terminal`; every recording that fails is named on `errors` with the
// reason, and the others are still reported.
int runReport(const ReportOptions& options, std::ostream& errors, std::ostream& terminal);

}  // namespace report
