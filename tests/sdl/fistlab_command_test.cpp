#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/support/scratch_directory.h"

namespace {

struct CommandCase {
  const char* arguments;
  int exit_status;
};

void PrintTo(const CommandCase& value, std::ostream* out) {
  *out << "fistlab " << value.arguments << " -> " << value.exit_status;
}

class FistlabCommandTest : public ::testing::TestWithParam<CommandCase> {};

// What ./run relies on: a bad command line is 2 before any window is opened, and no
// display at all is 3. (SDL's start leaves a D-Bus allocation behind that a sanitizer
// build would report as a leak of the child.)
TEST_P(FistlabCommandTest, ExitStatus) {
  const std::string command = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:999 ASAN_OPTIONS=detect_leaks=0 " +
                              std::string(FISTLAB_BINARY_DIR) + "/programs/fistlab " + GetParam().arguments +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), GetParam().exit_status) << GetParam().arguments;
}

INSTANTIATE_TEST_SUITE_P(Sdl, FistlabCommandTest,
                         ::testing::Values(CommandCase{"--help", 0}, CommandCase{"--version", 0}, CommandCase{"", 2},
                                           CommandCase{"morsecode", 2}, CommandCase{"keldrin --scale 0", 2},
                                           CommandCase{"keldrin --dir /nonexistent/folder", 2},
                                           CommandCase{"keldrin extra", 2}, CommandCase{"keldrin --scale=10", 2},
                                           CommandCase{"keldrin --dir " FISTLAB_KIT_DIR, 3},
                                           CommandCase{"keldrin --key bogus", 2},
                                           CommandCase{"keldrin --audio-latency fast", 2},
                                           CommandCase{"--list-keys", 0}));

// The terminal output of fistlab PROGRAM run in SDL's dummy window with ALSA finding
// no sound device at all, ended by SIGTERM once it has said something (or after a
// minute, against a hang: a sanitizer build on a busy machine starts slowly).
std::string terminal_without_sound_device(const std::string& program) {
  const test_support::ScratchDirectory dir;
  dir.write("alsa.conf", "");
  const std::string command = "cd " + dir.path().string() + " && { env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa " +
                              "ALSA_CONFIG_PATH=alsa.conf ASAN_OPTIONS=detect_leaks=0 " +
                              std::string(FISTLAB_BINARY_DIR) + "/programs/fistlab " + program + " --dir " +
                              FISTLAB_KIT_DIR + " >out.txt 2>err.txt & pid=$!; for i in $(seq 600); do " +
                              "[ -s err.txt ] && break; sleep 0.1; done; sleep 0.3; kill -TERM $pid; wait $pid; }";
  std::system(command.c_str());
  return dir.read("err.txt");
}

// The help a new user needs before the window opens: every program, the keys, the folder.
TEST(FistlabTerminalTest, HelpNamesTheProgramsTheKeysAndTheFolder) {
  // The help goes to a scratch folder of its own: other runs of the tests share the
  // temporary folder the command is run in.
  const test_support::ScratchDirectory dir;
  const std::string command = "cd " + std::filesystem::temp_directory_path().string() + " && " +
                              std::string(FISTLAB_BINARY_DIR) + "/programs/fistlab --help >" +
                              (dir.path() / "help.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = dir.read("help.txt");
  for (const char* wanted : {"keldrin ", "varnost ", "ostbrook ", "quenlow ", "tillamar ", "marrowby ", "hand key",
                             "F11", "Alt+Enter", "Ctrl-C", "AM-RECOV.DAT"}) {
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
  }
  const std::string folder = std::filesystem::temp_directory_path().lexically_normal().string();
  EXPECT_NE(text.find("Folder without --dir: " + folder), std::string::npos) << text;
}

// A window whose every key source fails does not run without a key: it ends with the
// reasons; with the keyboard among them it runs.
TEST(FistlabTerminalTest, AWindowWithoutAnyKeyEndsWithTheReasons) {
  const test_support::ScratchDirectory dir;
  const std::string fistlab = "cd " + dir.path().string() + " && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                              "ASAN_OPTIONS=detect_leaks=0 " + std::string(FISTLAB_BINARY_DIR) +
                              "/programs/fistlab quenlow --dir " + FISTLAB_KIT_DIR;
  const int status = std::system((fistlab + " --key serial:/nonexistent/port >out.txt 2>err.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string said = dir.read("err.txt");
  EXPECT_NE(said.find("no serial key: /nonexistent/port"), std::string::npos) << said;
  EXPECT_NE(said.find("fistlab: no hand key: none of the key sources asked for could be opened\n"), std::string::npos)
      << said;
  const std::string running = fistlab + " --key serial:/nonexistent/port,keyboard >out.txt 2>err.txt & pid=$!; " +
                              "sleep 2; kill -TERM $pid; wait $pid";
  EXPECT_EQ(WEXITSTATUS(std::system(running.c_str())), 0) << dir.read("err.txt");
}

// With no display at all, the terminal has fistlab's one line and nothing of the
// libraries' (Wayland's complaint about XDG_RUNTIME_DIR came first).
TEST(FistlabTerminalTest, NoDisplayIsOneLineOfItsOwn) {
  const test_support::ScratchDirectory dir;
  const std::string command = "cd " + dir.path().string() +
                              " && env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR " +
                              "ASAN_OPTIONS=detect_leaks=0 " + std::string(FISTLAB_BINARY_DIR) +
                              "/programs/fistlab varnost --dir " + FISTLAB_KIT_DIR + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(dir.read("err.txt"), "fistlab: cannot open a window: no display\n");
}

// One line of fistlab's own, nothing from the sound libraries; and no microphone is
// asked for by a program that does not read the sound card.
TEST(FistlabTerminalTest, NoSoundDeviceIsOneLine) {
  EXPECT_EQ(terminal_without_sound_device("quenlow"), "no sound output: the sidetone is silent\n");
}

}  // namespace
