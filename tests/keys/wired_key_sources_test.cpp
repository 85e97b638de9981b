// The serial and MIDI hand keys, each through a stand-in for the operating system's
// side (the real source code up to the system call), and a port opened by its path.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/keys/hand_key_timeline.h"
#include "hosts/keys/midi_key_source.h"
#include "hosts/keys/monotonic_clock.h"
#include "hosts/keys/serial_key_source.h"
#include "tests/support/fake_key_inputs.h"
#include "tests/support/pseudo_terminal.h"

namespace fistlab_test {
namespace {

using pc::KeyState;

// A source's thread runs when the machine lets it: a wait ends as soon as the thing
// waited for has happened, and gives up only against a hang.
template <typename Happened>
bool eventually(Happened happened) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < give_up) {
    if (happened()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

// Whether the timeline comes to show the key in the state asked for.
bool settles(pc::HandKeyTimeline& timeline, const pc::MonotonicClock& clock, bool down) {
  return eventually([&] { return timeline.down_at(clock.now_ns()) == down; });
}

// Whether the source reads the lines twice more, so that a read begins after now.
bool read_again(const FakeSerialLines::Shared& lines) {
  const int reads = lines.reads;
  return eventually([&] { return lines.reads >= reads + 2; });
}

TEST(SerialKeySource, RaisesItsOutputsAndFollowsTheChosenInputWhereTheChangeIsSeen) {
  pc::MonotonicClock clock;
  pc::HandKeyTimeline timeline;
  FakeSerialLines::Shared lines;
  pc::UserNotices notices;
  pc::SerialKeySource source(timeline, clock, std::make_unique<FakeSerialLines>(lines), pc::SerialInput::Cts,
                             "serial /dev/fake", notices);
  EXPECT_TRUE(lines.raised);

  lines.dsr = true;  // not the chosen line
  ASSERT_TRUE(read_again(lines));
  EXPECT_FALSE(timeline.down_at(clock.now_ns()));

  for (const bool down : {true, false, true}) {
    const std::uint64_t set_ns = clock.now_ns();
    lines.cts = down;
    ASSERT_TRUE(settles(timeline, clock, down));
    const std::uint64_t seen_ns = clock.now_ns();
    // Stamped after the change and before the test saw it: the state just before the
    // change is the old one.
    EXPECT_EQ(timeline.down_at(set_ns), !down);
    EXPECT_EQ(timeline.down_at(seen_ns), down);
  }

  // A port that stops answering lets the key go, and is closed: read no more. It is
  // said once, through the host's notices, not from the thread to the terminal.
  lines.unplugged = true;
  ASSERT_TRUE(settles(timeline, clock, false));
  ASSERT_TRUE(eventually([&] { return lines.closed.load(); }));
  const std::vector<pc::UserNotice> said = notices.take();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(said[0].line.starts_with("the serial /dev/fake key stopped: ")) << said[0].line;
}

// A device the system does not list as a serial port is opened by its path; one
// without modem lines (a pseudo-terminal) is named as such, a missing one with the
// path's own reason.
TEST(SerialLines, APortOutsideTheListIsOpenedByItsPath) {
  const test_support::PseudoTerminal pty;
  const std::string& terminal = pty.path();
  for (const auto& [device, said] :
       {std::pair{terminal, terminal + ": the port has no modem lines (CTS, DSR, DCD) for a key"},
        std::pair{std::string("/nonexistent/port"),
                  std::string("/nonexistent/port: cannot open the port (No such file or directory)")}}) {
    try {
      pc::open_serial_lines(device);
      ADD_FAILURE() << device << " opened";
    } catch (const pc::SerialLinesError& failure) {
      EXPECT_EQ(std::string(failure.what()), said);
    }
  }
}

TEST(SerialKeySource, ReadsDsrOrDcdWhenChosen) {
  pc::MonotonicClock clock;
  pc::HandKeyTimeline timeline;
  FakeSerialLines::Shared lines;
  pc::UserNotices notices;
  pc::SerialKeySource source(timeline, clock, std::make_unique<FakeSerialLines>(lines), pc::SerialInput::Dsr,
                             "serial /dev/fake", notices);
  lines.cts = true;
  ASSERT_TRUE(read_again(lines));
  EXPECT_FALSE(timeline.down_at(clock.now_ns()));
  lines.dsr = true;
  EXPECT_TRUE(settles(timeline, clock, true));
}

TEST(MidiKeySource, AnyNoteOnClosesAndTheLastNoteOffOpens) {
  pc::MonotonicClock clock;
  pc::HandKeyTimeline timeline;
  pc::MidiInput::Receiver send;
  pc::MidiKeySource source(timeline, clock, std::make_unique<FakeMidiInput>(send));
  ASSERT_TRUE(send);
  struct Step {
    std::vector<unsigned char> message;
    bool down;
  };
  for (const Step& step : {
           Step{{0xB0, 7, 100}, false},  // a control change
           Step{{0x90, 60, 64}, true},   // note-on, channel 1
           Step{{0x91, 62, 64}, true},   // a second note, channel 2: a paddle's other side
           Step{{0x80, 60, 0}, true},    // the first let go: the second still holds it
           Step{{0x90, 62, 64}, true},   // the same note on channel 1 is another note
           Step{{0x91, 62, 0}, true},    // note-on of velocity 0 is a note-off
           Step{{0x80, 62, 0}, false},   // and the last one opens it
           Step{{0x90, 60}, false},      // a message cut short is ignored
       }) {
    send(step.message);
    EXPECT_EQ(timeline.down_at(clock.now_ns()), step.down) << int(step.message[0]) << " " << int(step.message[1]);
  }
}

}  // namespace
}  // namespace fistlab_test
