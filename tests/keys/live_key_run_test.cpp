// The headless machine keyed from the real world: a serial key and a MIDI key (through
// stand-ins for the operating system's side, keyed by a thread of the test's own as a
// person would key) reach a recorder at their own times, and such a run keeps to the
// host's clock. Real time: the keying is short and the tolerances loose.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/console.h"
#include "hosts/keys/wired_key_sources.h"
#include "programs/headless_machine.h"
#include "tests/support/fake_key_inputs.h"
#include "tests/support/recording_numbers.h"
#include "tests/support/scratch_directory.h"

namespace fistlab_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One tick of the recorders' clock, in the whole milliseconds a recording keeps; a
// value may be off by a tick at each end, and by the 1 ms poll of a serial line.
constexpr int tolerance_ms = 2 * 2 + 2;

// Marks (above 0) and spaces (below) in milliseconds: A I at 20 WPM.
const std::vector<int> keying_ms = {60, -60, 180, -180, 60, -60, 60};

// Keys the pattern from a thread of its own, once the source is open, and keeps the
// lengths it really keyed: the thread may wake late.
class Keyer {
 public:
  using Set = std::function<void(bool down)>;

  void start(Set set) {
    thread_ = std::jthread([this, set = std::move(set)] {
      auto at = Clock::now() + std::chrono::milliseconds(500);  // the recorder is waiting by then
      std::this_thread::sleep_until(at);
      for (const int ms : keying_ms) {
        set(ms > 0);
        changes_.push_back(Clock::now());
        at += std::chrono::milliseconds(std::abs(ms));
        std::this_thread::sleep_until(at);
      }
      set(false);
      changes_.push_back(Clock::now());
    });
  }
  // Whether it keyed everything: by the end of the run it should have.
  bool done() const { return changes_.size() == keying_ms.size() + 1; }
  // The lengths keyed, signed as in the pattern, once the run is over.
  std::vector<int> keyed() {
    if (thread_.joinable()) thread_.join();
    std::vector<int> lengths;
    for (std::size_t i = 0; i + 1 < changes_.size(); ++i) {
      const double ms = std::chrono::duration<double, std::milli>(changes_[i + 1] - changes_[i]).count();
      lengths.push_back(static_cast<int>(std::lround(keying_ms[i] > 0 ? ms : -ms)));
    }
    return lengths;
  }

 private:
  std::vector<Clock::time_point> changes_;
  std::jthread thread_;
};

// A MIDI port that starts the keyer once the key source listens.
class KeyedMidiInput final : public pc::MidiInput {
 public:
  explicit KeyedMidiInput(Keyer& keyer) : keyer_(keyer) {}
  void start(Receiver receiver) override {
    keyer_.start([receiver = std::move(receiver)](bool down) {
      constexpr unsigned char note_on = 0x90, note_off = 0x80, note = 60, velocity = 64, none = 0;
      const std::vector<unsigned char> message = {down ? note_on : note_off, note, down ? velocity : none};
      receiver(message);
    });
  }

 private:
  Keyer& keyer_;
};

struct KeyCase {
  std::string name;
  // Makes the options key from the source, keyed by `keyer`.
  std::function<void(programs::MachineOptions& options, Keyer& keyer, FakeSerialLines::Shared& lines)> choose;
};

void choose_serial(programs::MachineOptions& options, Keyer& keyer, FakeSerialLines::Shared& lines) {
  options.live_keys.serial = {{.device = "/dev/fake", .input = pc::SerialInput::Dsr}};
  options.key_port_openers.serial = [&](const std::string&) {
    keyer.start([&lines](bool down) { lines.dsr = down; });
    return std::make_unique<FakeSerialLines>(lines);
  };
}

void choose_midi(programs::MachineOptions& options, Keyer& keyer, FakeSerialLines::Shared&) {
  options.live_keys.midi = {""};
  options.key_port_openers.midi = [&](const std::string&) { return std::make_unique<KeyedMidiInput>(keyer); };
}

void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.name; }

class LiveKeyRun : public ::testing::TestWithParam<KeyCase> {};

