// How a fist changes over many recordings, oldest first: the speeds, the dot
// weighting, the dash-to-dot ratio, the spread of every class in elements and the
// accuracy against the intended text, as plots on one page and as CSV.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "morse/element_class.h"
#include "report/report_document.h"

namespace report {

struct ProgressPoint {
  std::string file;
  std::string date;  // YYYY-MM-DD
  double characterWpm = 0;
  double wordWpm = 0;
  double dotWeighting = 0;
  double dashToDot = 0;
  // Standard deviation in elements of each of the eight classes; empty for a class
  // the recording's code form lacks.
  morse::PerClass<std::optional<double>> deviation{};
  std::optional<double> accuracy;  // percent, with a text only
};

struct ProgressSeries {
  std::vector<ProgressPoint> points;  // oldest first
};

// The date in a file name, YYYY-MM-DD or YYYYMMDD, else the file's modification time.
ProgressSeries progressSeries(const std::vector<ReportedRecording>& reported);

std::string progressPage(const ProgressSeries& series);
std::string progressCsv(const ProgressSeries& series);

}  // namespace report
