// The five-entry history of one element class: the last five measurements of that
// class, which the live statistics average.
#pragma once

#include <array>
#include <optional>

#include "morse/element_class.h"

namespace recorder {

inline constexpr int ringSize = 5;

struct ClassRing {
  std::array<int, ringSize> slots{};  // milliseconds, positive; unfilled slots are 0
  int position = 1;                   // 1-based slot the next value goes to
  bool full = false;                  // set when the position first wraps, never cleared
  int last = 0;                       // the value written last
  bool fresh = false;                 // a value came in that the statistics have not used yet
};

void addToRing(ClassRing& ring, int valueMs);

// Sum of the five slots divided by 5, unfilled slots counting as 0.
float ringMean(const ClassRing& ring);
double ringMeanDouble(const ClassRing& ring);
// The mean of the values written so far (all five once full); none before the first.
std::optional<double> ringMeasuredMean(const ClassRing& ring);

// The histories the recorders keep, by class: none for the long dashes, and none for
// the element long space in International.
using ClassHistories = morse::PerClass<ClassRing>;

}  // namespace recorder
