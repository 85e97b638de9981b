#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

struct CommandCase {
  const char* arguments;
  int exit_status;
};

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
                                           CommandCase{"keldrin --dir " FISTLAB_KIT_DIR, 3}));

}  // namespace
