// The window's hand-key sources beyond the Space bar, mouse and joystick: the keys of
// USB key adapters, a keyed tone at the microphone, and what happens when a source
// cannot be opened.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "hosts/keys/hand_key_timeline.h"
#include "hosts/keys/monotonic_clock.h"
#include "hosts/sdl/audio_key_source.h"
#include "tests/sdl/sdl_fixture.h"

namespace fistlab_test {
namespace {

// The keys of USB key adapters that present themselves as keyboards.
TEST_F(SdlHostTest, CtrlAndBracketsCloseTheKeyAndCtrlHeldDoesNotSpoilTyping) {
  start();
  for (const SDL_Scancode key : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}) {
    push_key(key, SDLK_UNKNOWN);
    host().pump_events();
    EXPECT_TRUE(key_down_now());
    push_key(key, SDLK_UNKNOWN, KMOD_NONE, SDL_KEYUP);
    host().pump_events();
    EXPECT_FALSE(key_down_now());
  }
  // `[` and `]` hold the key together; outside a reply their text is not typed.
  push_key(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET);
  push_text("[");
  push_key(SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET);
  push_text("]");
  push_key(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_NONE, SDL_KEYUP);
  host().pump_events();
  EXPECT_TRUE(key_down_now());
  EXPECT_FALSE(machine().pop_key());
  push_key(SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, KMOD_NONE, SDL_KEYUP);
  host().pump_events();
  EXPECT_FALSE(key_down_now());

  // Letters typed into a reply while a Ctrl key is held as the hand key: SDL gives no
  // text for Ctrl and a letter, and a control character would be no answer.
  machine().screen().cursor_visible = true;
  machine().present();
  push_key(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
  push_key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  push_key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LSHIFT);
  push_key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_NONE, SDL_KEYUP);
  push_key(SDL_SCANCODE_B, SDLK_b);
  push_text("b");
  push_key(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET);
  push_text("[");
  host().pump_events();
  std::vector<std::uint8_t> typed;
  while (const auto key = machine().pop_key()) typed.push_back(key->character);
  EXPECT_EQ(typed, (std::vector<std::uint8_t>{'a', 'A', 'b', '['}));

  // Ctrl-C still breaks with a Ctrl key held as the hand key.
  push_key(SDL_SCANCODE_RCTRL, SDLK_RCTRL);
  push_key(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL);
  host().pump_events();
  EXPECT_TRUE(machine().break_requested());
  EXPECT_FALSE(machine().pop_key());
}

TEST_F(SdlHostTest, WithoutTheKeyboardAsKeySpaceAndCtrlAreKeysLikeAnyOther) {
  pc::SdlHostConfig config;
  config.hand_keys.keyboard = false;
  start(config);
  push_key(SDL_SCANCODE_SPACE, SDLK_SPACE);
  push_text(" ");
  push_key(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
  push_key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  host().pump_events();
  EXPECT_FALSE(key_down_now());
  const auto typed = machine().pop_key();
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->character, ' ');
  EXPECT_FALSE(machine().pop_key());
}

TEST_F(SdlHostTest, ASourceThatCannotBeOpenedIsNamedAndTheOthersStillWork) {
  pc::SdlHostConfig config;
  config.hand_keys.wired.serial.push_back({.device = (dir_ / "no-such-port").string()});
  config.hand_keys.wired.midi.push_back("no such port");
  start(config);
  EXPECT_NE(host().warnings().find("no serial key: " + (dir_ / "no-such-port").string() + ": cannot"),
            std::string::npos)
      << host().warnings();
  EXPECT_NE(host().warnings().find("no MIDI key \"no such port\": "), std::string::npos) << host().warnings();
  push_key(SDL_SCANCODE_SPACE, SDLK_SPACE);
  host().pump_events();
  EXPECT_TRUE(key_down_now());
}

// A keyed tone at the microphone, through SDL's capture (the disk driver reading a
// file at a microphone's pace): each change is dated at the time its sample was
// heard, so every mark and space keeps its length.
// The samples as the raw floats SDL's disk capture driver reads.
void write_floats(const std::filesystem::path& file, const std::vector<float>& samples) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
}

