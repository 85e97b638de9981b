#include "hosts/headless/audio_hand_key.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "hosts/headless/input_error.h"
#include "tone/audio_file.h"
#include "tone/audio_key.h"

namespace pc {
namespace {

// The rate the keyed tone is heard at; the card's own reads have no rate.
constexpr int keyed_tone_rate_hz = 16000;
// The keyed tone is heard until this long after the last scripted change.
constexpr double keyed_tone_tail_seconds = 0.5;

constexpr std::size_t block_samples = 4096;

// What the microphone hears, a block at a time, handed to `hear`; its rate, or
// nothing when it hears nothing at all.
template <typename Hear>
std::optional<int> hear_microphone(const MicrophoneSource& microphone, const HandKeyChanges& scripted, Hear hear) {
  switch (microphone.kind) {
    case MicrophoneSource::Kind::Recording: {
      // The file again, at its full width: the card's 8 bits are too coarse for the key.
      try {
        tone::SoundFileReader reader(microphone.file);
        bool heard = false;
        for (std::span<const float> block = reader.read(0); !block.empty(); block = reader.read(0)) {
          hear(reader.sample_rate_hz(), block);
          heard = true;
        }
        return heard ? std::optional<int>(reader.sample_rate_hz()) : std::nullopt;
      } catch (const tone::AudioFileError& error) {
        throw HeadlessInputError(error.what());
      }
    }
    case MicrophoneSource::Kind::KeyedTone: {
      const double seconds =
          (scripted.empty() ? 0.0 : static_cast<double>(scripted.back().at_ns) / 1e9) + keyed_tone_tail_seconds;
      const auto count = static_cast<std::size_t>(seconds * keyed_tone_rate_hz);
      std::vector<float> block;
      for (std::size_t i = 0; i < count; ++i) {
        const auto at_ns = static_cast<std::uint64_t>(std::llround(static_cast<double>(i) * 1e9 / keyed_tone_rate_hz));
        const std::uint8_t sample = keyed_tone_sample(microphone.tone_hz, at_ns, key_down_at(scripted, at_ns));
        block.push_back((static_cast<float>(sample) - 128) / 128);
        if (block.size() == block_samples || i + 1 == count) {
          hear(keyed_tone_rate_hz, block);
          block.clear();
        }
      }
      return count > 0 ? std::optional<int>(keyed_tone_rate_hz) : std::nullopt;
    }
    case MicrophoneSource::Kind::NoCard:
    case MicrophoneSource::Kind::Silence:
      break;
  }
  return std::nullopt;
}

}  // namespace

bool key_down_at(const HandKeyChanges& changes, std::uint64_t at_ns) {
  const auto after = std::upper_bound(changes.begin(), changes.end(), at_ns,
                                      [](std::uint64_t t, const HandKeyChange& change) { return t < change.at_ns; });
  return after != changes.begin() && std::prev(after)->state == KeyState::Down;
}

AudioHandKey audio_hand_key(const MicrophoneSource& microphone, const HandKeyChanges& scripted,
                            const AudioKeyChoice& choice) {
  std::optional<tone::AudioKey> detector;
  std::vector<tone::KeyEdge> edges;
  const std::optional<int> rate_hz =
      hear_microphone(microphone, scripted, [&](int sample_rate_hz, std::span<const float> block) {
        if (!detector) detector.emplace(sample_rate_hz, choice.tone_hz);
        detector->push(block, edges);
      });
  AudioHandKey key;
  if (!rate_hz) {
    key.report = "audio key: the microphone hears nothing, so the key stays open";
    return key;
  }
  detector->finish(edges);
  for (const tone::KeyEdge& edge : edges) {
    const auto at_ns = static_cast<std::uint64_t>(std::llround(std::max(0.0, edge.at_seconds) * 1e9));
    key.changes.push_back({.at_ns = at_ns, .state = edge.state});
  }
  key.report = detector->report();
  return key;
}

}  // namespace pc
