// Finding the pitch of a keyed tone: the strongest steady tone between 300 and
// 1500 Hz in the power spectrum averaged over the signal so far.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace tone {

inline constexpr double lowest_pitch_hz = 300;
inline constexpr double highest_pitch_hz = 1500;

struct Pitch {
  double hz = 0;
  double prominence_db = 0;  // the peak over the median of the band
};

class PitchSearch {
 public:
  explicit PitchSearch(int sample_rate_hz);

  void push(std::span<const float> samples);
  // The pitch once a peak stands clear of the band's noise; nothing for silence,
  // plain noise or a signal too short to tell.
  std::optional<Pitch> found() const;

 private:
  void add_frame();

  int sample_rate_hz_;
  std::size_t frame_size_;
  std::vector<float> frame_;
  std::vector<double> window_;
  std::vector<double> power_;  // summed over the frames, one per bin
  std::size_t frames_ = 0;
};

// The pitch of a whole signal.
std::optional<Pitch> find_pitch(std::span<const float> samples, int sample_rate_hz);

}  // namespace tone
