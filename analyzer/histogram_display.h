// The analyzers' histogram display: mark and space durations on a common axis in
// element widths, every class in its colour, boundary lines and nominal markers,
// and for a single word its on/off trace and text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "morse/code_form.h"
#include "morse/element_class.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"

namespace analyzer {

enum class HistogramMode { Overall, PerWord };

// How the display was left.
enum class DisplayExit { Continue, FileMenu };

// The members of one class: positions first..last of its sorted list, counted from 1
// (empty when last < first), and the count the statistics gave it.
struct ClassMembers {
  int first = 1;
  int last = 0;
  int count = 0;
};

struct HistogramInput {
  morse::CodeForm codeForm = morse::CodeForm::International;
  HistogramMode mode = HistogramMode::Overall;

  // Durations in positive milliseconds, sorted ascending; index 0 is position 1.
  std::vector<int> marks;
  std::vector<int> spaces;

  // Marks index `marks`, spaces `spaces`; the classes the code form lacks are not drawn.
  morse::PerClass<ClassMembers> classes{};

  float unitMs = 0;              // the unit estimate W of the analysed range
  float farnsworth = 1;          // F
  morse::Boundaries boundaries;  // as the last pass left them
  morse::UnitWidths widths;      // nominal widths from the settings file

  // Per-word mode only: the word's signed durations from its first to its last
  // position in the recording (the closing space included), and the word text.
  std::vector<int> wordElements;
  std::string title;
};

// The two display parameters, set on every entry and changed by the scale dialogue.
struct DisplayScale {
  float maxRatio = 0;    // R: the ratio at the right edge of both histograms
  float maxPercent = 0;  // V: the share of a class that a full-height bar stands for
};

// R = 1.35 x F x 8 and the automatic V from the largest peak share of any class.
DisplayScale defaultScale(const HistogramInput& input);

// Draws the whole display, tells `drawn` (if any) and closes it: overall mode waits
// for Enter and returns Continue; per-word mode runs the scale dialogue and the
// file-menu question.
DisplayExit showHistograms(console::Console& console, const HistogramInput& input,
                           const std::function<void()>& drawn = {});

// Clears the screen and draws both panels (and the word panel) with the given scale.
void redrawHistograms(console::Console& console, const HistogramInput& input, const DisplayScale& scale);

}  // namespace analyzer