// Whether the audio key hears `count` samples. The capture runs in real time, as slow
// as the machine makes it; the limit is against a hang only.
bool hears_all(const pc::AudioKeySource& source, std::size_t count) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (source.samples_heard() < count && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return source.samples_heard() >= count;
}

TEST_F(SdlHostTest, AKeyedToneAtTheMicrophoneIsTheHandKey) {
  constexpr int rate = 16000;
  // Marks enough for the key to fit its filter to them, which it does after a few
  // seconds of them.
  constexpr int marks = 12;
  std::vector<float> samples(static_cast<std::size_t>(rate * (0.7 + 0.3 * marks)), 0.0f);
  for (int mark = 0; mark < marks; ++mark) {
    const auto start = static_cast<std::size_t>(rate * (0.3 + 0.3 * mark));
    for (std::size_t i = 0; i < rate * 120 / 1000; ++i)
      samples[start + i] =
          0.5f * static_cast<float>(std::sin(2 * 3.141592653589793 * 700 * static_cast<double>(i) / rate));
  }
  write_floats(microphone_in_path(), samples);
  const pc::SdlSubsystems audio(SDL_INIT_AUDIO);
  pc::MonotonicClock clock;
  pc::HandKeyTimeline timeline;
  pc::UserNotices notices;
  pc::AudioKeySource source(timeline, clock, 700.0, pc::AudioPacing::HeldToProgram, notices);
  ASSERT_TRUE(source.is_open()) << source.error();

  // Once all of it is heard, every change is in the timeline.
  ASSERT_TRUE(hears_all(source, samples.size()));
  // The timeline read forward in steps shorter than any mark or space; each change
  // found between two steps is placed to the nanosecond.
  constexpr std::uint64_t step_ns = 1'000'000;
  std::vector<std::pair<std::uint64_t, bool>> changes;
  bool down = false;
  const std::uint64_t end_ns = clock.now_ns();
  for (std::uint64_t then_ns = step_ns; then_ns <= end_ns; then_ns += step_ns) {
    if (timeline.down_at(then_ns) == down) continue;
    std::uint64_t from = then_ns - step_ns;
    std::uint64_t to = then_ns;
    while (from + 1 < to) {
      const std::uint64_t middle = from + (to - from) / 2;
      (timeline.down_at(middle) == down ? from : to) = middle;
    }
    down = !down;
    changes.emplace_back(to, down);
  }
  ASSERT_EQ(changes.size(), 2u * marks);
  for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
    const double ms = static_cast<double>(changes[i + 1].first - changes[i].first) / 1e6;
    EXPECT_NEAR(ms, changes[i].second ? 120 : 180, 1) << "change " << i;
  }
  // The pitch is said once, through the host's notices.
  const std::vector<pc::UserNotice> said = notices.take();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(said[0].line.starts_with("audio key: tone at 700.0 Hz (given), delay ")) << said[0].line;
}

// A microphone in which no keyed tone rises says so after a few seconds, with the
// level it hears, and for the window's title too; the key stays open.
TEST_F(SdlHostTest, AMicrophoneWithoutAToneIsSaid) {
  constexpr int rate = 16000;
  std::vector<float> samples(static_cast<std::size_t>(rate * 5.5));
  std::uint32_t noise = 1;
  for (float& sample : samples) {
    noise = noise * 1664525u + 1013904223u;
    sample = 0.02f * (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f);
  }
  write_floats(microphone_in_path(), samples);
  const pc::SdlSubsystems audio(SDL_INIT_AUDIO);
  pc::MonotonicClock clock;
  pc::HandKeyTimeline timeline;
  pc::UserNotices notices;
  pc::AudioKeySource source(timeline, clock, std::nullopt, pc::AudioPacing::HeldToProgram, notices);
  ASSERT_TRUE(source.is_open()) << source.error();
  ASSERT_TRUE(hears_all(source, samples.size()));
  const std::vector<pc::UserNotice> said = notices.take();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(said[0].line.starts_with("audio key: no keyed tone between 300 and 1500 Hz in the 5.")) << said[0].line;
  EXPECT_NE(said[0].line.find("dB of full scale), so the key stays open"), std::string::npos) << said[0].line;
  EXPECT_EQ(said[0].title_note, "no keyed tone heard");
  EXPECT_FALSE(timeline.down_at(clock.now_ns()));
}

}  // namespace
}  // namespace fistlab_test
