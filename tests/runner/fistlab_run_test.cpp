// The command line of fistlab-run, run as a separate process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class FistlabRun : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& content) { return scratch_.write(name, content); }

  // Runs fistlab-run with the arguments; returns the exit status, keeps stdout and stderr.
  int run(const std::string& arguments) { return run_command(fistlab_run, arguments); }

  int run_command(const fs::path& program, const std::string& arguments) {
    const std::string command =
        program.string() + " " + arguments + " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
    const int status = std::system(command.c_str());
    std::ifstream out(dir_ / "out"), err(dir_ / "err");
    stdout_text_.assign(std::istreambuf_iterator<char>(out), {});
    stderr_text_.assign(std::istreambuf_iterator<char>(err), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const fs::path fistlab_run = fs::path(FISTLAB_BINARY_DIR) / "programs/fistlab-run";
  test_support::ScratchDirectory scratch_;
  const fs::path& dir_ = scratch_.path();
  std::string stdout_text_;
  std::string stderr_text_;
};

TEST_F(FistlabRun, BadCommandLinesExitWith2AndSayWhy) {
  const std::string events = write("bad.events", "# fine\n1 key-down\n2 key-sideways\n").string();
  const std::string wav = write("bad.wav", "not a wav").string();
  struct Case {
    std::string arguments;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"", "no program given"},
           {"keldrin varnost", "more than one program"},
           {"nosuch", "there is no program called \"nosuch\""},
           {"keldrin --frobnicate", "unknown option --frobnicate"},
           {"keldrin --replies", "--replies: 1 required FILE missing"},
           {"keldrin --max-seconds 0", "--max-seconds: \"0\""},
           {"keldrin --max-seconds=abc", "--max-seconds: \"abc\""},
           {"keldrin --max-seconds -5", "--max-seconds: \"-5\""},
           {"keldrin --clock 24:00:00", "--clock: \"24:00:00\""},
           {"keldrin --clock 12:60", "--clock: \"12:60\""},
           {"keldrin --microphone tone:0", "--microphone: \"tone:0\""},
           {"keldrin --sound-card-base 218", "--sound-card-base: \"218\""},
           {"keldrin --sound-card-base 290", "--sound-card-base: \"290\""},
           {"keldrin --sound-card-base 0x", "--sound-card-base: \"0x\""},
           {"keldrin --microphone " + wav, wav + ": cannot read the sound file"},
           {"quenlow --key audio", "--key audio listens to the microphone"},
           {"quenlow --key audio:20 --microphone tone", "--key: \"audio:20\""},
           {"quenlow --key keyboard --microphone tone", "--key: \"keyboard\""},
           {"keldrin --dir " + (dir_ / "missing").string(), (dir_ / "missing").string() + ": no such folder"},
           {"keldrin --replies " + (dir_ / "none.txt").string(), (dir_ / "none.txt").string() + ": cannot read"},
           {"keldrin --events " + events, events + ":3: unknown event \"key-sideways\""},
       }) {
    EXPECT_EQ(run(c.arguments), 2) << c.arguments;
    EXPECT_NE(stderr_text_.find(c.message), std::string::npos) << c.arguments << "\n" << stderr_text_;
    EXPECT_NE(stderr_text_.find("usage: fistlab-run"), std::string::npos);
  }
}

