#include "hosts/headless/audio_hand_key.h"

#include <algorithm>
#include <cmath>

#include "tone/audio_file.h"
#include "tone/audio_key.h"

namespace pc {
namespace {

// The rate the keyed tone is heard at; the card's own reads have no rate.
constexpr int keyed_tone_rate_hz = 16000;
// The keyed tone is heard until this long after the last scripted change.
constexpr double keyed_tone_tail_seconds = 0.5;

tone::AudioSignal heard_signal(const MicrophoneSource& microphone, const HandKeyChanges& scripted) {
  switch (microphone.kind) {
    case MicrophoneSource::Kind::Recording:
      return {microphone.signal, static_cast<int>(microphone.sample_rate_hz)};
    case MicrophoneSource::Kind::KeyedTone: {
      tone::AudioSignal signal{{}, keyed_tone_rate_hz};
      const double seconds =
          (scripted.empty() ? 0.0 : static_cast<double>(scripted.back().at_ns) / 1e9) + keyed_tone_tail_seconds;
      const auto count = static_cast<std::size_t>(seconds * keyed_tone_rate_hz);
      for (std::size_t i = 0; i < count; ++i) {
        const auto at_ns = static_cast<std::uint64_t>(std::llround(static_cast<double>(i) * 1e9 / keyed_tone_rate_hz));
        const std::uint8_t sample = microphone_sample_at(microphone, at_ns, key_down_at(scripted, at_ns));
        signal.samples.push_back((static_cast<float>(sample) - 128) / 128);
      }
      return signal;
    }
    case MicrophoneSource::Kind::NoCard:
    case MicrophoneSource::Kind::Silence:
      break;
  }
  return {{}, keyed_tone_rate_hz};
}

}  // namespace

bool key_down_at(const HandKeyChanges& changes, std::uint64_t at_ns) {
  const auto after = std::upper_bound(changes.begin(), changes.end(), at_ns,
                                      [](std::uint64_t t, const HandKeyChange& change) { return t < change.at_ns; });
  return after != changes.begin() && std::prev(after)->state == KeyState::Down;
}

AudioHandKey audio_hand_key(const MicrophoneSource& microphone, const HandKeyChanges& scripted,
                            const AudioKeyChoice& choice) {
  const tone::AudioSignal signal = heard_signal(microphone, scripted);
  AudioHandKey key;
  if (signal.samples.empty()) {
    key.report = "audio key: the microphone hears nothing, so the key stays open";
    return key;
  }
  tone::AudioKey detector(signal.sample_rate_hz, choice.tone_hz);
  std::vector<tone::KeyEdge> edges;
  detector.push(signal.samples, edges);
  detector.finish(edges);
  for (const tone::KeyEdge& edge : edges) {
    const auto at_ns = static_cast<std::uint64_t>(std::llround(std::max(0.0, edge.at_seconds) * 1e9));
    key.changes.push_back({.at_ns = at_ns, .state = edge.state});
  }
  key.report = detector.report();
  return key;
}

}  // namespace pc
