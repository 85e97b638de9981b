#include "tone/key_levels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tone {

double middle_threshold(const KeyLevels& levels) {
  return std::sqrt(levels.level * levels.level / 4 + levels.floor_power);
}

std::optional<KeyLevels> levels_of(std::span<const double> unsorted) {
  if (unsorted.empty()) return std::nullopt;
  std::vector<double> values(unsorted.begin(), unsorted.end());
  std::sort(values.begin(), values.end());
  double low = values[values.size() / 10];
  double high = values[values.size() * 9 / 10];
  auto split = values.begin();
  for (int round = 0; round < 30; ++round) {
    split = std::lower_bound(values.begin(), values.end(), (low + high) / 2);
    if (split == values.begin() || split == values.end()) return std::nullopt;
    double below = 0;
    for (auto v = values.begin(); v != split; ++v) below += *v;
    double above = 0;
    for (auto v = split; v != values.end(); ++v) above += *v;
    low = below / static_cast<double>(split - values.begin());
    high = above / static_cast<double>(values.end() - split);
  }
  // The noise's power is exponentially distributed: its median is ln 2 of its mean,
  // and the median is not pulled up by the edges of the marks in the lower group.
  const double noise_median = *(values.begin() + (split - values.begin()) / 2);
  const double level = *(split + (values.end() - split) / 2);
  const double floor_power = noise_median * noise_median / std::numbers::ln2;
  return KeyLevels{.floor_power = floor_power, .level = std::sqrt(std::max(0.0, level * level - floor_power))};
}

}  // namespace tone
