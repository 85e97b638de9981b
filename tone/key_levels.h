// The two levels a keyed tone's envelope moves between, and the thresholds the key
// is decided on. Noise and tone add in power, so the envelope of a tone at half its
// level in noise crosses, on average, the middle threshold.
#pragma once

#include <optional>
#include <span>

namespace tone {

struct KeyLevels {
  double floor_power = 0;  // mean envelope power without the tone
  double level = 0;        // envelope of the tone alone
};

double middle_threshold(const KeyLevels& levels);

// Splits envelope values into key up and key down (two means); nothing when they do
// not fall into two groups.
std::optional<KeyLevels> levels_of(std::span<const double> values);

}  // namespace tone
