// The recorders end to end on the headless machine: scripted replies and hand-key
// events in, screen, transcript, speaker, clock and saved file out.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/headless/script_event.h"
#include "morse/recording.h"
#include "programs/program_entries.h"
#include "tests/recorder/recorder_rig.h"
#include "tests/support/expected_file.h"

namespace recorder {
namespace {

using console::RunOutcome;
using test_support::lines_from;
using test_support::matches_file;
using testing::Keying;
using testing::RecorderRig;

constexpr std::uint64_t msNs = 1'000'000;

// International at dot = 30 ticks (60 ms, 20 WPM): elements of 1 and 3 units, spaces of 1, 3 and 7.
void keyWords(Keying& keying, const std::vector<std::vector<std::string>>& words, std::vector<int>& expected) {
  for (std::size_t w = 0; w < words.size(); ++w) {
    for (std::size_t l = 0; l < words[w].size(); ++l) {
      // Gaps are in ticks of about 2 ms: 90 is a letter space of 180 ms, 210 a word space of 420
      // ms. The very first letter has no gap, and nothing is expected for it, because the first
      // closure stores no space.
      const int gap = l > 0 ? 90 : w > 0 ? 210 : 0;
      if (gap > 0) expected.push_back(-2 * gap);
      keying.space(gap);
      const std::string& letter = words[w][l];
      for (std::size_t e = 0; e < letter.size(); ++e) {
        // Element spaces stand only between the elements of a letter; the gap before its first
        // element was added above.
        if (e > 0) {
          keying.space(30);
          expected.push_back(-60);
        }
        const int ticks = letter[e] == '.' ? 30 : 90;
        keying.mark(ticks);
        // With the kit's correction a mark of k ticks is stored as 2 k ms, so a dot gives 60 and a
        // dash 180.
        expected.push_back(2 * ticks);
      }
    }
  }
}

// The stored values start at index 1, and count is one more than their number: a count of 3 yields
// the values at indices 1 and 2.
std::vector<int> loadedValues(console::Console& console, const char* name) {
  const morse::Recording recording = morse::loadRecording(console, name);
  return {recording.durations.begin() + 1, recording.durations.begin() + recording.count};
}

TEST(RecorderFlowTest, QuenlowRecordsTextKeyedAtAKnownSpeed) {
  Keying keying;
  std::vector<int> expected;
  const std::vector<std::string> paris = {".--.", ".-", ".-.", "..", "..."};
  keyWords(keying, std::vector<std::vector<std::string>>(6, paris), expected);
  keying.esc();
  RecorderRig rig({"20", "N", "Y", ""}, keying.events);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);

  const std::vector<std::string> display = {
      "TIME ELAPSED:  0:18 MIN:SEC",
      "FILE SIZE:  1.7 % FULL",
      "DOT SPEED:  8.3 PER SEC",
      "CHARACTER SPEED: 20.0 WPM",
      "DOT: 20.0 WPM,  WEIGHTING: 1.000",
      "DASH: 20.0 WPM, AVG RATIO:  3.0, LAST RATIO:  3.0",
      "ELEMENT SPACE: 20.0 WPM, AVG RATIO:  1.0, LAST RATIO:  1.0",
      "LETTER SPACE: 20.0 WPM, AVG RATIO:  3.0, LAST RATIO:  3.0",
      "WORD SPACE: 20.0 WPM, AVG RATIO:  7.0, LAST RATIO:  7.0",
      "WORD SPEED (PARIS): 20.0 WPM",
      "SPACE: | ELE |     |     |",
      "SEND THE FOLLOWING TEXT:",
  };
  for (int row = 1; row <= 12; ++row) EXPECT_EQ(rig.rowAtReply(1, row), display[row - 1]) << row;
  EXPECT_EQ(rig.rowAtReply(1, 23), "PLAYBACK MORSE CODE (Y/N) [ N ] ?");

