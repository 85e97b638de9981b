#include "hosts/sdl/speaker_track.h"

#include <algorithm>
#include <cmath>

#include "hosts/sdl/speaker_synth.h"

namespace pc {

void SpeakerTrack::place(std::int64_t index, SpeakerState state) {
  const std::int64_t first = std::max(index, last_index());
  if (!segments_.empty() && segments_.back().first == first) segments_.pop_back();
  Segment segment{first, state.sounding, 0, wave_step(state, sample_rate_hz_)};
  // Opening the gate restarts the timer's count, so every tone starts on the same edge;
  // a new pitch while it sounds goes on from where the wave was.
  if (!segments_.empty() && segments_.back().sounding && segment.sounding) {
    const Segment& before = segments_.back();
    const double phase = before.phase + static_cast<double>(first - before.first) * before.step;
    segment.phase = phase - std::floor(phase);
  }
  segments_.push_back(segment);
}

void SpeakerTrack::render(std::span<std::int16_t> samples, std::int64_t first) const {
  // The segment sounding at `first`, then each one in turn.
  auto at = std::upper_bound(segments_.begin(), segments_.end(), first,
                             [](std::int64_t index, const Segment& segment) { return index < segment.first; });
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::int64_t index = first + static_cast<std::int64_t>(i);
    while (at != segments_.end() && at->first <= index) ++at;
    if (at == segments_.begin()) {
      samples[i] = 0;
      continue;
    }
    const Segment& segment = *std::prev(at);
    if (!segment.sounding || segment.step == 0) {
      samples[i] = 0;
      continue;
    }
    const double phase = segment.phase + static_cast<double>(index - segment.first) * segment.step;
    samples[i] = phase - std::floor(phase) < 0.5 ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
}

void SpeakerTrack::forget_before(std::int64_t index) {
  // The segment sounding at `index` stays.
  while (segments_.size() > 1 && segments_[1].first <= index) segments_.pop_front();
}

}  // namespace pc
