/*
 * Walks the range twice, because the deviations need the finished average.
 */
#include "analyzer/class_statistics.h"

#include <cmath>

namespace analyzer {

ClassStats computeClassStats(const DurationList& list, ClassRange range) {
  ClassStats stats;
  float sum = 0;
  for (int p = range.first; p <= range.last; ++p) {
    sum += static_cast<float>(list.values[static_cast<std::size_t>(p)]);
    ++stats.count;
  }
  // Returns the zeros before an empty count could become a divisor.
  if (stats.count == 0) return stats;
  stats.average = sum / static_cast<float>(stats.count);
  float squares = 0;
  for (int p = range.first; p <= range.last; ++p) {
    const float deviation = static_cast<float>(list.values[static_cast<std::size_t>(p)]) - stats.average;
    squares += deviation * deviation;
  }
  // For 50, 60 and 70 the average is 60 and the squares sum to 200, giving about 8.2.
  stats.standardDeviation = std::sqrt(squares / static_cast<float>(stats.count));
  return stats;
}

}  // namespace analyzer