  const std::vector<std::string> labels = rig.spaceLines(26);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "SPACE: | ELE |     |     |"), 54);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "SPACE: |     | LTR |     |"), 24);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "SPACE: |     |     | WRD |"), 5);

  expected.push_back(-360);  // twice the mean letter space closes the recording
  EXPECT_EQ(loadedValues(rig.console, "IM-REC.DAT"), expected);
  const std::string file = rig.disk.read("IM-REC.DAT");
  EXPECT_EQ(file.substr(0, 20), " 169 \r\n 20.0, 20.0\r\n");
}

struct ShortRecordingCase {
  const char* name;
  std::vector<std::vector<std::string>> words;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const ShortRecordingCase& value, std::ostream* out) { *out << value.name; }

class ShortRecordingTest : public ::testing::TestWithParam<ShortRecordingCase> {};

// Fewer than five word spaces: the word speed is saved from the spaces measured, not
// from empty history slots counted as 0 (which saved 28.7 WPM for "CQ DE" keyed at
// 20), and the screen still shows no word speed.
TEST_P(ShortRecordingTest, SavesTheWordSpeedItWasKeyedAt) {
  Keying keying;
  std::vector<int> expected;
  keyWords(keying, GetParam().words, expected);
  keying.esc();
  RecorderRig rig({"20", "N", "Y", ""}, keying.events);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  const std::string file = rig.disk.read("IM-REC.DAT");
  EXPECT_EQ(file.substr(file.find("\r\n") + 2, 13), " 20.0, 20.0\r\n");
  EXPECT_EQ(rig.host.captures().at(1).text.find("WORD SPEED"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Quenlow, ShortRecordingTest,
    ::testing::Values(ShortRecordingCase{"CqDe", {{"-.-.", "--.-"}, {"-..", "."}}},
                      ShortRecordingCase{"CqCqDe", {{"-.-.", "--.-"}, {"-.-.", "--.-"}, {"-..", "."}}},
                      ShortRecordingCase{"ParisParis",
                                         {{".--.", ".-", ".-.", "..", "..."}, {".--.", ".-", ".-.", "..", "..."}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RecorderFlowTest, OstbrookShowsTheFirstGroupOnceDotsDashesAndSpacesAreFull) {
  Keying keying;
  for (int i = 0; i < 10; ++i) keying.space(i > 0 ? 30 : 0).mark(i < 5 ? 30 : 90);
  keying.esc();
  RecorderRig rig({"20", "T", "N", "N"}, keying.events);
  // A standard word of 50 units, so that the element at 1 WPM is 1200 ms.
  rig.disk.write("AM-UNITS.DTA", "1, 3, 6, 9, 1, 2, 3, 15, 2\r\n");
  EXPECT_EQ(rig.run(programs::ostbrook_main), RunOutcome::Ended);
  const std::vector<std::string> display = {
      "DOT SPEED:  8.3 PER SEC",
      "CHARACTER SPEED: 20.0 WPM",
      "DOT: 20.0 WPM,  AVG RATIO:  1.00",
      "DASH: 20.0 WPM, AVG RATIO:  3.0",
      "ELEMENT SPACE: 20.0 WPM, AVG RATIO:  1.00",
      "",
      "",
      "",
      "",
      "SPACE: | ELE |     |     |     |",
      "SEND THE FOLLOWING TEXT:",
  };
  for (int row = 3; row <= 13; ++row) EXPECT_EQ(rig.rowAtReply(2, row), display[row - 3]) << row;
  EXPECT_EQ(rig.rowAtReply(1, 10), "USE TONE OR CLICK (T/C) [ C ] ?");
}

// The whole dialogue, question by question, with its banner and blank lines; the
// time elapsed rounds up to 60 seconds, and the typed file name is used as it is.
TEST(RecorderFlowTest, OstbrookDialogueFromBannerToSave) {
  Keying keying;
  keying.mark(30).esc(59640);  // Esc 59.7 s after the first closure
  RecorderRig rig({"20", "T", "Y", "", "", "TEST.TXT"}, keying.events);
  EXPECT_EQ(rig.run(programs::ostbrook_main), RunOutcome::Ended);
  const std::string& transcript = rig.host.transcript();
  EXPECT_EQ(transcript.substr(0, transcript.find("SEND THE FOLLOWING TEXT:")),
            "\f OSTBROOK v1.1, 11 February 2004\n"
            " AMERICAN MORSE RECORDER\n"
            " HAND KEY ON THE GAME PORT, SIDETONE ON THE PC SPEAKER\n"
            "\n"
            "PRESS ESC TO END RECORDING\n"
            "CHECK PC CLOCK TIME AFTER USING PROGRAM\n"
            "\n"
            "ENTER CHARACTER WPM +-50% [ 12 ] ? 20\n"
            "\n"
            "USE TONE OR CLICK (T/C) [ C ] ? T\n"
            "\f");
  EXPECT_EQ(rig.rowAtReply(2, 1), "TIME ELAPSED:  0:60 MIN:SEC");
  EXPECT_EQ(rig.rowAtReply(2, 2), "FILE SIZE:  0.0 % FULL");
  EXPECT_EQ(rig.rowAtReply(2, 13), "SEND THE FOLLOWING TEXT:");
  EXPECT_EQ(rig.rowAtReply(2, 23), "PLAYBACK MORSE CODE (Y/N) [ N ] ?");
  EXPECT_TRUE(matches_file(lines_from(transcript, "PLAYBACK MORSE CODE (Y/N) [ N ] ? Y"),
                           "expected/recorder/ostbrook-playback-and-save.txt"));
  EXPECT_EQ(rig.disk.read("TEST.TXT"), " 3 \r\n  0.0,  0.0\r\n   60,    0,    0\r\n");
  EXPECT_EQ(rig.console.time_text(), "12:00:59");  // 12:00:00 and the 59.7 s shown
}

TEST(RecorderFlowTest, SpaceLabelsShowShortNormalAndLongPlacement) {
  Keying keying;
  keying.mark(30);
  for (const int space : {70, 90, 120, 150, 210, 30}) keying.space(space).mark(30);
  keying.esc();
  RecorderRig rig({"20", "N", "N"}, keying.events);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  // u = 60 ms: letter spaces of 144 ms or less are short, above 225 ms long; word
  // spaces below 336 ms are short.
  EXPECT_EQ(rig.spaceLines(26), (std::vector<std::string>{
                                    "SPACE: |     |LTR  |     |",
                                    "SPACE: |     | LTR |     |",
                                    "SPACE: |     |  LTR|     |",
                                    "SPACE: |     |     |WRD  |",
                                    "SPACE: |     |     | WRD |",
                                    "SPACE: | ELE |     |     |",
                                }));
}

TEST(RecorderFlowTest, OneOpenTickInsideAClosureIsBridgedTwoEndTheMark) {
  Keying keying;
  keying.mark(20).space(1).mark(20).space(2).mark(5).esc();
  RecorderRig rig({"20", "N", "Y", ""}, keying.events);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  EXPECT_EQ(loadedValues(rig.console, "IM-REC.DAT"), (std::vector<int>{82, -4, 10, 0}));
}

// The machine held up by a frame being drawn: the first clock reading after a "SPACE:"
// line takes 24 ms, with the key held down meanwhile, as a busy window did once the
// line was drawn. The ticks of those 24 ms see the key closed; they must not read as
// a release.
class FrameDrawnAfterTheSpaceLine : public pc::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void text_output(std::string_view text) override {
    HeadlessHost::text_output(text);
    if (!drawn_ && transcript().ends_with("SPACE:")) due_ = true;
  }
  void charge(pc::Operation operation, std::uint64_t count) override {
    HeadlessHost::charge(operation, count);
    if (!due_ || operation != pc::Operation::ClockRead) return;
    due_ = false;
    drawn_ = true;
    HeadlessHost::idle_until(now_ns() + 24 * msNs);
  }

 private:
  bool due_ = false;
  bool drawn_ = false;
};

TEST(RecorderFlowTest, AHeldUpClockReadingDoesNotSplitTheMark) {
  Keying keying;
  keying.mark(15).space(45).mark(24).esc();
  testing::BasicRecorderRig<FrameDrawnAfterTheSpaceLine> rig({"20", "N", "Y", ""}, keying.events);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  const std::vector<int> values = loadedValues(rig.console, "IM-REC.DAT");
  ASSERT_GE(values.size(), 3u);
  EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 3), (std::vector<int>{30, -90, 48}));
}

TEST(RecorderFlowTest, EscapeEndsTheRecordingWithItsClosingSpace) {
  struct Case {
    const char* name;
    Keying keying;
    const char* file;
  };
  Keying nothing;
  Keying keyHeld;
  keyHeld.mark(30).space(60).keyDown();
  Keying afterMark;
  afterMark.mark(30);
  const Case cases[] = {
      {"before any key", nothing, " 1 \r\n  0.0,  0.0\r\n    0\r\n"},
      // The mark held at Esc is lost; the space before it becomes the closing space.
      {"with the key down", keyHeld, " 3 \r\n  0.0,  0.0\r\n   60,    0,    0\r\n"},
      {"after a mark", afterMark, " 3 \r\n  0.0,  0.0\r\n   60,    0,    0\r\n"},
  };
  for (Case c : cases) {
    c.keying.esc(300);
    // A speed of 0 is asked again.
    RecorderRig rig({"0", "20", "N", "Y", ""}, c.keying.events);
    EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended) << c.name;
    EXPECT_EQ(rig.disk.read("IM-REC.DAT"), c.file) << c.name;
    EXPECT_NE(
        rig.host.transcript().find("*** THE SPEED MUST BE MORE THAN 0 ***\nENTER CHARACTER WPM +-50% [ 12 ] ? 20"),
        std::string::npos);
  }
}

TEST(RecorderFlowTest, AFullStoreEndsTheRecordingWithItsClosingSpace) {
  Keying keying;
  for (int i = 0; i < 5100; ++i) keying.mark(2).space(2);
  keying.esc();
  // Played back until the Esc comes: the full beep leaves the sidetone's pitch alone.
  RecorderRig rig({"20", "Y", "N", "Y", ""}, keying.events);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  EXPECT_NE(rig.host.transcript().find("FILE SIZE:100.0 % FULL\n*** RECORDING FULL *** \n"), std::string::npos);
  const auto& log = rig.host.speaker_log();
  const auto beep =
      std::find_if(log.begin(), log.end(), [](const pc::SpeakerChange& c) { return c.state.divisor == 1492; });
  ASSERT_NE(beep, log.end());
  const auto played = std::find_if(beep, log.end(), [](const pc::SpeakerChange& c) { return c.state.divisor != 1492; });
  ASSERT_NE(played, log.end());
  EXPECT_EQ(played->state.divisor, 1536u);
  const std::vector<int> values = loadedValues(rig.console, "IM-REC.DAT");
  ASSERT_EQ(values.size(), 10000u);
  for (std::size_t i = 0; i + 1 < values.size(); ++i) ASSERT_EQ(values[i], i % 2 == 0 ? 4 : -4) << i;
  EXPECT_EQ(values.back(), 0);  // the closing space; no letter space was ever measured
}

TEST(RecorderFlowTest, AFailedSaveIsReportedAndAskedAgain) {
  Keying keying;
  keying.mark(30).esc();
  {
    RecorderRig rig({"20", "N", "Y", "NOFOLDER\\IM-X.DAT", "Y", "IM-OK.DAT"}, keying.events);
    rig.disk.write("IM-OK.DAT", "an older recording");
    EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
    EXPECT_TRUE(matches_file(lines_from(rig.host.transcript(), "*** SAVING FILE ***"),
                             "expected/recorder/quenlow-save-asked-again.txt"));
    EXPECT_EQ(rig.disk.read("IM-OK.DAT"), " 3 \r\n  0.0,  0.0\r\n   60,    0,    0\r\n");
    EXPECT_FALSE(std::filesystem::exists(rig.disk.path() / "FLSAVE.$$$"));
  }
  // Enter at the question asked again gives up, knowingly.
  RecorderRig givingUp({"20", "N", "Y", "BAD*NAME.DAT", ""}, keying.events);
  EXPECT_EQ(givingUp.run(programs::quenlow_main), RunOutcome::Ended);
  EXPECT_TRUE(matches_file(lines_from(givingUp.host.transcript(), "*** SAVING FILE ***"),
                           "expected/recorder/quenlow-save-given-up.txt"));
  EXPECT_FALSE(std::filesystem::exists(givingUp.disk.path() / "FLSAVE.$$$"));
}

TEST(RecorderFlowTest, ClockIsRepairedPastMidnight) {
  Keying keying;
  keying.mark(30).space(6000).mark(30).esc();
  RecorderRig rig({"20", "N", "N"}, keying.events, 23 * 3600 + 59 * 60 + 50);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  EXPECT_TRUE(matches_file(lines_from(rig.host.transcript(), "SAVE FILE OF MORSE CODE"),
                           "expected/recorder/quenlow-past-midnight.txt"));
  // 23:59:50 and 12.6 s of recording.
  EXPECT_EQ(rig.console.time_text(), "00:00:02");
}

TEST(RecorderFlowTest, AnAbnormalEndPutsTimerSpeakerAndClockBack) {
  Keying keying;
  keying.mark(30).space(30).keyDown().breakKey(100);  // with the tone sounding
  RecorderRig rig({"20"}, keying.events);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Break);
  ASSERT_FALSE(rig.host.speaker_log().empty());
  EXPECT_TRUE(rig.host.speaker_log()[rig.host.speaker_log().size() - 2].state.sounding);
  EXPECT_FALSE(rig.host.speaker_log().back().state.sounding);

  const std::uint32_t before = rig.machine.tick_count();
  rig.host.idle_until(rig.host.now_ns() + 110 * msNs);
  EXPECT_LE(rig.machine.tick_count() - before, 3u);  // 18.2 ticks a second again

  // The time of day is the start time plus the time that passed: 12:00:01 and a bit.
  const double seconds = rig.machine.tick_count() * 65536.0 / 1193180;
  EXPECT_NEAR(seconds, 12 * 3600 + 1.3, 0.5);
}

