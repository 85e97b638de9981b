// The tone key as a stream: samples in, key changes out, for a file as for a live
// capture. Without a pitch given it listens until a keyed tone stands out, holding
// the samples heard so far; it then holds a few seconds of the tone at baseband to
// fit the filter to the dot and to find the levels, and runs the detector from the
// first held sample, so no early mark is lost: the changes found then are dated in
// the past. Memory stays the same however long the stream.
#pragma once

#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tone/baseband.h"
#include "tone/pitch_search.h"
#include "tone/tone_detector.h"

namespace tone {

class AudioKey {
 public:
  AudioKey(int sample_rate_hz, std::optional<double> tone_hz);

  // The next samples; the changes they complete are appended to `edges`, dated from
  // the first sample ever pushed.
  void push(std::span<const float> samples, std::vector<KeyEdge>& edges);
  // The end of the stream: what is still held is decided and comes out, a mark still
  // down ends at the last sample.
  void finish(std::vector<KeyEdge>& edges);

  // The pitch, given or found; nothing while it is still being looked for.
  std::optional<Pitch> pitch() const { return pitch_; }
  // The dot the filter was fitted to, once it was.
  std::optional<double> dot_seconds() const { return dot_seconds_; }
  // How long after a change it is reported (at most, once the detector runs).
  double delay_seconds() const;
  // Tone over noise in a 500 Hz band, over the marks so far.
  std::optional<double> signal_to_noise_db() const;
  double seconds_heard() const { return static_cast<double>(heard_) / sample_rate_hz_; }
  // The mean power of everything heard, in dB of a full-scale sine.
  double level_heard_db() const;
  // Whether no keyed tone has risen in the first seconds heard: the user should know.
  bool tone_overdue() const;
  // What the key has found, in a line for the terminal: the pitch and the delay (and
  // the signal-to-noise ratio when the tone is weak), or that no tone rose in what was
  // heard, and how loud that was.
  std::string report() const;

 private:
  void listen(std::span<const float> samples, std::vector<KeyEdge>& edges);
  void hold(float sample, std::vector<KeyEdge>& edges);
  // Fits the detector to what is held; `last_chance` when nothing more will come.
  bool try_fit(bool last_chance, std::vector<KeyEdge>& edges);
  void run(std::complex<double> value, std::vector<KeyEdge>& edges);
  // The detector's changes found so far, dated from the first sample pushed.
  void pass_on(std::vector<KeyEdge>& edges) const;

  int sample_rate_hz_;
  std::optional<Pitch> pitch_;
  bool pitch_given_ = false;
  std::optional<Pitch> candidate_;  // the strongest tone so far, not yet steady long enough
  double candidate_since_ = 0;
  PitchSearch search_;
  std::vector<float> held_;           // while the pitch is looked for
  std::uint64_t dropped_ = 0;         // samples let go before the pitch was found
  std::uint64_t heard_ = 0;           // samples pushed
  double power_heard_ = 0;            // their summed squares
  std::optional<Baseband> baseband_;  // once the pitch is known
  std::vector<std::complex<double>> held_baseband_;
  std::uint64_t dropped_baseband_ = 0;  // baseband samples let go before the fit
  double next_fit_seconds_ = 0;         // of baseband held, before the next try
  std::optional<double> dot_seconds_;
  std::optional<ToneDetector> detector_;
  std::vector<KeyEdge> found_;  // the detector's changes, before they are dated
};

}  // namespace tone
