/*
 * Drains the page's blocks through one detector, whose times in seconds become browser times by
 * adding the moment of the first sample, fixed once at the first block.
 */
#include "hosts/web/web_audio_key.h"

#include "hosts/web/browser.h"

namespace pc {
namespace {

constexpr std::size_t block_capacity = 8192;

}  // namespace

WebAudioKey::WebAudioKey(int sample_rate_hz, std::optional<double> tone_hz)
    : sample_rate_hz_(sample_rate_hz), key_(sample_rate_hz, tone_hz), block_(block_capacity) {}

void WebAudioKey::listen() {
  for (;;) {
    const std::optional<browser::MicrophoneBlock> block = browser::take_microphone_block(block_);
    if (!block) break;
    // The detector dates its changes from the first sample it was given.
    if (!first_sample_ms_) {
      // With 481 samples at 48000 a second ending at 1000 ms, the first lies 480 sample steps, or
      // 10 ms, earlier: at 990 ms.
      first_sample_ms_ = block->last_sample_ms - 1000.0 * static_cast<double>(block->samples - 1) / sample_rate_hz_;
    }
    edges_.clear();
    key_.push(std::span<const float>(block_.data(), block->samples), edges_);
    for (const tone::KeyEdge& edge : edges_) {
      browser::audio_key_changed(edge.state == KeyState::Down, *first_sample_ms_ + 1000.0 * edge.at_seconds);
    }
  }
  if (!reported_ && key_.pitch()) {
    reported_ = true;
    browser::tell_user("audio key: " + key_.report());
  }
}

}  // namespace pc
