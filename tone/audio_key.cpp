#include "tone/audio_key.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "tone/dot_filter.h"
#include "tone/key_levels.h"
#include "tone/keying_analysis.h"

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
// A key that has heard this long without finding a tone says so.
constexpr double overdue_seconds = 5;
// The baseband held to fit the filter to the dot: tried after this much, again at
// each further step, and let go from its start beyond the most.
constexpr double first_fit_seconds = 3;
constexpr double fit_step_seconds = 1;
constexpr double most_fit_seconds = 20;
// The marks needed to judge the dot, fewer once this much is held; and the dot the
// first looks take.
constexpr std::size_t least_fit_marks = 10;
constexpr double few_marks_after_seconds = 8;
constexpr std::size_t least_late_fit_marks = 3;
constexpr double look_dot_seconds = 0.025;
constexpr int look_rounds = 2;

// A dot's length: the median of the marks below the geometric middle of the short
// and the long ones (a tenth in from either end, so that a click of noise or a
// merged pair moves nothing), or of all marks when they are of one kind.
std::optional<double> dot_of(const std::vector<KeyEdge>& edges) {
  std::vector<double> marks;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i)
    if (edges[i].state == KeyState::Down) marks.push_back(edges[i + 1].at_seconds - edges[i].at_seconds);
  if (marks.empty()) return std::nullopt;
  std::sort(marks.begin(), marks.end());
  const double short_mark = marks[marks.size() / 10];
  const double long_mark = marks[marks.size() - 1 - marks.size() / 10];
  const auto dots = long_mark > 2 * short_mark
                        ? std::lower_bound(marks.begin(), marks.end(), std::sqrt(short_mark * long_mark))
                        : marks.end();
  return marks[static_cast<std::size_t>(dots - marks.begin()) / 2];
}

// The levels of the envelope through the filter fitted to `dot_seconds`.
std::optional<KeyLevels> levels_through(std::span<const std::complex<double>> held, double rate_hz,
                                        double dot_seconds) {
  DotFilter filter(rate_hz, window_seconds_for_dot(dot_seconds));
  std::vector<double> values;
  for (std::size_t i = 0; i < held.size(); ++i) {
    const double value = std::abs(filter.next(held[i]));
    if (i >= filter.length()) values.push_back(value);
  }
  return levels_of(values);
}

}  // namespace

AudioKey::AudioKey(int sample_rate_hz, std::optional<double> tone_hz)
    : sample_rate_hz_(sample_rate_hz), search_(sample_rate_hz) {
  if (tone_hz) {
    pitch_ = Pitch{.hz = *tone_hz};
    pitch_given_ = true;
    baseband_.emplace(sample_rate_hz, *tone_hz);
    next_fit_seconds_ = first_fit_seconds;
  }
}

double AudioKey::delay_seconds() const {
  if (detector_) return detector_->delay_seconds();
  return ToneDetector(Baseband(sample_rate_hz_, 1000), look_dot_seconds, {}).delay_seconds();
}

std::optional<double> AudioKey::signal_to_noise_db() const {
  if (!detector_) return std::nullopt;
  return detector_->signal_to_noise_db(noise_band_hz);
}

double AudioKey::level_heard_db() const {
  if (heard_ == 0 || power_heard_ <= 0) return -99;
  // A full-scale sine has a mean power of 1/2.
  return std::max(-99.0, 10 * std::log10(2 * power_heard_ / static_cast<double>(heard_)));
}

std::string AudioKey::report() const {
  char text[200];
  if (pitch_) {
    std::snprintf(text, sizeof text, "audio key: tone at %.1f Hz (%s), delay %.1f ms taken off the key changes",
                  pitch_->hz, pitch_given_ ? "given" : "found", 1000 * delay_seconds());
    const std::optional<double> ratio_db = signal_to_noise_db();
    if (ratio_db && *ratio_db < weak_signal_to_noise_db) {
      const std::string said = text;
      std::snprintf(text, sizeof text, "%s; weak: %.1f dB over the noise, marks and spaces may be lost", said.c_str(),
                    *ratio_db);
    }
  } else {
    std::snprintf(text, sizeof text,
                  "audio key: no keyed tone between %.0f and %.0f Hz in the %.1f s heard (at %.1f dB of full scale), "
                  "so the key stays open",
                  lowest_pitch_hz, highest_pitch_hz, seconds_heard(), level_heard_db());
  }
  return text;
}

bool AudioKey::tone_overdue() const { return !pitch_ && seconds_heard() >= overdue_seconds; }

