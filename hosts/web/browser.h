// The page's side of the web host: the few calls into the JavaScript of glue.js that
// reach the browser's clock, input queues, canvas, sound and microphone. Times are the
// browser's own, milliseconds of performance.now().
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pc/host.h"
#include "pc/key_stroke.h"

namespace pc::browser {

double now_ms();

// Gives the browser its turn (input events, drawing) and comes back at once.
void yield();
// Sleeps until the time, or until an input event arrives when `wake_on_input`.
void sleep_until(double at_ms, bool wake_on_input);

// A typed key from the page's queue, with the time it was pressed; `hand_key` for a key
// that is also the hand key (its character types only while a reply is typed).
struct TypedKey {
  KeyStroke stroke;
  bool hand_key = false;
  double at_ms = 0;
};
std::optional<TypedKey> take_typed_key();
// Whether Ctrl-C, Ctrl-Break or the page's stop was asked for since the last call.
bool take_break();

// The hand key closed or opened at a time, from any of the page's key sources.
struct HandKeyChange {
  double at_ms = 0;
  bool down = false;
};
std::optional<HandKeyChange> take_hand_key_change();

// Shows a picture of 0xAABBGGRR pixels on the canvas.
void show(std::span<const std::uint32_t> pixels, int width, int height);

void speaker(double at_ms, SpeakerState state);

bool has_microphone();
// The microphone's signal at a time, 8-bit unsigned, 128 for silence.
std::uint8_t microphone_sample(double at_ms);

// The audio key the page asks for: nullopt for none, 0 to look for the pitch, else the
// tone's pitch in Hz.
std::optional<double> audio_key_tone_hz();
int microphone_rate_hz();
// The next block of the microphone's samples the page holds for the audio key, copied
// into `samples` (as many as fit), with the time of its last sample.
struct MicrophoneBlock {
  std::size_t samples = 0;
  double last_sample_ms = 0;
};
std::optional<MicrophoneBlock> take_microphone_block(std::span<float> samples);
void audio_key_changed(bool down, double at_ms);

void reply_wanted();
void tell_user(std::string_view line);

}  // namespace pc::browser