TEST(RecorderFlowTest, AMissingSendTextEndsWithTheErrorAndTheClockPutBack) {
  RecorderRig rig({"20"}, {}, 9 * 3600);
  std::filesystem::remove(rig.disk.path() / "IM-SEND.TXT");
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Error);
  EXPECT_NE(rig.host.transcript().find("Error 53"), std::string::npos);
  EXPECT_EQ(rig.console.time_text(), "09:00:00");
}

TEST(RecorderFlowTest, PlaybackSoundsEveryValueForAtLeastItsLength) {
  Keying keying;
  keying.mark(30).space(60).mark(90).esc(100);
  const std::uint64_t escAt = keying.events.back().at_ns;
  RecorderRig rig({"20", "Y", "N", "N"}, keying.events);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  std::vector<std::uint64_t> changes;
  for (const pc::SpeakerChange& change : rig.host.speaker_log()) {
    if (change.at_ns > escAt) changes.push_back(change.at_ns);
  }
  // On for the 60 ms mark, off for the 120 ms space, on for the 180 ms mark: each a
  // whole number of ticks, at most one tick longer than stored.
  ASSERT_EQ(changes.size(), 4u);
  const std::uint64_t tick = static_cast<std::uint64_t>(testing::tickNs) + 1;
  const int stored[] = {60, 120, 180};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::uint64_t played = changes[i + 1] - changes[i];
    EXPECT_GE(played, stored[i] * msNs) << i;
    EXPECT_LT(played, stored[i] * msNs + tick) << i;
  }
}

