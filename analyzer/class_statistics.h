// Average, count and standard deviation of one element class over its range of a
// sorted list.
#pragma once

#include "analyzer/classification.h"

namespace analyzer {

struct ClassStats {
  float average = 0;  // ms; 0 for an empty class
  int count = 0;
  float standardDeviation = 0;  // over count, not count - 1; 0 for an empty class
};

ClassStats computeClassStats(const DurationList& list, ClassRange range);

}  // namespace analyzer
