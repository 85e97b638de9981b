#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "tests/sdl/sdl_fixture.h"

namespace fistlab_test {
namespace {

constexpr std::uint32_t tone_divisor = 1536;  // about 776.8 Hz
constexpr double tick_ns = 2386 * 1e9 / pc::pit_input_hz;

std::vector<std::int16_t> read_samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

struct Segment {
  std::size_t first = 0;  // sample index
  std::size_t end = 0;
};

// Stretches of tone: a silent gap shorter than one period of the tone is inside it.
std::vector<Segment> tone_segments(const std::vector<std::int16_t>& samples, std::size_t longest_half_period) {
  std::vector<Segment> segments;
  std::size_t silent_run = longest_half_period + 1;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) {
      ++silent_run;
      continue;
    }
    if (silent_run > longest_half_period) segments.push_back({i, i + 1});
    segments.back().end = i + 1;
    silent_run = 0;
  }
  return segments;
}

double tone_hz(const std::vector<std::int16_t>& samples, Segment segment, int sample_rate_hz) {
  std::vector<std::size_t> rising;
  for (std::size_t i = segment.first + 1; i < segment.end; ++i) {
    if (samples[i - 1] < 0 && samples[i] > 0) rising.push_back(i);
  }
  if (rising.size() < 2) return 0;
  const double period_samples =
      static_cast<double>(rising.back() - rising.front()) / static_cast<double>(rising.size() - 1);
  return sample_rate_hz / period_samples;
}

// A scripted keying on the joystick button, with the sidetone gated by the timer
// tick as a recorder gates it: the sound file holds tone where the key was down.
TEST_F(SdlHostTest, SidetoneFileHoldsToneWhereTheKeyWasDown) {
  start();
  ASSERT_NE(host().speaker_output(), nullptr) << host().warnings();
  VirtualJoystick joystick;
  host().pump_events();
  speed_up_timer();
  machine().port_out(pc::port::pit_mode, 0xB6);
  machine().port_out(pc::port::pit_channel_2, tone_divisor & 0xFF);
  machine().port_out(pc::port::pit_channel_2, tone_divisor >> 8);
  const std::uint8_t speaker_off = machine().port_in(pc::port::speaker_gate);
  machine().set_timer_tick_handler([&] {
    const bool down = game_port_key_down(machine());
    machine().port_out(pc::port::speaker_gate, down ? speaker_off | 3 : speaker_off);
  });

  // Dots, dashes and spaces of a fast fist, in ms, key down first.
  const std::vector<int> keying_ms{30, 30, 90, 30, 30, 90, 90, 210, 6, 40, 30};
  std::vector<std::pair<std::uint64_t, std::uint64_t>> changes;  // before set / after seen
  run_for_ns(50'000'000);
  for (std::size_t i = 0; i < keying_ms.size(); ++i) {
    const std::uint64_t set_ns = host().now_ns();
    joystick.set_button(0, i % 2 == 0);
    host().pump_events();
    changes.emplace_back(set_ns, host().now_ns());
    run_for_ns(static_cast<std::uint64_t>(keying_ms[i]) * 1'000'000);
  }
  joystick.set_button(0, false);
  host().pump_events();
  changes.emplace_back(host().now_ns(), host().now_ns());
  run_for_ns(60'000'000);
  machine().set_timer_tick_handler({});
  const int rate = host().speaker_output()->sample_rate_hz();
  ASSERT_EQ(host().speaker_output()->resyncs(), 0);
  machine_.reset();
  host_.reset();  // closes the sound file

  const std::vector<std::int16_t> samples = read_samples(sound_out_path());
  const auto half_period = static_cast<std::size_t>(std::ceil(rate * tone_divisor / 2.0 / pc::pit_input_hz));
  const std::vector<Segment> segments = tone_segments(samples, half_period);
  ASSERT_EQ(segments.size(), (keying_ms.size() + 1) / 2);
  // The device may have taken silence before the first sound, so the file's time is
  // anchored at the first tone, which starts at the first tick after the first closure.
  const double ns_per_sample = 1e9 / rate;
  const auto file_ns = [&](std::size_t index) {
    return static_cast<double>(index - segments[0].first) * ns_per_sample;
  };
  const double earliest_anchor_ns = static_cast<double>(changes[0].first);
  const double latest_anchor_ns = static_cast<double>(changes[0].second) + tick_ns;
  // Each edge comes at the first tick that finds the key changed: within one tick.
  const auto expect_edge = [&](double at_ns, const std::pair<std::uint64_t, std::uint64_t>& change, double early_ns,
                               const char* what, std::size_t mark) {
    EXPECT_GE(at_ns, static_cast<double>(change.first) - latest_anchor_ns - early_ns - ns_per_sample)
        << what << " of mark " << mark;
    EXPECT_LE(at_ns, static_cast<double>(change.second) + tick_ns - earliest_anchor_ns + ns_per_sample)
        << what << " of mark " << mark;
  };
  for (std::size_t k = 0; k < segments.size(); ++k) {
    expect_edge(file_ns(segments[k].first), changes[2 * k], 0, "start", k);
    // The last half period of a tone may be silent already.
    expect_edge(file_ns(segments[k].end), changes[2 * k + 1], static_cast<double>(half_period) * ns_per_sample, "end",
                k);
    if (keying_ms[2 * k] >= 20) {
      EXPECT_NEAR(tone_hz(samples, segments[k], rate), pc::pit_input_hz / double{tone_divisor}, 2.0) << "mark " << k;
    }
  }
}

TEST_F(SdlHostTest, MicrophoneIsTheSoundCardsSignal) {
  // Half a second of silence, then a steady level (8-bit unsigned, 48 kHz mono).
  {
    std::ofstream in(microphone_in_path(), std::ios::binary);
    const std::vector<char> silence(24000, static_cast<char>(128));
    const std::vector<char> level(96000, static_cast<char>(200));
    in.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    in.write(level.data(), static_cast<std::streamsize>(level.size()));
  }
  start();
  ASSERT_TRUE(host().has_sound_card()) << host().warnings();
  std::vector<std::uint8_t> seen;
  // The capture runs in real time; wait for the level, with a guard against a hang.
  const std::uint64_t give_up_ns = host().now_ns() + 10'000'000'000ULL;
  while (host().now_ns() < give_up_ns) {
    run_for_ns(5'000'000);
    const std::uint8_t sample = host().microphone_sample(host().now_ns());
    if (seen.empty() || seen.back() != sample) seen.push_back(sample);
    if (sample == 200) break;
  }
  EXPECT_EQ(seen, (std::vector<std::uint8_t>{128, 200}));
}

TEST_F(SdlHostTest, NoMicrophoneMeansNoSoundCard) {
  pc::SdlHostConfig config;
  config.microphone = false;
  start(config);
  EXPECT_FALSE(host().has_sound_card());
  EXPECT_EQ(host().microphone_sample(host().now_ns()), 128);
}

}  // namespace
}  // namespace fistlab_test
