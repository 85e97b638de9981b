/*
 * Places an edge between envelope samples in two separate steps: one scans neighbouring pairs for
 * a threshold crossing and interpolates it, the other refines a crossing by a least-squares
 * parabola through the squared values around it. Both work in positions counted from first, not in
 * indices, and both hand back the position they were given when they find nothing better.
 */
#include "tone/edge_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tone {
namespace {

double determinant(const std::array<std::array<double, 3>, 3>& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

double nearest_crossing(std::span<const double> values, double first, double around, double threshold, bool rising,
                        double reach) {
  double nearest = around;
  double distance = reach;
  const double last = first + static_cast<double>(values.size()) - 1;
  // Each step compares x with x - 1, so the scan starts one past first to keep the earlier index
  // in range.
  for (double x = std::max(first + 1, std::ceil(around - reach)); x <= std::min(last, around + reach); ++x) {
    const double before = values[static_cast<std::size_t>(x - 1 - first)];
    const double after = values[static_cast<std::size_t>(x - first)];
    if (rising ? !(before < threshold && after >= threshold) : !(before >= threshold && after < threshold)) continue;
    // The test above lets only differing values through, so the division is defined: 0.2 and 0.6
    // at positions 10 and 11 cross 0.5 at 10.75.
    const double at = x - 1 + (threshold - before) / (after - before);
    if (std::abs(at - around) <= distance) {
      distance = std::abs(at - around);
      nearest = at;
    }
  }
  return nearest;
}

double fitted_crossing(std::span<const double> values, double first, double crossing, double power_threshold,
                       double half_width) {
  const double from = std::max(first, std::ceil(crossing - half_width));
  const double to = std::min(first + static_cast<double>(values.size()) - 1, std::floor(crossing + half_width));
  // A parabola passes exactly through three samples, noise included; a fourth is needed before the
  // fit averages anything.
  if (to - from < 3) return crossing;
  // The normal equations of y = a + b t + c t^2, t from the crossing.
  std::array<double, 5> t_powers{};
  std::array<double, 3> moments{};
  for (double x = from; x <= to; ++x) {
    const double value = values[static_cast<std::size_t>(x - first)];
    const double y = value * value - power_threshold;
    const double t = x - crossing;
    double p = 1;
    for (std::size_t k = 0; k < t_powers.size(); ++k, p *= t) {
      t_powers[k] += p;
      if (k < moments.size()) moments[k] += p * y;
    }
  }
  const std::array<std::array<double, 3>, 3> normal{{{t_powers[0], t_powers[1], t_powers[2]},
                                                     {t_powers[1], t_powers[2], t_powers[3]},
                                                     {t_powers[2], t_powers[3], t_powers[4]}}};
  const double whole = determinant(normal);
  if (whole == 0) return crossing;
  std::array<double, 3> coefficients{};
  for (std::size_t k = 0; k < 3; ++k) {
    auto replaced = normal;
    for (std::size_t row = 0; row < 3; ++row) replaced[row][k] = moments[row];
    coefficients[k] = determinant(replaced) / whole;
  }
  const auto [a, b, c] = coefficients;
  if (b == 0) return crossing;
  // The root of a + b t + c t^2 nearest the crossing, in the form that stays exact
  // as c goes to 0.
  const double discriminant = b * b - 4 * a * c;
  // The root takes the sign of b, so the two add without cancelling: a = -1, b = 2, c = 0 gives 2
  // / 4 = 0.5. A parabola that never reaches zero falls back to its tangent at the crossing.
  const double offset = discriminant >= 0 ? -2 * a / (b + std::copysign(std::sqrt(discriminant), b)) : -a / b;
  return std::abs(offset) <= half_width ? crossing + offset : crossing;
}

}  // namespace tone
