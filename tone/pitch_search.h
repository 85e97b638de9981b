// Finding the pitch of a keyed tone: the tone between 300 and 1500 Hz whose power
// swings the most from one short frame to the next over the signal so far. A keyed
// tone comes and goes; a steady carrier beside it, however strong, hardly moves.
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
  double prominence_db = 0;  // the peak's swing over the median swing of the band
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
  std::vector<double> power_;          // summed over the frames, one per bin
  std::vector<double> power_squares_;  // the same for the squares
  std::size_t frames_ = 0;
};

// The pitch of a whole signal.
std::optional<Pitch> find_pitch(std::span<const float> samples, int sample_rate_hz);

}  // namespace tone
