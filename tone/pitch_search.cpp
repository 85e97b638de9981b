/*
 * Cuts the incoming samples into windowed frames, transforms each and adds up, per frequency bin,
 * the power and the square of the power. Mean and standard deviation follow from those two sums,
 * so no past frame is stored. Samples may come in blocks of any length, and the pitch may be asked
 * for between blocks; asking changes nothing.
 */
#include "tone/pitch_search.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace tone {
namespace {

// Frames of about 40 ms: bins of 25 to 30 Hz, refined between bins below.
constexpr double frame_seconds = 0.04;
// A tone must stand this far above the band's median to count; white noise
// averaged over a few frames stays within a few dB.
constexpr double least_prominence_db = 10;
constexpr std::size_t least_frames = 8;

// Radix-2 transform in place; the length must be a power of two.
void fft(std::vector<std::complex<double>>& values) {
  const std::size_t n = values.size();
  // Puts the values in bit-reversed order, j being i with its bits mirrored: of 8 values, 1 and 4
  // change places, and 3 and 6. The test i < j swaps each pair once, not back again.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(values[i], values[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> twiddle = 1;
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> odd = values[start + k + length / 2] * twiddle;
        values[start + k + length / 2] = values[start + k] - odd;
        values[start + k] += odd;
        twiddle *= step;
      }
    }
  }
}

}  // namespace

// Doubling from 16 gives the power of two that fft needs: at 8000 Hz, 0.04 s is 320 samples, so a
// frame takes 512 and a bin is 15.6 Hz wide.
PitchSearch::PitchSearch(int sample_rate_hz) : sample_rate_hz_(sample_rate_hz), frame_size_(16) {
  while (static_cast<double>(frame_size_) < frame_seconds * sample_rate_hz) frame_size_ <<= 1;
  window_.resize(frame_size_);
  for (std::size_t i = 0; i < frame_size_; ++i)
    window_[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(frame_size_));
  power_.assign(frame_size_ / 2 + 1, 0.0);
  power_squares_.assign(frame_size_ / 2 + 1, 0.0);
  frame_.reserve(frame_size_);
}

void PitchSearch::push(std::span<const float> samples) {
  for (float sample : samples) {
    frame_.push_back(sample);
    if (frame_.size() == frame_size_) add_frame();
  }
}

void PitchSearch::add_frame() {
  std::vector<std::complex<double>> values(frame_size_);
  // Without its mean, so that a DC offset leaks nothing into the band.
  double mean = 0;
  for (float sample : frame_) mean += sample;
  mean /= static_cast<double>(frame_size_);
  for (std::size_t i = 0; i < frame_size_; ++i) values[i] = (frame_[i] - mean) * window_[i];
  fft(values);
  for (std::size_t bin = 0; bin < power_.size(); ++bin) {
    const double power = std::norm(values[bin]);
    power_[bin] += power;
    power_squares_[bin] += power * power;
  }
  frame_.clear();
  ++frames_;
}

std::optional<Pitch> PitchSearch::found() const {
  if (frames_ < least_frames) return std::nullopt;
  const double bin_hz = static_cast<double>(sample_rate_hz_) / static_cast<double>(frame_size_);
  const auto first = static_cast<std::size_t>(std::ceil(lowest_pitch_hz / bin_hz));
  // Stops one bin before the last, so that peak + 1 exists for the parabola; refusing first < 1
  // does the same for peak - 1.
  const auto last = std::min(power_.size() - 2, static_cast<std::size_t>(std::floor(highest_pitch_hz / bin_hz)));
  if (first < 1 || first > last) return std::nullopt;
  // The swing of a bin: the standard deviation of its power from frame to frame.
  const auto frames = static_cast<double>(frames_);
  std::vector<double> swing(last + 1, 0.0);
  for (std::size_t bin = first; bin <= last; ++bin) {
    const double mean = power_[bin] / frames;
    // Rounding can bring the variance of a steady bin just below zero, and its root would be NaN.
    swing[bin] = std::sqrt(std::max(0.0, power_squares_[bin] / frames - mean * mean));
  }
  std::size_t peak = first;
  for (std::size_t bin = first; bin <= last; ++bin)
    if (swing[bin] > swing[peak]) peak = bin;
  std::vector<double> band(swing.begin() + static_cast<std::ptrdiff_t>(first), swing.end());
  std::nth_element(band.begin(), band.begin() + static_cast<std::ptrdiff_t>(band.size() / 2), band.end());
  const double median = band[band.size() / 2];
  // Without this, silence would have a median of 0 and pass as infinitely prominent.
  if (!(swing[peak] > 0)) return std::nullopt;
  const double prominence_db =
      median > 0 ? 10 * std::log10(swing[peak] / median) : std::numeric_limits<double>::infinity();
  if (prominence_db < least_prominence_db) return std::nullopt;
  // A parabola through the log powers of the peak and its neighbours.
  const double left = std::log(std::max(power_[peak - 1], 1e-300));
  const double centre = std::log(power_[peak]);
  const double right = std::log(std::max(power_[peak + 1], 1e-300));
  const double curvature = left - 2 * centre + right;
  // Log powers of -2, 0 and -1 give a curvature of -3 and an offset of 0.5 * -1 / -3, a sixth of a
  // bin towards the stronger neighbour. Without a downward curve the pitch stays on the bin.
  const double offset = curvature < 0 ? std::clamp(0.5 * (left - right) / curvature, -0.5, 0.5) : 0.0;
  return Pitch{.hz = (static_cast<double>(peak) + offset) * bin_hz, .prominence_db = std::min(prominence_db, 99.0)};
}

std::optional<Pitch> find_pitch(std::span<const float> samples, int sample_rate_hz) {
  PitchSearch search(sample_rate_hz);
  search.push(samples);
  return search.found();
}

}  // namespace tone
