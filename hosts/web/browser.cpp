/*
 * Wraps the page's glue in typed C++ calls. Each function of the namespace passes numbers or heap
 * addresses to a stub defined above it; a result comes back as one number, with any time that
 * belongs to it written through a pointer into the program's memory. Where a queue may be empty, a
 * negative number says so and becomes nullopt. No state is kept on this side.
 */
#include "hosts/web/browser.h"

#include <emscripten.h>

#include <string>

// Each of these hands over to the page's glue (glue.js), which holds the browser's objects.
// clang-format off
EM_JS(double, fistlab_now_ms, (), { return performance.now(); });
// The two async stubs suspend the C++ caller until the page's promise settles, so the browser can
// run other work, such as input handlers, in between.
EM_ASYNC_JS(void, fistlab_yield, (), { await fistlabGlue.yieldOnce(); });
EM_ASYNC_JS(void, fistlab_sleep_until, (double at_ms, int wake_on_input), {
  await fistlabGlue.sleepUntil(at_ms, wake_on_input !== 0);
});
// A pointer arrives as a byte address while HEAPF64 counts in doubles, hence the shift: address
// 4096 is element 512. With no key waiting the time is left unwritten.
EM_JS(int, fistlab_take_typed_key, (double* at_ms), {
  const key = fistlabGlue.takeTypedKey();
  if (key === null) return -1;
  HEAPF64[at_ms >> 3] = key.atMs;
  return key.packed;
});
EM_JS(int, fistlab_take_break, (), { return fistlabGlue.takeBreak() ? 1 : 0; });
EM_JS(int, fistlab_take_hand_key_change, (double* at_ms), {
  const change = fistlabGlue.takeHandKeyChange();
  if (change === null) return -1;
  HEAPF64[at_ms >> 3] = change.atMs;
  return change.down ? 1 : 0;
});
// The view covers four bytes a pixel and shares the program's memory rather than copying it.
EM_JS(void, fistlab_show, (const std::uint32_t* pixels, int width, int height), {
  fistlabGlue.show(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});
EM_JS(void, fistlab_speaker, (double at_ms, int sounding, double divisor), {
  fistlabGlue.speaker(at_ms, sounding !== 0, divisor);
});
EM_JS(int, fistlab_has_microphone, (), { return fistlabGlue.hasMicrophone() ? 1 : 0; });
EM_JS(int, fistlab_microphone_sample, (double at_ms), { return fistlabGlue.microphoneSample(at_ms); });
EM_JS(double, fistlab_audio_key_tone_hz, (), { return fistlabGlue.audioKeyToneHz(); });
EM_JS(int, fistlab_microphone_rate_hz, (), { return fistlabGlue.microphone ? fistlabGlue.microphone.rate : 0; });
// Floats are four bytes wide, so their address is shifted by 2. The copy stops at the capacity
// given, which keeps it within the caller's buffer.
EM_JS(int, fistlab_take_microphone_block, (float* samples, int capacity, double* last_ms), {
  const block = fistlabGlue.takeAudioKeyBlock();
  if (block === null) return -1;
  const count = Math.min(capacity, block.samples.length);
  HEAPF32.set(block.samples.subarray(0, count), samples >> 2);
  HEAPF64[last_ms >> 3] = block.lastMs;
  return count;
});
EM_JS(void, fistlab_audio_key_changed, (int down, double at_ms), {
  fistlabGlue.setHandInput('audio', 'tone', down !== 0, at_ms);
});
EM_JS(void, fistlab_reply_wanted, (), { fistlabGlue.replyWanted(); });
EM_JS(void, fistlab_tell_user, (const char* line), { fistlabGlue.tellUser(UTF8ToString(line)); });
// clang-format on

namespace pc::browser {

double now_ms() { return fistlab_now_ms(); }

void yield() { fistlab_yield(); }

void sleep_until(double at_ms, bool wake_on_input) { fistlab_sleep_until(at_ms, wake_on_input ? 1 : 0); }

std::optional<TypedKey> take_typed_key() {
  // Packed by the glue: the character, the scan code above it, and the hand-key flag.
  double at_ms = 0;
  const int packed = fistlab_take_typed_key(&at_ms);
  if (packed < 0) return std::nullopt;
  // A packed value of 0x11E61 gives character 0x61, scan code 0x1E and a set hand-key flag.
  return TypedKey{.stroke = {static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF)},
                  .hand_key = (packed & 0x10000) != 0,
                  .at_ms = at_ms};
}

bool take_break() { return fistlab_take_break() != 0; }

std::optional<HandKeyChange> take_hand_key_change() {
  double at_ms = 0;
  const int down = fistlab_take_hand_key_change(&at_ms);
  // Three answers share one number: -1 for no change, 0 for opened, 1 for closed.
  if (down < 0) return std::nullopt;
  return HandKeyChange{.at_ms = at_ms, .down = down == 1};
}

void show(std::span<const std::uint32_t> pixels, int width, int height) { fistlab_show(pixels.data(), width, height); }

void speaker(double at_ms, SpeakerState state) {
  fistlab_speaker(at_ms, state.sounding ? 1 : 0, static_cast<double>(state.divisor));
}

bool has_microphone() { return fistlab_has_microphone() != 0; }

std::uint8_t microphone_sample(double at_ms) { return static_cast<std::uint8_t>(fistlab_microphone_sample(at_ms)); }

std::optional<double> audio_key_tone_hz() {
  const double tone_hz = fistlab_audio_key_tone_hz();
  // Zero must pass through here, as it is a request of its own and not the lack of one.
  if (tone_hz < 0) return std::nullopt;
  return tone_hz;
}

int microphone_rate_hz() { return fistlab_microphone_rate_hz(); }

std::optional<MicrophoneBlock> take_microphone_block(std::span<float> samples) {
  double last_ms = 0;
  const int count = fistlab_take_microphone_block(samples.data(), static_cast<int>(samples.size()), &last_ms);
  if (count < 0) return std::nullopt;
  return MicrophoneBlock{.samples = static_cast<std::size_t>(count), .last_sample_ms = last_ms};
}

void audio_key_changed(bool down, double at_ms) { fistlab_audio_key_changed(down ? 1 : 0, at_ms); }

void reply_wanted() { fistlab_reply_wanted(); }

// A string_view need not end in a zero byte, which UTF8ToString looks for, so the line is copied
// first; the temporary lives until the call returns.
void tell_user(std::string_view line) { fistlab_tell_user(std::string(line).c_str()); }

}  // namespace pc::browser
