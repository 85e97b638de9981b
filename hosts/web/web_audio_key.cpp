#include "hosts/web/web_audio_key.h"

#include "hosts/web/browser.h"

namespace pc {
namespace {

constexpr std::size_t block_capacity = 8192;
// How much later than the detector's delay a change is placed: the blocks a busy page
// thread holds back, with room to spare.
constexpr double delivery_margin_ms = 80;

}  // namespace

WebAudioKey::WebAudioKey(int sample_rate_hz, std::optional<double> tone_hz)
    : sample_rate_hz_(sample_rate_hz), key_(sample_rate_hz, tone_hz), block_(block_capacity) {}

void WebAudioKey::listen() {
  for (;;) {
    const std::optional<browser::MicrophoneBlock> block = browser::take_microphone_block(block_);
    if (!block) break;
    // The detector dates its changes from the first sample it was given.
    samples_heard_ += block->samples;
    const double first_ms = block->last_sample_ms - 1000.0 * static_cast<double>(samples_heard_ - 1) / sample_rate_hz_;
    if (!first_sample_ms_ || (!key_.dot_seconds() && first_ms < *first_sample_ms_)) first_sample_ms_ = first_ms;
    edges_.clear();
    key_.push(std::span<const float>(block_.data(), block->samples), edges_);
    const double placed_after_ms = 1000.0 * key_.delay_seconds() + delivery_margin_ms;
    for (const tone::KeyEdge& edge : edges_) {
      browser::audio_key_changed(edge.state == KeyState::Down,
                                 *first_sample_ms_ + 1000.0 * edge.at_seconds + placed_after_ms);
    }
  }
  if (!reported_ && key_.pitch()) {
    reported_ = true;
    browser::tell_user("audio key: " + key_.report());
  }
}

}  // namespace pc
