// How a fist changes over many recordings, each scored against its own text: the
// speeds, the dot weighting, the dash-to-dot ratio, the spread of every class in
// elements, the accuracies and the faults of every session, placed by date, each
// code form on panels of its own; the weakest letters over all of them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "morse/code_form.h"
#include "morse/element_class.h"
#include "report/report_document.h"

namespace report {

struct ProgressPoint {
  std::string file;
  std::string date;       // YYYY-MM-DD
  long long seconds = 0;  // since the epoch: the practice log's date, the name's, else the file's time
  morse::CodeForm form = morse::CodeForm::International;
  std::optional<double> characterWpm;
  std::optional<double> wordWpm;
  std::optional<double> dotWeighting;
  std::optional<double> dashToDot;
  double dashToDotTarget = 3;  // of the settings file
  // Standard deviation in elements of each class; empty for a class the recording's
  // code form lacks or that it does not hold.
  morse::PerClass<std::optional<double>> deviation{};
  std::optional<double> accuracy;             // percent, with a text only
  std::optional<double> wordSpacingAccuracy;  // percent
  std::map<std::string, int> faultCounts;     // the score's totals
  // Per intended letter: times sent, times right, and the timing faults it had by kind.
  struct Letter {
    int sent = 0;
    int right = 0;
    std::map<std::string, int> habits;
  };
  std::map<std::string, Letter> letters;
};

ProgressPoint progressPoint(const ReportedRecording& reported);

struct ProgressSeries {
  std::vector<ProgressPoint> points;  // oldest first
};

ProgressSeries progressSeries(std::vector<ProgressPoint> points);

// The charts and the tables of weakest letters and faults, for a page of its own or the index.
std::string progressCharts(const ProgressSeries& series);
std::string progressPage(const ProgressSeries& series);
std::string progressCsv(const ProgressSeries& series);

}  // namespace report