// The kit's three commands share one grammar.
TEST_F(FistlabRun, EveryCommandHasHelpVersionAndNamesABadOption) {
  const fs::path binaries = FISTLAB_BINARY_DIR;
  struct Command {
    fs::path program;
    std::string valid_arguments;  // what the command needs beside the bad option
  };
  for (const auto& [program, valid_arguments] :
       {Command{fistlab_run, "keldrin"}, Command{binaries / "tools/fist-events", "--text E"},
        Command{binaries / "programs/fistlab", "keldrin"}}) {
    if (!fs::exists(program)) continue;  // fistlab only with the window host built
    const std::string name = program.filename().string();
    EXPECT_EQ(run_command(program, "--help"), 0) << name;
    EXPECT_THAT(stdout_text_, HasSubstr("usage: " + name));
    EXPECT_THAT(stdout_text_, HasSubstr("--version"));
    EXPECT_EQ(run_command(program, "--version"), 0) << name;
    EXPECT_TRUE(stdout_text_.starts_with(name + " 0.")) << stdout_text_;
    EXPECT_EQ(run_command(program, valid_arguments + " --frobnicate=1"), 2) << name;
    EXPECT_THAT(stderr_text_, HasSubstr(name + ": unknown option --frobnicate\n"));
    EXPECT_THAT(stderr_text_, HasSubstr("usage: " + name));
  }
}

// "--name=value" and "--name value" are one thing.
TEST_F(FistlabRun, AnOptionsValueMayFollowAnEqualsSign) {
  const fs::path fist_events = fs::path(FISTLAB_BINARY_DIR) / "tools/fist-events";
  ASSERT_EQ(run_command(fist_events, "--form american --wpm 20 --seed 3 --text 'AB C'"), 0) << stderr_text_;
  const std::string spaced = stdout_text_;
  ASSERT_EQ(run_command(fist_events, "--form=american --wpm=20 --seed=3 --text='AB C'"), 0) << stderr_text_;
  EXPECT_EQ(stdout_text_, spaced);
  EXPECT_TRUE(spaced.ends_with("press Esc\n")) << spaced;
  EXPECT_EQ(run("keldrin --dir=" + (dir_ / "missing").string()), 2);
  EXPECT_THAT(stderr_text_, HasSubstr((dir_ / "missing").string() + ": no such folder"));
}

std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Keldrin on a folder with one recording: QUIT at its file-name question ends it.
TEST_F(FistlabRun, RunsAProgramRepeatablyAndTellsWhoEndedIt) {
  fs::create_directories(dir_ / "data");
  write("data/AM-T.DAT", " 3\r\n 18.5, 15.2\r\n 120, -95, 0\r\n");
  const std::string quit = write("quit.txt", "QUIT\r\n").string();
  const std::string none = write("none.txt", "").string();
  const std::string data = (dir_ / "data").string();

  const auto run_to = [&](const std::string& name) {
    return run("keldrin --dir " + data + " --replies " + quit + " --transcript " + (dir_ / (name + ".txt")).string() +
               " --screens " + (dir_ / name).string());
  };
  EXPECT_EQ(run_to("first"), 0) << stderr_text_;
  EXPECT_EQ(stderr_text_, "");
  EXPECT_EQ(run_to("second"), 0);
  const std::string transcript = file_text(dir_ / "first.txt");
  EXPECT_NE(transcript.find("? QUIT\n"), std::string::npos) << transcript;
  EXPECT_EQ(transcript, file_text(dir_ / "second.txt"));
  for (const char* capture : {"0001.png", "0001.txt", "0002.png", "0002.txt"}) {
    EXPECT_TRUE(fs::exists(dir_ / "first" / capture)) << capture;
    EXPECT_EQ(file_text(dir_ / "first" / capture), file_text(dir_ / "second" / capture)) << capture;
  }

  EXPECT_EQ(run("keldrin --dir " + data + " --replies " + none), 3);
  EXPECT_NE(stderr_text_.find("the replies ran out"), std::string::npos) << stderr_text_;
  EXPECT_EQ(run("keldrin --dir " + data + " --max-seconds 0.0001"), 3);
  EXPECT_NE(stderr_text_.find("the time limit was reached"), std::string::npos) << stderr_text_;
  EXPECT_EQ(run("keldrin --dir " + data + " --replies " + quit + " --transcript " + (dir_ / "no/such.txt").string()),
            1);
  EXPECT_NE(stderr_text_.find("no/such.txt: cannot write"), std::string::npos) << stderr_text_;
}

}  // namespace
