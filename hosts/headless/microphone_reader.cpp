/*
 * Turns a machine time into the sample the card hears then: a recording by its sample index, from
 * memory or from the file's current block, a keyed tone by calculation, and 128 for the rest.
 * Reads that move forward use the held block or read on from it.
 */
#include "hosts/headless/microphone_reader.h"

#include <span>
#include <utility>

namespace pc {

MicrophoneReader::MicrophoneReader(MicrophoneSource source) : source_(std::move(source)) {}

std::uint8_t MicrophoneReader::sample_at(std::uint64_t at_ns, bool key_down) {
  switch (source_.kind) {
    case MicrophoneSource::Kind::Recording: {
      // Dividing to microseconds first keeps the product within 64 bits: 2,500,000 ns at 8000 Hz
      // is 2500 * 8000 / 1,000,000 = sample 20.
      const std::uint64_t index = at_ns / 1000 * source_.sample_rate_hz / 1'000'000;
      if (!source_.file.empty()) return file_sample(index);
      return index < source_.samples.size() ? source_.samples[index] : std::uint8_t{128};
    }
    case MicrophoneSource::Kind::KeyedTone:
      return keyed_tone_sample(source_.tone_hz, at_ns, key_down);
    case MicrophoneSource::Kind::NoCard:
    case MicrophoneSource::Kind::Silence:
      break;
  }
  return 128;
}

std::uint8_t MicrophoneReader::file_sample(std::uint64_t index) {
  if (index >= source_.frames) return 128;
  if (!file_ || index < block_start_) {
    file_.emplace(source_.file);
    block_.clear();
    block_start_ = 0;
  }
  while (index - block_start_ >= block_.size()) {
    // Steps past the old block before its size is replaced. The restart above keeps index at or
    // after block_start_, so the unsigned difference cannot wrap.
    block_start_ += block_.size();
    const std::span<const float> block = file_->read(0);
    block_.resize(block.size());
    for (std::size_t i = 0; i < block.size(); ++i) block_[i] = card_sample(block[i]);
    // Shorter now than when it was loaded: the rest is silence.
    if (block.empty()) return 128;
  }
  return block_[index - block_start_];
}

}  // namespace pc