// The stored values of a recording: without the count, the speeds, the closing space
// and the final 0.
std::vector<int> recorded_values(const fs::path& file) {
  const std::vector<double> numbers = test_support::recording_numbers(file);
  if (numbers.size() < 5) return {};
  return {numbers.begin() + 3, numbers.end() - 2};
}

TEST_P(LiveKeyRun, QuenlowRecordsTheKeyAtItsOwnTimes) {
  test_support::ScratchDirectory scratch;
  for (const char* name : {"IM-UNITS.DTA", "IM-SEND.TXT"}) scratch.copy_in(fs::path(FISTLAB_KIT_DIR) / name);
  programs::MachineOptions options;
  options.directory = scratch.path();
  options.replies = {"20", "N", "Y", ""};
  options.events = {{.at_ns = 2'000'000'000, .kind = pc::ScriptEvent::Kind::Press, .key = pc::key_esc}};
  options.capture_screens = false;
  Keyer keyer;
  FakeSerialLines::Shared lines;
  GetParam().choose(options, keyer, lines);

  const programs::MachineResult result = programs::run_headless("quenlow", options);
  const std::vector<int> keyed = keyer.keyed();
  ASSERT_TRUE(keyer.done()) << "the run ended before the keying";
  EXPECT_EQ(result.stop_cause, pc::StopCause::None);
  const std::vector<int> recorded = recorded_values(scratch.path() / "IM-REC.DAT");
  ASSERT_EQ(recorded.size(), keyed.size()) << result.transcript;
  for (std::size_t i = 0; i < recorded.size(); ++i)
    EXPECT_NEAR(recorded[i], keyed[i], tolerance_ms) << "value " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Sources, LiveKeyRun,
                         ::testing::Values(KeyCase{"Serial", choose_serial}, KeyCase{"Midi", choose_midi}),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

// Waits on the clock for ever.
void sleeper(console::Console& console) {
  for (;;) console.wait_seconds(1);
}

// The time limit is the host's seconds, and what the key said from its thread (a port
// pulled out) is told with the rest.
TEST(LiveKeyRunEnd, TheTimeLimitIsRealTimeAndAStoppedKeyIsTold) {
  FakeSerialLines::Shared lines;
  std::jthread unplugger;
  programs::MachineOptions options;
  options.capture_screens = false;
  options.max_seconds = 0.3;
  options.live_keys.serial = {{.device = "/dev/fake"}};
  options.key_port_openers.serial = [&](const std::string&) {
    // Pulled out once its thread has read the lines.
    unplugger = std::jthread([&lines] {
      while (lines.reads < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      lines.unplugged = true;
    });
    return std::make_unique<FakeSerialLines>(lines);
  };
  const auto started = Clock::now();
  const programs::MachineResult result = programs::run_headless(sleeper, options);
  EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(300));
  EXPECT_EQ(result.stop_cause, pc::StopCause::TimeLimit);
  EXPECT_GE(result.virtual_seconds, 0.3);
  ASSERT_EQ(result.told_user.size(), 1u);
  EXPECT_TRUE(result.told_user[0].starts_with("the serial /dev/fake key stopped: ")) << result.told_user[0];
}

// A run asked to be keyed from a port is not started without it; every port that
// failed is named.
TEST(LiveKeyRunEnd, APortThatCannotBeOpenedStopsTheRunBeforeItStarts) {
  programs::MachineOptions options;
  options.live_keys = {.serial = {{.device = "/dev/gone"}}, .midi = {"keyer"}};
  options.key_port_openers.serial = [](const std::string& device) -> std::unique_ptr<pc::SerialLines> {
    throw pc::SerialLinesError(device + ": cannot open the port (No such file or directory)");
  };
  options.key_port_openers.midi = [](const std::string&) -> std::unique_ptr<pc::MidiInput> {
    throw pc::MidiInputError("the MIDI system cannot be reached (no sequencer)");
  };
  try {
    programs::run_headless(sleeper, options);
    ADD_FAILURE() << "the run started";
  } catch (const pc::KeySourceError& error) {
    EXPECT_EQ(error.failures,
              (std::vector<std::string>{"no serial key: /dev/gone: cannot open the port (No such file or directory)",
                                        "no MIDI key \"keyer\": the MIDI system cannot be reached (no sequencer)"}));
  }
}

}  // namespace
}  // namespace fistlab_test
