// The histogram display on a headless machine: scripted replies, and the screen as
// it stood at every question kept for inspection.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "analyzer/histogram_display.h"
#include "console/console.h"
#include "hosts/headless/headless_host.h"
#include "morse/timing_model.h"
#include "pc/pc.h"
#include "tests/support/snapshot_host.h"

namespace analyzer::testing {

// The members of the form's mark (or space) classes, from the shortest; the rest of
// them stay empty.
inline void setClasses(HistogramInput& input, std::span<const morse::ClassDescription> scale,
                       std::initializer_list<ClassMembers> members) {
  auto member = members.begin();
  for (const morse::ClassDescription& d : scale) {
    input.classes[d.elementClass] = member == members.end() ? ClassMembers{} : *member++;
  }
}
inline void setMarkClasses(HistogramInput& input, std::initializer_list<ClassMembers> members) {
  setClasses(input, morse::marksOf(input.codeForm), members);
}
inline void setSpaceClasses(HistogramInput& input, std::initializer_list<ClassMembers> members) {
  setClasses(input, morse::spacesOf(input.codeForm), members);
}

using test_support::SnapshotHost;

struct HistogramRig {
  explicit HistogramRig(std::vector<std::string> replies) : host(pc::HeadlessScript{.replies = std::move(replies)}) {
    host.attach(machine);
  }

  SnapshotHost host;
  pc::Pc machine{host, {}};
  console::Console console{machine};

  DisplayExit show(const HistogramInput& input) { return showHistograms(console, input); }
  // The screen at the n-th question.
  const pc::Screen& at(std::size_t question) const { return host.screens.at(question); }
};

// Varnost's standard widths 1, 3, 1, 3, 7 with their boundaries, no Farnsworth
// spacing (R = 10.8, ratio one at x = 59.2), and W = 60 ms.
inline HistogramInput internationalAt60Ms() {
  HistogramInput input;
  input.codeForm = morse::CodeForm::International;
  input.unitMs = 60;
  input.widths = {{{1, 3, 0, 0, 1, 0, 3, 7}}};
  input.boundaries = morse::deriveBoundaries(input.widths, morse::CodeForm::International);
  return input;
}

// A pixel in graphics coordinates of the display's viewport, whose origin is the
// screen's pixel row 1.
inline int pixel(const pc::Screen& screen, int x, int y) {
  return screen.pixels.at(static_cast<std::size_t>((y + 1) * pc::graphics_width + x));
}

// One row of the text grid, trailing blanks trimmed.
inline std::string textRow(const pc::Screen& screen, int row) {
  std::string text;
  for (int c = 1; c <= pc::text_columns; ++c) text += static_cast<char>(screen.cell(row, c).character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The text of `labels` placed so that each one's first character stands in its column.
inline std::string placed(const std::vector<std::pair<int, std::string>>& labels) {
  std::string row;
  for (const auto& [column, label] : labels) {
    row.resize(static_cast<std::size_t>(column - 1), ' ');
    row += label;
  }
  return row;
}

// Ratio labels 1, 2, 3, ... whose leading blanks fill the given columns, so that
// the first digit of each stands one column further right.
inline std::string ratioLabels(const std::vector<int>& blankColumns) {
  std::vector<std::pair<int, std::string>> labels;
  for (std::size_t i = 0; i < blankColumns.size(); ++i) labels.emplace_back(blankColumns[i] + 1, std::to_string(i + 1));
  return placed(labels);
}

struct Point {
  int x;
  int y;
  int colour;
};

inline void expectPoints(const pc::Screen& screen, const std::vector<Point>& points) {
  for (const Point& p : points) EXPECT_EQ(pixel(screen, p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
}

}  // namespace analyzer::testing
