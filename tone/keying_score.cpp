/*
 * Scores in two passes, edges first and elements second. The first notes, for each true edge, the
 * index of its found partner. The second walks neighbouring true edges and compares the lengths
 * their partners give, so a delay common to both edges costs nothing. Both lists must be in time
 * order.
 */
#include "tone/keying_score.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tone {

KeyingScore score_keying(std::span<const KeyEdge> truth, std::span<const KeyEdge> found, double tolerance_seconds) {
  KeyingScore score;
  if (truth.size() < 2) return score;
  score.elements = truth.size() - 1;
  // The nearest found edge of the same kind for each true one.
  std::vector<std::optional<std::size_t>> match(truth.size());
  // Moves forward only, since the times in truth ascend: a found edge too early for one true edge
  // is too early for the next.
  std::size_t from = 0;
  for (std::size_t i = 0; i < truth.size(); ++i) {
    while (from < found.size() && found[from].at_seconds < truth[i].at_seconds - tolerance_seconds) ++from;
    double nearest = tolerance_seconds;
    for (std::size_t j = from; j < found.size() && found[j].at_seconds <= truth[i].at_seconds + tolerance_seconds;
         ++j) {
      const double off = std::abs(found[j].at_seconds - truth[i].at_seconds);
      if (found[j].state == truth[i].state && off <= nearest) {
        nearest = off;
        match[i] = j;
      }
    }
  }
  std::vector<double> errors;
  double bias_sum = 0;
  int marks = 0;
  for (std::size_t i = 0; i + 1 < truth.size(); ++i) {
    // Partners 3 and 4 make an element; 3 and 6 mean that extra edges split it, and it counts as
    // missed.
    if (!match[i] || !match[i + 1] || *match[i + 1] != *match[i] + 1) continue;
    ++score.found;
    const double true_s = truth[i + 1].at_seconds - truth[i].at_seconds;
    const double found_s = found[*match[i + 1]].at_seconds - found[*match[i]].at_seconds;
    errors.push_back(std::abs(std::round(1000 * found_s) - std::round(1000 * true_s)));
    score.worst_ms = std::max(score.worst_ms, 1000 * std::abs(found_s - true_s));
    if (truth[i].state == KeyState::Down) {
      bias_sum += 1000 * (found_s - true_s);
      ++marks;
    }
  }
  score.exact = score.found == score.elements && found.size() == truth.size();
  if (!errors.empty()) {
    std::sort(errors.begin(), errors.end());
    // With 11 errors the index is 9.5 cut to 9, the second largest.
    score.p95_ms = errors[static_cast<std::size_t>(0.95 * static_cast<double>(errors.size() - 1))];
  }
  score.mark_bias_ms = marks > 0 ? bias_sum / marks : 0;
  return score;
}

}  // namespace tone
