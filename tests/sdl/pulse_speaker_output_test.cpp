// The low latency's own PulseAudio stream against a real server: a private PulseAudio
// with a null sink, its monitor recorded, where the machine is (skipped without one).
#include "hosts/sdl/pulse_speaker_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_directory.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr int rate_hz = 48000;
constexpr pc::SpeakerState tone{true, 1536};
constexpr pc::SpeakerState quiet{false, 1536};

bool on_path(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A program run for the test with the environment's `settings` added, its output to a
// file; ended with the test.
class Child {
 public:
  Child(std::vector<std::string> args, const std::filesystem::path& out, std::vector<std::string> settings = {}) {
    for (char** setting = environ; *setting != nullptr; ++setting) settings.emplace_back(*setting);
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Child() {
    if (pid_ == 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  pid_t pid_ = 0;
};

std::vector<std::int16_t> samples_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

struct Heard {
  std::vector<double> lengths_ms;
  int gaps = 0;
};

// The tones on the monitor: runs of sound, a silence under 15 ms inside one a gap.
Heard tones_in(const std::vector<std::int16_t>& samples) {
  Heard heard;
  constexpr std::size_t wave = 64;  // two half periods of the tone
  constexpr std::size_t longest_gap = rate_hz * 15 / 1000;
  std::size_t start = 0;
  std::size_t last = 0;
  bool in_tone = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) < 1000) continue;
    if (!in_tone) {
      start = i;
      in_tone = true;
    } else if (i - last > wave) {
      if (i - last < longest_gap) {
        ++heard.gaps;
      } else {
        heard.lengths_ms.push_back(static_cast<double>(last + 1 - start) * 1000.0 / rate_hz);
        start = i;
      }
    }
    last = i;
  }
  if (in_tone) heard.lengths_ms.push_back(static_cast<double>(last + 1 - start) * 1000.0 / rate_hz);
  return heard;
}

TEST(PulseSpeakerOutputTest, RefusesWithAReasonWhereNoServerAnswers) {
  const test_support::ScratchDirectory folder;
  ::setenv("PULSE_SERVER", ("unix:" + (folder.path() / "none").string()).c_str(), 1);
  const pc::MonotonicClock clock;
  const pc::PulseSpeakerOutput output(clock, {});
  ::unsetenv("PULSE_SERVER");
  EXPECT_FALSE(output.is_open());
  EXPECT_FALSE(output.error().empty());
}

TEST(PulseSpeakerOutputTest, TonesComeOutWholeAndAtTheirLengths) {
  if (!on_path("pulseaudio") || !on_path("parec")) GTEST_SKIP() << "no PulseAudio server here";
  const test_support::ScratchDirectory folder;
  const std::string socket = (folder.path() / "native").string();
  folder.write("bench.pa",
               "load-module module-null-sink sink_name=bench rate=48000 channels=1\n"
               "load-module module-native-protocol-unix socket=" +
                   socket + " auth-anonymous=1\nset-default-sink bench\n");
  const Child server({"pulseaudio", "--daemonize=no", "-n", "-F", (folder.path() / "bench.pa").string(),
                      "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr"},
                     folder.path() / "server.log",
                     {"PULSE_RUNTIME_PATH=" + folder.path().string(), "HOME=" + folder.path().string()});
  for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(std::filesystem::exists(socket)) << "the server did not start";
  ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
  std::vector<double> sounded_ms;
  {
    const Child monitor({"parec", "-d", "bench.monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=1",
                         "--latency-msec=20"},
                        folder.path() / "monitor.raw");
    const pc::MonotonicClock clock;
    pc::PulseSpeakerOutput output(clock, {});
    ASSERT_TRUE(output.is_open()) << output.error();
    // The recorder takes a moment to begin.
    const std::filesystem::path recorded = folder.path() / "monitor.raw";
    for (int i = 0; i < 100 && std::filesystem::file_size(recorded) == 0; ++i) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(300ms);
    // Dots and dashes of 30 and 90 ms, each change reported a little after its time,
    // as the program's thread does.
    std::uint64_t on_ns = 0;
    for (int i = 0; i < 16; ++i) {
      const auto length = i % 3 == 0 ? 90ms : 30ms;
      on_ns = clock.now_ns() - 1'000'000;
      output.speaker_changed(on_ns, tone);
      std::this_thread::sleep_for(length);
      const std::uint64_t off_ns = clock.now_ns() - 1'000'000;
      output.speaker_changed(off_ns, quiet);
      sounded_ms.push_back(static_cast<double>(off_ns - on_ns) / 1e6);
      std::this_thread::sleep_for(40ms);
    }
    std::this_thread::sleep_for(300ms);
  }
  ::unsetenv("PULSE_SERVER");
  const Heard heard = tones_in(samples_of(folder.path() / "monitor.raw"));
  EXPECT_EQ(heard.gaps, 0);
  ASSERT_EQ(heard.lengths_ms.size(), sounded_ms.size());
  // Within one tick of the PC's timer, as every tone is; here they come out within a
  // fraction of a millisecond unless the machine holds this thread up.
  constexpr double tick_ms = 2386 * 1000.0 / 1193180;
  for (std::size_t i = 0; i < sounded_ms.size(); ++i) {
    EXPECT_NEAR(heard.lengths_ms[i], sounded_ms[i], tick_ms) << "tone " << i;
  }
}

}  // namespace
