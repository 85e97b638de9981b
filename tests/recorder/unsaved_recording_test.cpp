// A captured recording that the program ends before saving is kept beside the others,
// never over an existing file, and the user is told where; a save names its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "programs/program_entries.h"
#include "tests/recorder/recorder_rig.h"

namespace recorder {
namespace {

using console::RunOutcome;
using testing::Keying;
using testing::RecorderRig;

// One mark of 60 ms, then Esc: what the recorders save for it.
constexpr const char* oneMarkFile = " 3 \r\n  0.0,  0.0\r\n   60,    0,    0\r\n";

std::string hostPath(const RecorderRig& rig, const char* name) {
  return (rig.disk.path() / name).lexically_normal().string();
}

struct KeptCase {
  const char* name;
  console::ProgramMain main;
  std::vector<std::string> replies;  // they run out where the program is ended
  std::vector<std::string> existing;
  const char* kept;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const KeptCase& value, std::ostream* out) { *out << value.name; }

class UnsavedRecordingTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(UnsavedRecordingTest, AnEndBeforeTheSaveKeepsTheRecording) {
  const KeptCase& c = GetParam();
  Keying keying;
  keying.mark(30).esc();
  RecorderRig rig(c.replies, keying.events);
  for (const std::string& name : c.existing) rig.disk.write(name, "an older file");
  EXPECT_EQ(rig.run(c.main), RunOutcome::Break);
  EXPECT_EQ(rig.disk.read(c.kept), oneMarkFile);
  for (const std::string& name : c.existing) EXPECT_EQ(rig.disk.read(name), "an older file") << name;
  EXPECT_FALSE(std::filesystem::exists(rig.disk.path() / "FLSAVE.$$$"));
  EXPECT_EQ(rig.host.told_user(),
            std::vector<std::string>{"the recording was not saved: it is kept in " + hostPath(rig, c.kept)});
}

INSTANTIATE_TEST_SUITE_P(
    Recorders, UnsavedRecordingTest,
    ::testing::Values(
        KeptCase{"AtPlayback", programs::quenlow_main, {"20"}, {}, "IM-RECOV.DAT"},
        KeptCase{"AtFileName", programs::quenlow_main, {"20", "N", "Y"}, {"IM-REC.DAT"}, "IM-RECOV.DAT"},
        KeptCase{"NextFree", programs::quenlow_main, {"20", "N"}, {"im-recov.dat", "IM-RECOV1.DAT"}, "IM-RECOV2.DAT"},
        KeptCase{"American", programs::ostbrook_main, {"20", "T", "N"}, {}, "AM-RECOV.DAT"}),
    [](const auto& test) { return std::string(test.param.name); });

// Mark, space, mark, and the recording ended while the operator is still keying:
// closed as Esc would close it (a mark still held is not stored), then kept.
constexpr const char* keyingFile = " 5 \r\n  0.0,  0.0\r\n   60,  -60,   60,    0,    0\r\n";

struct KeyingEndCase {
  const char* name;
  Keying ending;  // after the first mark, space and mark
  double maxSeconds = 600;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const KeyingEndCase& value, std::ostream* out) { *out << value.name; }

class EndWhileKeyingTest : public ::testing::TestWithParam<KeyingEndCase> {};

TEST_P(EndWhileKeyingTest, KeepsWhatWasKeyed) {
  const KeyingEndCase& c = GetParam();
  Keying keying;
  keying.mark(30).space(30).mark(30);
  for (pc::ScriptEvent event : c.ending.events) {
    event.at_ns += static_cast<std::uint64_t>(keying.atNs);
    keying.events.push_back(event);
  }
  RecorderRig rig({"20"}, keying.events, 12 * 3600.0, c.maxSeconds);
  EXPECT_EQ(rig.run(programs::quenlow_main), RunOutcome::Break);
  EXPECT_EQ(rig.disk.read("IM-RECOV.DAT"), keyingFile);
  EXPECT_EQ(rig.host.told_user(),
            std::vector<std::string>{"the recording was not saved: it is kept in " + hostPath(rig, "IM-RECOV.DAT")});
}

Keying after(double ms) {
  Keying keying;
  keying.atNs = ms * 1e6;
  return keying;
}

INSTANTIATE_TEST_SUITE_P(Recorders, EndWhileKeyingTest,
                         ::testing::Values(KeyingEndCase{"Break", after(100).breakKey(0)},
                                           KeyingEndCase{"BreakWithTheKeyDown",
                                                         after(0).space(30).keyDown().breakKey(100)},
                                           KeyingEndCase{"BreakRightAfterEsc", after(100).esc(0).breakKey(0.5)},
                                           KeyingEndCase{"TimeLimit", {}, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(UnsavedRecordingTest, NothingIsKeptWhenSavedGivenUpOrNeverCaptured) {
  Keying keying;
  keying.mark(30).esc();
  RecorderRig saved({"20", "N", "Y", ""}, keying.events);
  EXPECT_EQ(saved.run(programs::quenlow_main), RunOutcome::Ended);
  EXPECT_EQ(saved.host.told_user(), std::vector<std::string>{"saved " + hostPath(saved, "IM-REC.DAT")});

  RecorderRig givenUp({"20", "N", "N"}, keying.events);
  EXPECT_EQ(givenUp.run(programs::quenlow_main), RunOutcome::Ended);
  // Broken off at the speed question: nothing was captured yet.
  RecorderRig early({}, keying.events);
  EXPECT_EQ(early.run(programs::quenlow_main), RunOutcome::Break);
  // Ended while waiting for the first key closure.
  RecorderRig unkeyed({"20"}, {}, 12 * 3600.0, 3);
  EXPECT_EQ(unkeyed.run(programs::quenlow_main), RunOutcome::Break);
  for (const RecorderRig* rig : {&givenUp, &early, &unkeyed}) {
    EXPECT_TRUE(rig->host.told_user().empty());
    EXPECT_FALSE(std::filesystem::exists(rig->disk.path() / "IM-RECOV.DAT"));
  }
}

}  // namespace
}  // namespace recorder
