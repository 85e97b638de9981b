/*
 * Runs an AudioKey over a whole source, block by block, and gathers its edges, pitch, ratio and
 * dot, throwing when no tone or no keying turns up. A file reader and a signal in memory share
 * that loop through a callable whose empty block means the end. When channels have to be compared,
 * a separate pass reads the start of the file once per candidate and rewinds the reader
 * afterwards, so that the analysis can begin at the first sample.
 */
#include "tone/keying_analysis.h"

#include <algorithm>
#include <span>

#include "tone/audio_key.h"

namespace tone {
namespace {

// The stretch of each channel heard to choose between them.
constexpr double choosing_seconds = 20;
// A channel is taken alone when its tone stands out this much more than in the mix.
constexpr double channel_margin_db = 1;

// The key run over blocks until the source runs dry.
template <typename NextBlock>
KeyingAnalysis analyse(int sample_rate_hz, std::optional<double> tone_hz, NextBlock next_block) {
  AudioKey key(sample_rate_hz, tone_hz);
  KeyingAnalysis analysis;
  for (std::span<const float> block = next_block(); !block.empty(); block = next_block())
    key.push(block, analysis.edges);
  // A short recording may get its detector only in this call, so the results are read after it.
  key.finish(analysis.edges);
  if (!key.pitch())
    throw NoKeyingFound("no keyed tone between " + std::to_string(static_cast<int>(lowest_pitch_hz)) + " and " +
                        std::to_string(static_cast<int>(highest_pitch_hz)) + " Hz");
  if (analysis.edges.empty()) throw NoKeyingFound("the tone is never keyed: it does not rise clear of the noise");
  analysis.pitch = *key.pitch();
  analysis.signal_to_noise_db = key.signal_to_noise_db().value_or(99);
  analysis.dot_seconds = key.dot_seconds().value_or(0);
  return analysis;
}

}  // namespace

ChannelChoice choose_channel(SoundFileReader& reader, bool mix) {
  const int channels = reader.channels();
  if (channels == 1) return {0, ""};
  const std::string mixed = "the mix of " + std::to_string(channels) + " channels";
  if (mix) return {std::nullopt, mixed};
  // Each channel and the mix, heard from the start.
  std::optional<int> best;
  double best_prominence_db = -1;
  std::optional<double> mix_prominence_db;
  // The mix goes first, as -1, so its prominence is set before the comparison that follows the
  // loop.
  for (int candidate = -1; candidate < channels; ++candidate) {
    const std::optional<int> channel = candidate < 0 ? std::nullopt : std::optional<int>(candidate);
    reader.rewind();
    PitchSearch search(reader.sample_rate_hz());
    double heard = 0;
    for (std::span<const float> block = reader.read(channel); !block.empty() && heard < choosing_seconds;
         block = reader.read(channel)) {
      search.push(block);
      heard += static_cast<double>(block.size()) / reader.sample_rate_hz();
    }
    const double prominence_db = search.found() ? search.found()->prominence_db : 0;
    if (!channel) {
      mix_prominence_db = prominence_db;
    } else if (prominence_db > best_prominence_db) {
      // Among equal channels the lowest stays chosen, as only a greater prominence replaces it.
      best = channel;
      best_prominence_db = prominence_db;
    }
  }
  reader.rewind();
  // With the mix at 12 dB, a best channel at 12.8 dB loses to it and one at 13 dB is taken.
  if (best_prominence_db <= 0 || best_prominence_db < *mix_prominence_db + channel_margin_db)
    return {std::nullopt, mixed};
  return {best, "channel " + std::to_string(*best + 1) + " of " + std::to_string(channels)};
}

KeyingAnalysis analyse_keying(SoundFileReader& reader, std::optional<int> channel, std::optional<double> tone_hz) {
  return analyse(reader.sample_rate_hz(), tone_hz, [&] { return reader.read(channel); });
}

KeyingAnalysis analyse_keying(const AudioSignal& signal, std::optional<double> tone_hz) {
  // The whole signal goes out as one block; the flag makes the next call return the empty one that
  // ends the loop.
  bool given = false;
  return analyse(signal.sample_rate_hz, tone_hz, [&] {
    const std::span<const float> all = given ? std::span<const float>() : std::span<const float>(signal.samples);
    given = true;
    return all;
  });
}

}  // namespace tone