TEST(RecorderFlowTest, PlaybackSoundsAMarkOfZeroMilliseconds) {
  Keying keying;
  keying.mark(1).space(30).mark(30).esc(100);
  const std::uint64_t escAt = keying.events.back().at_ns;
  RecorderRig rig({"20", "Y", "N", "Y", ""}, keying.events);
  rig.disk.write("IM-UNITS.DTA", "1, 3, 1, 3, 7, 0\r\n");  // no correction: one closed sample is 0 ms
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  EXPECT_EQ(loadedValues(rig.console, "IM-REC.DAT"), (std::vector<int>{0, -62, 58, 0}));
  int marksPlayed = 0;
  for (const pc::SpeakerChange& change : rig.host.speaker_log()) {
    if (change.at_ns > escAt && change.state.sounding) ++marksPlayed;
  }
  EXPECT_EQ(marksPlayed, 2);
}

TEST(RecorderFlowTest, EscDuringPlaybackStopsItAfterTheValueUnderWay) {
  Keying keying;
  keying.mark(30).space(1000).mark(30).space(30).mark(30).esc(100);
  const std::uint64_t recordingEnd = keying.events.back().at_ns;
  keying.esc(600);  // while the 2 s space plays
  RecorderRig rig({"20", "Y", "N", "N"}, keying.events);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Ended);
  std::vector<pc::SpeakerChange> played;
  for (const pc::SpeakerChange& change : rig.host.speaker_log()) {
    if (change.at_ns > recordingEnd) played.push_back(change);
  }
  // Only the first mark sounds; the space is waited out before the Esc is seen.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_GE(rig.host.now_ns() - played[1].at_ns, 2000 * msNs);
}

