// What to change, in elements: each element class's mean against the width the
// settings file aims for, its spread and the letters it cost; and the three timing
// habits that cost the most letters, each in one sentence.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "morse/element_class.h"
#include "report/recording_analysis.h"
#include "report/scoring.h"

namespace report {

// With a score, the figures of a class are those of the elements the text asks to be
// of it, however they were read; without one, the analyzer's class.
struct ClassAdvice {
  morse::ElementClass elementClass = morse::ElementClass::Dot;
  int count = 0;
  std::optional<float> meanElements;
  float targetElements = 0;
  std::optional<float> spreadElements;   // standard deviation
  std::vector<std::string> lettersCost;  // the intended letters its faults changed, in order, each once
};

struct Habit {
  morse::ElementClass elementClass = morse::ElementClass::Dot;
  bool tooLong = false;
  int lettersCost = 0;
  std::string sentence;  // "your letter spaces run short, 2.1 elements against 3: 6 letters ran together"
};

struct Advice {
  std::vector<ClassAdvice> classes;  // the code form's, in its order
  std::vector<Habit> habits;         // at most three, the costliest first
};

Advice adviceFor(const RecordingAnalysis& analysis, const Score* score);

}  // namespace report
