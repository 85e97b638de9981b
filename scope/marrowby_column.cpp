/*
 * Scales samples about the midpoint 128 and reduces a group to one offset. Both steps need the
 * same detector and group size, since the sum does not record them.
 */
#include "scope/marrowby_column.h"

#include <algorithm>
#include <cstdlib>

#include "console/integer_math.h"

namespace scope {

int sample_value(int vert, int sample) {
  constexpr int silence = 128;
  constexpr int largest = 32767;
  // With vert 3, sample 100 gives 84 and sample 156 gives -84.
  return std::clamp(vert * (silence - sample), -largest, largest);
}

long sum_of_group(console::Console& console, const SoundBlaster& card, int group_size, int vert, Detector detector) {
  long total = 0;
  for (int i = 0; i < group_size; ++i) {
    const int v = sample_value(vert, take_sample_quick(console, card));
    total += detector == Detector::Absolute ? std::abs(v) : v;
  }
  return total;
}

int column_value(long total, int group_size, Detector detector) {
  if (group_size < 1) return 0;
  // A total of 845 over 10 samples is 84.5 and becomes 84.
  const int value = console::to_integer(static_cast<float>(total) / static_cast<float>(group_size));
  return detector == Detector::Absolute ? -value : value;
}

}  // namespace scope
