// The command line of fistlab-run, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "programs/program_table.h"

namespace {

namespace fs = std::filesystem;

class FistlabRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fistlab_run_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return dir_ / name;
  }

  // Runs fistlab-run with the arguments; returns the exit status, keeps stderr.
  int run(const std::string& arguments) {
    const std::string command = std::string(FISTLAB_BINARY_DIR) + "/programs/fistlab-run " + arguments + " >" +
                                (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
    const int status = std::system(command.c_str());
    std::ifstream err(dir_ / "err");
    stderr_text_.assign(std::istreambuf_iterator<char>(err), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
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
           {"keldrin --replies", "--replies needs a value"},
           {"keldrin --max-seconds 0", "--max-seconds: \"0\""},
           {"keldrin --max-seconds=abc", "--max-seconds: \"abc\""},
           {"keldrin --clock 24:00:00", "--clock: \"24:00:00\""},
           {"keldrin --clock 12:60", "--clock: \"12:60\""},
           {"keldrin --microphone tone:0", "--microphone: \"tone:0\""},
           {"keldrin --microphone " + wav, wav + ": not a WAV file"},
           {"keldrin --dir " + (dir_ / "missing").string(), (dir_ / "missing").string() + ": no such folder"},
           {"keldrin --replies " + (dir_ / "none.txt").string(), (dir_ / "none.txt").string() + ": cannot read"},
           {"keldrin --events " + events, events + ":3: unknown event \"key-sideways\""},
       }) {
    EXPECT_EQ(run(c.arguments), 2) << c.arguments;
    EXPECT_NE(stderr_text_.find(c.message), std::string::npos) << c.arguments << "\n" << stderr_text_;
    EXPECT_NE(stderr_text_.find("usage: fistlab-run"), std::string::npos);
  }
  EXPECT_EQ(run("--help"), 0);
}

TEST_F(FistlabRun, ProgramNotBuiltYetExitsWith1) {
  for (const programs::ProgramEntry& entry : programs::all_programs()) {
    if (entry.main != nullptr) continue;
    EXPECT_EQ(run(std::string(entry.name) + " --clock 08:30"), 1);
    EXPECT_NE(stderr_text_.find(std::string(entry.title) + " is not built yet"), std::string::npos) << stderr_text_;
    return;
  }
  GTEST_SKIP() << "every program is built";
}

}  // namespace