TEST(RecorderFlowTest, ClickModeSoundsAHighClickAtClosureAndALowOneAtRelease) {
  Keying keying;
  keying.mark(1).space(30).mark(30).esc(100);
  RecorderRig rig({"20", "C", "Y", "Y", "N", "N"}, keying.events);
  EXPECT_EQ(rig.run(programs::ostbrook_main), RunOutcome::Ended);
  std::vector<pc::SpeakerChange> clicks;
  const auto& log = rig.host.speaker_log();
  for (std::size_t i = 0; i + 1 < log.size(); ++i) {
    if (!log[i].state.sounding) continue;
    ASSERT_FALSE(log[i + 1].state.sounding);
    EXPECT_LE(log[i + 1].at_ns - log[i].at_ns, static_cast<std::uint64_t>(testing::tickNs) + 1);  // a tick at most
    clicks.push_back(log[i]);
  }
  // Two marks keyed, then the recording [2, -60, 60, 0] played twice: two clicks a mark.
  ASSERT_EQ(clicks.size(), 12u);
  for (std::size_t i = 0; i < clicks.size(); ++i) EXPECT_EQ(clicks[i].state.divisor, i % 2 == 0 ? 1536u : 2304u) << i;
  // The one-sample mark: its release is seen two ticks after the closed sample.
  EXPECT_LT(clicks[1].at_ns - clicks[0].at_ns, 3 * testing::tickNs);
  // Both playbacks sound alike, to the tick.
  for (std::size_t i = 5; i < 8; ++i) {
    const double first = static_cast<double>(clicks[i].at_ns - clicks[4].at_ns);
    const double second = static_cast<double>(clicks[i + 4].at_ns - clicks[8].at_ns);
    EXPECT_NEAR(first, second, testing::tickNs) << i;
  }
}

}  // namespace
}  // namespace recorder
