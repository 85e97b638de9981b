/*
 * Turns note messages into key changes by tracking which notes are held, reporting only when the
 * first goes down or the last comes up.
 */
#include "hosts/keys/midi_key_source.h"

#include <utility>

namespace pc {
namespace {

// The status byte's high nibble: the message; its low nibble: the channel.
constexpr unsigned char note_off = 0x80;
constexpr unsigned char note_on = 0x90;

}  // namespace

MidiKeySource::MidiKeySource(HandKeyTimeline& timeline, const MonotonicClock& clock, std::unique_ptr<MidiInput> input)
    : KeySource(timeline), clock_(clock), input_(std::move(input)) {
  // Started last, since a message may reach receive from the MIDI thread before the constructor
  // returns.
  input_->start([this](std::span<const unsigned char> message) { receive(message); });
}

void MidiKeySource::receive(std::span<const unsigned char> message) {
  const std::uint64_t at_ns = clock_.now_ns();
  if (message.size() < 3) return;
  const unsigned char kind = message[0] & 0xF0;
  if (kind != note_on && kind != note_off) return;
  // Status 0x91 with note 60 gives 1 * 128 + 60 = 188, so the same note on two channels is held
  // separately.
  const std::size_t note = (message[0] & 0x0Fu) * 128u + (message[1] & 0x7Fu);
  const bool was_down = held_.any();
  held_[note] = kind == note_on && message[2] != 0;
  if (held_.any() != was_down) report(held_.any() ? KeyState::Down : KeyState::Up, at_ns);
}

}  // namespace pc
