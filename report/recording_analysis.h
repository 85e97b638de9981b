// One recording analysed by the analyzer itself on the headless machine, answering
// every question with Enter except the options the caller chose, and what each of
// its passes left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/analyzer_state.h"
#include "morse/code_form.h"
#include "morse/recording.h"

namespace report {

// What one pass left in the analyzer state.
struct PassRecord {
  analyzer::AnalysisPass pass = analyzer::AnalysisPass::Overall;
  int first = 1;
  int last = 0;
  std::string title;  // the decoded word of a word report
  int wordNumber = 0;
  int wordTotal = 0;
  analyzer::AnalysisOptions options;
  morse::SpeedSettings speeds;  // elementMs is the pass's unit estimate
  morse::Boundaries boundaries;
  morse::PerClass<analyzer::ClassStats> stats{};
  analyzer::PassFigures figures;
};

// A reported word: the element width its text was decoded with (that of its
// preparation pass), and its report pass.
struct WordRecord {
  float decodingElementMs = 0;
  PassRecord report;
};

// The answers to the overall options dialogue; an empty one is Enter.
struct AnalysisChoices {
  std::optional<std::string> separation;  // "L" or "G"
  std::optional<float> markDifferenceRatio;
  std::optional<float> spaceDifferenceRatio;
  std::optional<float> characterWpm;
  std::optional<float> overallWpm;
  std::optional<float> farnsworthRatio;
  std::optional<float> elementMs;
};

enum class Pictures { Skip, Capture };

struct AnalysisRequest {
  std::filesystem::path recordingFile;
  morse::CodeForm form = morse::CodeForm::International;
  std::filesystem::path settingsFile;
  AnalysisChoices choices;
  Pictures pictures = Pictures::Skip;
  // Analysed instead of the recording file's, which then need not exist: a station of
  // a wire recording.
  std::optional<morse::Recording> recording;
};

// A recording that did not load or analyse: the analyzers' error number.
struct AnalysisFailure {
  int number = 0;
  std::string meaning;
  std::string file;    // the file that could not be read: the recording or the settings
  std::string detail;  // what was wrong with it, where the number alone does not say
};

struct RecordingAnalysis {
  morse::CodeForm form = morse::CodeForm::International;
  morse::Recording recording;
  morse::UnitWidths widths;
  morse::CodeTable codeTable;
  PassRecord overall;
  std::vector<WordRecord> words;
  // PNG captures of the displays as they stood complete: the overall one, then one
  // per reported word, in order.
  std::vector<std::uint8_t> overallPicture;
  std::vector<std::vector<std::uint8_t>> wordPictures;
  std::optional<AnalysisFailure> failure;
};

RecordingAnalysis analyseRecordingFile(const AnalysisRequest& request);

}  // namespace report
