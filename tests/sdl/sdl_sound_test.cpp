#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "tests/sdl/sdl_fixture.h"

namespace fistlab_test {
namespace {

constexpr std::uint32_t tone_divisor = 1536;  // about 776.8 Hz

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
// The test's thread may be held up at any moment, so nothing is measured against
// the wall clock: each tick must read the key as it was at the tick's time, the
// speaker must switch at the ticks that found it changed, and the file must hold
// tone exactly between those switches.
TEST_F(SdlHostTest, SidetoneFileHoldsToneWhereTheKeyWasDown) {
  pc::SdlHostConfig config;
  config.speaker.switch_log = pc::SoundSwitchLog::Kept;
  start(config);
  ASSERT_NE(host().speaker_output(), nullptr) << host().warnings();
  VirtualJoystick joystick;
  host().pump_events();
  speed_up_timer();
  machine().port_out(pc::port::pit_mode, 0xB6);
  machine().port_out(pc::port::pit_channel_2, tone_divisor & 0xFF);
  machine().port_out(pc::port::pit_channel_2, tone_divisor >> 8);
  const std::uint8_t speaker_off = machine().port_in(pc::port::speaker_gate);
  struct Tick {
    std::uint64_t at_ns = 0;
    bool down = false;
  };
  std::vector<Tick> ticks;
  machine().set_timer_tick_handler([&] {
    const bool down = game_port_key_down(machine());
    ticks.push_back({machine().now_ns(), down});
    machine().port_out(pc::port::speaker_gate, down ? speaker_off | 3 : speaker_off);
  });

  // Dots, dashes and spaces of a fast fist, in ms, key down first.
  const std::vector<int> keying_ms{30, 30, 90, 30, 30, 90, 90, 210, 6, 40, 30};
  struct Change {
    std::uint64_t set_ns = 0;   // before the button changed
    std::uint64_t seen_ns = 0;  // after the host took the event
    bool down = false;
  };
  std::vector<Change> changes;
  const auto change_key = [&](bool down) {
    const std::uint64_t set_ns = host().host_ns();
    joystick.set_button(0, down);
    host().pump_events();
    changes.push_back({set_ns, host().host_ns(), down});
  };
  run_for_ns(50'000'000);
  for (std::size_t i = 0; i < keying_ms.size(); ++i) {
    change_key(i % 2 == 0);
    run_for_ns(static_cast<std::uint64_t>(keying_ms[i]) * 1'000'000);
  }
  change_key(false);
  run_for_ns(60'000'000);
  machine().set_timer_tick_handler({});

  // Each tick reads the key as it was at the tick's time, however late it ran.
  std::vector<std::uint64_t> gate_changes_ns;
  bool gate_open = false;
  for (const Tick& tick : ticks) {
    bool was_down = false;
    for (const Change& change : changes) {
      if (tick.at_ns < change.set_ns) break;
      // While the host was taking the event, either state is right.
      was_down = tick.at_ns >= change.seen_ns ? change.down : tick.down;
    }
    EXPECT_EQ(tick.down, was_down) << "tick at " << tick.at_ns << " ns";
    if (tick.down != gate_open) gate_changes_ns.push_back(tick.at_ns);
    gate_open = tick.down;
  }
  ASSERT_EQ(gate_changes_ns.size() % 2, 0u);
  // The sound output renders what the program reported, in its own time; wait for
  // the last switch, with a guard against a hang.
  const pc::SpeakerOutput& speaker = *host().speaker_output();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (speaker.switches().size() < gate_changes_ns.size() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::vector<std::uint64_t> switches_ns;
  for (const pc::SoundSwitch& change : speaker.switches()) switches_ns.push_back(change.at_ns);
  // The speaker switches at the ticks that read a change.
  ASSERT_EQ(switches_ns, gate_changes_ns);
  const int rate = speaker.sample_rate_hz();
  ASSERT_EQ(speaker.resyncs(), 0);
  machine_.reset();
  host_.reset();  // closes the sound file

  // The file holds tone from each switch on to the next switch off, to the sample;
  // its time is anchored at the first tone.
  const std::vector<std::int16_t> samples = read_samples(sound_out_path());
  const auto half_period = static_cast<std::size_t>(std::ceil(rate * tone_divisor / 2.0 / pc::pit_input_hz));
  const std::vector<Segment> segments = tone_segments(samples, half_period);
  ASSERT_EQ(segments.size(), switches_ns.size() / 2);
  const double ns_per_sample = 1e9 / rate;
  const auto file_ns = [&](std::size_t index) {
    return static_cast<double>(index - segments[0].first) * ns_per_sample;
  };
  const auto switch_ns = [&](std::size_t index) { return static_cast<double>(switches_ns[index] - switches_ns[0]); };
  for (std::size_t k = 0; k < segments.size(); ++k) {
    EXPECT_NEAR(file_ns(segments[k].first), switch_ns(2 * k), 2 * ns_per_sample) << "start of mark " << k;
    EXPECT_NEAR(file_ns(segments[k].end), switch_ns(2 * k + 1), 2 * ns_per_sample) << "end of mark " << k;
    if (switch_ns(2 * k + 1) - switch_ns(2 * k) >= 20e6) {
      EXPECT_NEAR(tone_hz(samples, segments[k], rate), pc::pit_input_hz / double{tone_divisor}, 2.0) << "mark " << k;
    }
  }
}

// The capture reads a pipe the test writes, so the signal changes when the test has
// seen the one before, however the threads are scheduled.
class MicrophonePipe {
 public:
  explicit MicrophonePipe(const std::string& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    // Open for both ends, so neither this open nor the capture's blocks.
    fd_ = ::open(path.c_str(), O_RDWR);
    EXPECT_GE(fd_, 0) << std::strerror(errno);
  }
  // Closing is the end of the signal, which lets a capture waiting for more go.
  ~MicrophonePipe() { ::close(fd_); }
  MicrophonePipe(const MicrophonePipe&) = delete;
  MicrophonePipe& operator=(const MicrophonePipe&) = delete;

  void write(std::uint8_t level, std::size_t samples) {
    const std::vector<std::uint8_t> block(samples, level);
    for (std::size_t done = 0; done < block.size();) {
      const ::ssize_t written = ::write(fd_, block.data() + done, block.size() - done);
      ASSERT_GT(written, 0) << std::strerror(errno);
      done += static_cast<std::size_t>(written);
    }
  }

 private:
  int fd_ = -1;
};

// A tenth of a second of one level, then of another (8-bit unsigned, 48 kHz mono):
// the sound card reads the first, then the second, and nothing else once the first
// arrived.
TEST_F(SdlHostTest, MicrophoneIsTheSoundCardsSignal) {
  MicrophonePipe microphone(microphone_in_path());
  microphone.write(100, 4800);
  start();
  ASSERT_TRUE(host().has_sound_card()) << host().warnings();
  std::vector<std::uint8_t> seen;
  const auto read_until = [&](std::uint8_t level) {
    // The capture runs in real time; the guard is against a hang only.
    const std::uint64_t give_up_ns = host().now_ns() + 30'000'000'000ULL;
    while (host().now_ns() < give_up_ns) {
      run_for_ns(5'000'000);
      const std::uint8_t sample = host().microphone_sample(host().now_ns());
      if (seen.empty() || seen.back() != sample) seen.push_back(sample);
      if (sample == level) return;
    }
  };
  read_until(100);
  microphone.write(200, 4800);
  read_until(200);
  // Silence (128) until the first block arrived, if a read came that early.
  if (!seen.empty() && seen.front() == 128) seen.erase(seen.begin());
  EXPECT_EQ(seen, (std::vector<std::uint8_t>{100, 200}));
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
