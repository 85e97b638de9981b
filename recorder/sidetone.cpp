#include "recorder/sidetone.h"

#include "console/port_map.h"

namespace recorder {
namespace {

constexpr int speakerOnBits = console::speaker_gate_timer_2 | console::speaker_gate_data;

}  // namespace

Sidetone::~Sidetone() {
  if (sounding_) off();
}

void Sidetone::prepare() {
  speakerOff_ = static_cast<std::uint8_t>(console_.port_in(console::port::speaker_gate));
  console_.port_out(console::port::pit_mode, console::pit_channel_2_square_wave);
  speakerBase_ = static_cast<std::uint8_t>(console_.port_in(console::port::speaker_gate));
  setPitch(closureToneHigh);
}

void Sidetone::setPitch(int toneHigh) {
  console_.port_out(console::port::pit_channel_2, 0);
  console_.port_out(console::port::pit_channel_2, toneHigh);
}

void Sidetone::on() {
  sounding_ = true;
  console_.port_out(console::port::speaker_gate, speakerBase_ | speakerOnBits);
}

void Sidetone::off() {
  // Through the restore ports: the clean-up calls this while a break is pending.
  console_.restore().port_out(console::port::speaker_gate, speakerOff_);
  sounding_ = false;
}

void Sidetone::click(int toneHigh) {
  setPitch(toneHigh);
  on();
  const float startSeconds = clock_.nowSeconds();
  while (!(1000 * (clock_.nowSeconds() - startSeconds) > 1)) console_.wait_for_tick();
  off();
}

void Sidetone::closureSound() {
  if (mode_ == SidetoneMode::Click) {
    click(closureToneHigh);
  } else {
    on();
  }
}

void Sidetone::releaseSound() {
  if (mode_ == SidetoneMode::Click) {
    click(releaseToneHigh);
  } else {
    off();
  }
}

namespace {

// The clock moves only at ticks, so the wait rests from one tick to the next.
void waitMilliseconds(console::Console& console, FastClock& clock, int durationMs) {
  const float startSeconds = clock.nowSeconds();
  while (!(1000 * (clock.nowSeconds() - startSeconds) >= static_cast<float>(durationMs))) console.wait_for_tick();
}

}  // namespace

void playback(console::Console& console, FastClock& clock, Sidetone& sidetone, morse::CodeForm form,
              std::span<const std::int16_t> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::int16_t v = values[i];
    // Entries alternate from a mark at entry 1, so a mark of 0 ms (one closed sample
    // with no correction) still sounds.
    const bool mark = i % 2 == 0;
    if (!mark) {
      if (form == morse::CodeForm::International) sidetone.off();
      waitMilliseconds(console, clock, -v);
    } else {
      sidetone.closureSound();
      waitMilliseconds(console, clock, v);
      sidetone.releaseSound();
    }
    if (console.poll_key() == "\x1b") break;
  }
  sidetone.off();
}

}  // namespace recorder
