#include "tone/audio_key.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tone {
namespace {

// The pitch is taken once this much has been heard and a tone stands out: long
// enough for a few marks, short enough to lose nothing that is held.
constexpr double least_listening_seconds = 0.5;
// The strongest tone must stay the strongest this long: a steady tone heard before
// the keying starts (a carrier, a hum) does not take the key.
constexpr double steady_seconds = 1;
constexpr double steady_within_hz = 15;
// While no tone stands out, the samples of this long are held for the detector.
constexpr double held_seconds = 10;
constexpr double search_step_seconds = 0.01;

}  // namespace

AudioKey::AudioKey(int sample_rate_hz, std::optional<double> tone_hz, DetectorSettings settings)
    : sample_rate_hz_(sample_rate_hz), settings_(settings), search_(sample_rate_hz) {
  if (tone_hz) {
    pitch_ = Pitch{.hz = *tone_hz};
    pitch_given_ = true;
    detector_.emplace(sample_rate_hz, *tone_hz, settings);
  }
}

double AudioKey::delay_seconds() const {
  return ToneEnvelope(sample_rate_hz_, 1000, settings_.window_seconds).delay_samples() / sample_rate_hz_;
}

std::string AudioKey::report() const {
  char text[160];
  if (pitch_) {
    std::snprintf(text, sizeof text, "audio key: tone at %.1f Hz (%s), delay %.1f ms taken off the key changes",
                  pitch_->hz, pitch_given_ ? "given" : "found", 1000 * delay_seconds());
  } else {
    std::snprintf(text, sizeof text, "audio key: no steady tone between %.0f and %.0f Hz, so the key stays open",
                  lowest_pitch_hz, highest_pitch_hz);
  }
  return text;
}

void AudioKey::run_detector(std::span<const float> samples, std::vector<KeyEdge>& edges) {
  const double offset = static_cast<double>(dropped_) / sample_rate_hz_;
  for (float sample : samples) {
    if (std::optional<KeyEdge> edge = detector_->push(sample)) {
      edge->at_seconds += offset;
      edges.push_back(*edge);
    }
  }
}

void AudioKey::push(std::span<const float> samples, std::vector<KeyEdge>& edges) {
  // The pitch must stay the strongest for a while of the signal's own time, however
  // much of it comes at once: it is looked for a short step at a time.
  const auto step = static_cast<std::size_t>(search_step_seconds * sample_rate_hz_) + 1;
  while (!samples.empty()) {
    if (detector_) {
      run_detector(samples, edges);
      return;
    }
    const std::size_t taken = std::min(step, samples.size());
    listen(samples.first(taken), edges);
    samples = samples.subspan(taken);
  }
}

void AudioKey::listen(std::span<const float> samples, std::vector<KeyEdge>& edges) {
  search_.push(samples);
  held_.insert(held_.end(), samples.begin(), samples.end());
  listened_seconds_ += static_cast<double>(samples.size()) / sample_rate_hz_;
  const std::optional<Pitch> found = search_.found();
  if (!found || !candidate_ || std::abs(found->hz - candidate_->hz) > steady_within_hz) {
    candidate_ = found;
    candidate_since_ = listened_seconds_;
  }
  if (listened_seconds_ >= least_listening_seconds) {
    if (found && listened_seconds_ - candidate_since_ >= steady_seconds) {
      pitch_ = found;
      detector_.emplace(sample_rate_hz_, found->hz, settings_);
      run_detector(held_, edges);
      held_ = {};
      return;
    }
  }
  const auto most = static_cast<std::size_t>(held_seconds * sample_rate_hz_);
  if (held_.size() > 2 * most) {
    const std::size_t drop = held_.size() - most;
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
}

}  // namespace tone