void AudioKey::push(std::span<const float> samples, std::vector<KeyEdge>& edges) {
  for (const float sample : samples) power_heard_ += static_cast<double>(sample) * sample;
  heard_ += samples.size();
  // The pitch must stay the strongest for a while of the signal's own time, however
  // much of it comes at once: it is looked for a short step at a time.
  const auto step = static_cast<std::size_t>(search_step_seconds * sample_rate_hz_) + 1;
  while (!samples.empty() && !baseband_) {
    const std::size_t taken = std::min(step, samples.size());
    listen(samples.first(taken), edges);
    samples = samples.subspan(taken);
  }
  for (const float sample : samples) hold(sample, edges);
}

void AudioKey::listen(std::span<const float> samples, std::vector<KeyEdge>& edges) {
  search_.push(samples);
  held_.insert(held_.end(), samples.begin(), samples.end());
  const double listened = static_cast<double>(dropped_ + held_.size()) / sample_rate_hz_;
  const std::optional<Pitch> found = search_.found();
  if (!found || !candidate_ || std::abs(found->hz - candidate_->hz) > steady_within_hz) {
    candidate_ = found;
    candidate_since_ = listened;
  }
  if (listened >= least_listening_seconds && found && listened - candidate_since_ >= steady_seconds) {
    pitch_ = found;
    baseband_.emplace(sample_rate_hz_, found->hz);
    next_fit_seconds_ = first_fit_seconds;
    const std::vector<float> held = std::exchange(held_, {});
    for (const float sample : held) hold(sample, edges);
    return;
  }
  const auto most = static_cast<std::size_t>(held_seconds * sample_rate_hz_);
  if (held_.size() > 2 * most) {
    const std::size_t drop = held_.size() - most;
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
}

void AudioKey::hold(float sample, std::vector<KeyEdge>& edges) {
  const std::optional<std::complex<double>> value = baseband_->push(sample);
  if (!value) return;
  if (detector_) {
    run(*value, edges);
    return;
  }
  held_baseband_.push_back(*value);
  if (static_cast<double>(held_baseband_.size()) < next_fit_seconds_ * baseband_->rate_hz()) return;
  if (try_fit(false, edges)) return;
  next_fit_seconds_ += fit_step_seconds;
  const auto most = static_cast<std::size_t>(most_fit_seconds * baseband_->rate_hz());
  if (held_baseband_.size() > most) {
    const std::size_t drop = held_baseband_.size() - most / 2;
    held_baseband_.erase(held_baseband_.begin(), held_baseband_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_baseband_ += drop;
    next_fit_seconds_ = most_fit_seconds / 2 + fit_step_seconds;
  }
}

bool AudioKey::try_fit(bool last_chance, std::vector<KeyEdge>& edges) {
  const double rate_hz = baseband_->rate_hz();
  double dot = look_dot_seconds;
  std::optional<KeyLevels> levels = levels_through(held_baseband_, rate_hz, dot);
  if (!levels) return false;
  // A look with a filter for fast sending, then one fitted to the dot it found.
  for (int round = 0; round < look_rounds; ++round) {
    ToneDetector look(*baseband_, dot, *levels);
    std::vector<KeyEdge> marks;
    for (const std::complex<double>& value : held_baseband_) look.push(value, marks);
    look.finish(marks);
    const bool late = static_cast<double>(held_baseband_.size()) >= few_marks_after_seconds * rate_hz;
    if (marks.size() < 2 * (late ? least_late_fit_marks : least_fit_marks) && !last_chance) return false;
    const std::optional<double> found = dot_of(marks);
    if (!found) return false;
    dot = *found;
    levels = levels_through(held_baseband_, rate_hz, dot).value_or(*levels);
  }
  dot_seconds_ = dot;
  detector_.emplace(*baseband_, dot, *levels);
  const std::vector<std::complex<double>> held = std::exchange(held_baseband_, {});
  for (const std::complex<double>& value : held) run(value, edges);
  return true;
}

void AudioKey::run(std::complex<double> value, std::vector<KeyEdge>& edges) {
  found_.clear();
  detector_->push(value, found_);
  pass_on(edges);
}

void AudioKey::pass_on(std::vector<KeyEdge>& edges) const {
  // The detector's time starts at the first sample it was given.
  const double offset = static_cast<double>(dropped_) / sample_rate_hz_ +
                        static_cast<double>(dropped_baseband_) * baseband_->factor() / sample_rate_hz_;
  for (KeyEdge edge : found_) {
    edge.at_seconds += offset;
    edges.push_back(edge);
  }
}

void AudioKey::finish(std::vector<KeyEdge>& edges) {
  if (!baseband_) return;
  if (!detector_ && !try_fit(true, edges)) return;
  found_.clear();
  detector_->finish(found_);
  pass_on(edges);
}

}  // namespace tone
