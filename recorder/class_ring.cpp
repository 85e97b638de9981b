/*
 * Keeps the latest five values by overwriting the oldest, and averages them either over all five
 * slots or over only those written so far.
 */
#include "recorder/class_ring.h"

namespace recorder {

void addToRing(ClassRing& ring, int valueMs) {
  ring.slots[static_cast<std::size_t>(ring.position - 1)] = valueMs;
  ring.last = valueMs;
  ring.fresh = true;
  ring.position += 1;
  if (ring.position > ringSize) {
    ring.position = 1;
    ring.full = true;
  }
}

float ringMean(const ClassRing& ring) {
  float sum = 0;
  for (int value : ring.slots) sum += static_cast<float>(value);
  return sum / ringSize;
}

double ringMeanDouble(const ClassRing& ring) {
  double sum = 0;
  for (int value : ring.slots) sum += value;
  return sum / ringSize;
}

std::optional<double> ringMeasuredMean(const ClassRing& ring) {
  // After 120 and 130 the position is 3, so two slots count and the mean is 125, where ringMean
  // gives 50.
  const int count = ring.full ? ringSize : ring.position - 1;
  if (count == 0) return std::nullopt;
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += ring.slots[static_cast<std::size_t>(i)];
  return sum / count;
}

}  // namespace recorder
