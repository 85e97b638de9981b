// The microphone's recent past: captured samples with the machine time of each, so
// that a read of the sound card returns the signal at the moment of the read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pc {

class MicrophoneBuffer {
 public:
  // `delay_ns`: how far behind the moment of a read the returned sample lies; at
  // least one capture block, so that the samples of that moment have arrived.
  MicrophoneBuffer(int sample_rate_hz, std::size_t capacity, std::uint64_t delay_ns);

  // A block of samples that arrived at `received_ns` (its last sample is the newest).
  void append(std::span<const std::uint8_t> samples, std::uint64_t received_ns);
  // The sample captured `delay_ns` before `at_ns`; 128 (silence) before any arrived.
  std::uint8_t sample_at(std::uint64_t at_ns) const;
  // The machine time at which the block that ends with sample `count` is due; the
  // capture of a file-backed device waits for it so that it runs in real time.
  std::uint64_t due_ns(std::uint64_t count) const;
  std::uint64_t count() const { return count_; }

 private:
  double period_ns_;
  std::uint64_t delay_ns_;
  std::vector<std::uint8_t> ring_;
  std::uint64_t count_ = 0;     // samples appended so far
  double first_sample_ns_ = 0;  // machine time of sample 0, corrected as blocks arrive
};

}  // namespace pc
