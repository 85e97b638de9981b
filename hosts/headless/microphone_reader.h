// The samples the headless sound card reads from its microphone, at machine times. A
// sound file is read a block at a time as the machine's time moves on, so memory does
// not grow with the file; a read before the block held starts the file again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/headless/microphone_source.h"
#include "tone/audio_file.h"

namespace pc {

class MicrophoneReader {
 public:
  explicit MicrophoneReader(MicrophoneSource source);

  const MicrophoneSource& source() const { return source_; }

  // key_down says whether the hand key was closed then (for the keyed tone). A sound
  // file that can no longer be read raises tone::AudioFileError.
  std::uint8_t sample_at(std::uint64_t at_ns, bool key_down);

 private:
  std::uint8_t file_sample(std::uint64_t index);

  MicrophoneSource source_;
  std::optional<tone::SoundFileReader> file_;  // opened at the first read
  std::vector<std::uint8_t> block_;            // the card's samples from block_start_ on
  std::uint64_t block_start_ = 0;
};

}  // namespace pc
