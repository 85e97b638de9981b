// What the window's closing screen says after each kind of end, and the folder as the
// user knows it.
#include "programs/main/window_ending.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using programs::WindowRun;

// The fields down to folder_made describe a run that has ended, and the rest is the screen
// expected for it. The cases fill them by position, and broken_off and folder_made are neighbours
// of one type, so swapping them still compiles.
struct EndingCase {
  // Becomes the end of the test's name, so gtest needs it unique and made of letters and digits.
  const char* name;
  const char* program;
  std::vector<std::string> told;  // the lines the program told the user
  std::optional<int> ending_error;
  bool broken_off;
  bool folder_made;
  std::vector<std::string> lines;
  std::string enter_offer;
  std::string again_offer;
};

// gtest finds this through the namespace of its argument, so it must stay beside EndingCase;
// otherwise a failing case prints as raw bytes.
void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

class ClosingScreenTest : public testing::TestWithParam<EndingCase> {};

TEST_P(ClosingScreenTest, SaysWhatHappenedAndOffersWhatFits) {
  const EndingCase& ending = GetParam();
  WindowRun run{.entry = programs::find_program(ending.program),
                .folder = "/home/me/.local/share/fistlab",
                .ending_error = ending.ending_error,
                .broken_off = ending.broken_off,
                .folder_made = ending.folder_made};
  // The screen is built from run and the home folder alone, so file names can reach it only
  // through run: the told lines must be taken in first.
  for (const std::string& line : ending.told) programs::take_told_line(run, line);
  const pc::ClosingScreen screen = programs::closing_screen_for(run, "/home/me");
  EXPECT_EQ(screen.lines, ending.lines);
  EXPECT_EQ(screen.enter_offer, ending.enter_offer);
  EXPECT_EQ(screen.again_offer, ending.again_offer);
}

// A saved or kept file is offered to an analyzer: IM files from Quenlow to Varnost, the AM file
// from Ostbrook to Keldrin. With no file to analyse the enter offer is empty, while the again
// offer is always expected. The folder beside a file name comes from the told path, as /srv/keys
// shows, not from the run's folder.
INSTANTIATE_TEST_SUITE_P(
    Ends, ClosingScreenTest,
    testing::Values(
        EndingCase{"Saved",
                   "quenlow",
                   {"saved /home/me/.local/share/fistlab/IM-REC.DAT"},
                   {},
                   false,
                   false,
                   {"Saved IM-REC.DAT in ~/.local/share/fistlab"},
                   "analyse IM-REC.DAT in Varnost",
                   "record again"},
        EndingCase{"SavedOnTheFirstStart",
                   "ostbrook",
                   {"saved /home/me/.local/share/fistlab/AM-REC.DAT"},
                   {},
                   false,
                   true,
                   {"Saved AM-REC.DAT in ~/.local/share/fistlab",
                    "Your files are in ~/.local/share/fistlab, made for you with the kit's settings, send texts and "
                    "sample recordings."},
                   "analyse AM-REC.DAT in Keldrin",
                   "record again"},
        EndingCase{"KeptWhenBrokenOff",
                   "quenlow",
                   {"the recording was not saved: it is kept in /srv/keys/IM-RECOV.DAT"},
                   {},
                   true,
                   false,
                   {"The recording was not saved: it is kept as IM-RECOV.DAT in /srv/keys", "Quenlow was broken off."},
                   "analyse IM-RECOV.DAT in Varnost",
                   "record again"},
        EndingCase{
            "LostAfterAnError",
            "quenlow",
            {"the recording was not saved and could not be kept either"},
            61,
            false,
            false,
            {"The recording was not saved, and could not be kept either.", "Quenlow ended with error 61: disk full."},
            "",
            "record again"},
        EndingCase{"AnalyzerError",
                   "varnost",
                   {},
                   62,
                   false,
                   false,
                   {"Varnost ended with error 62: input past the end of the file."},
                   "",
                   "start Varnost again"},
        EndingCase{
            "ScopeEnded", "tillamar", {}, {}, false, false, {"Tillamar has ended."}, "", "start Tillamar again"}),
    [](const testing::TestParamInfo<EndingCase>& ending) { return std::string(ending.param.name); });

TEST(ShownFolder, HomeIsTildeAndOtherFoldersStayWhole) {
  EXPECT_EQ(programs::shown_folder("/home/me/.local/share/fistlab", "/home/me"), "~/.local/share/fistlab");
  // A slash at the end of the home folder makes no difference, and home itself becomes a bare
  // tilde.
  EXPECT_EQ(programs::shown_folder("/home/me", "/home/me/"), "~");
  // The match must end at a folder boundary: /home/melody begins with the letters of /home/me but
  // lies outside it.
  EXPECT_EQ(programs::shown_folder("/home/melody/kit", "/home/me"), "/home/melody/kit");
  // With no home folder given, nothing is shortened.
  EXPECT_EQ(programs::shown_folder("/home/me/kit", nullptr), "/home/me/kit");
}

TEST(WindowTitle, NamesTheProgramAndItsFolder) {
  EXPECT_EQ(programs::window_title(*programs::find_program("keldrin"), "/home/me/kit", "/home/me"),
            "Keldrin - ~/kit - fistlab");
}

}  // namespace
