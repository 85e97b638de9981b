// The command line of fistlab-run, run as a separate process.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/pseudo_terminal.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Gives each test a scratch folder of its own and runs the built commands through the shell. The
// output of a run goes to the files out and err in that folder and is read back into the two text
// members, which hold only the latest run.
class FistlabRun : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& content) { return scratch_.write(name, content); }

  // Runs fistlab-run with the arguments; returns the exit status, keeps stdout and stderr.
  int run(const std::string& arguments) { return run_command(fistlab_run, arguments); }

  // The shell splits the arguments, so a value with a blank needs quotes of its own, as in --text
  // 'AB C'. Each run overwrites the texts of the one before: a test that compares two runs must
  // copy the first text.
  int run_command(const fs::path& program, const std::string& arguments) {
    const std::string command =
        program.string() + " " + arguments + " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
    const int status = std::system(command.c_str());
    std::ifstream out(dir_ / "out"), err(dir_ / "err");
    stdout_text_.assign(std::istreambuf_iterator<char>(out), {});
    stderr_text_.assign(std::istreambuf_iterator<char>(err), {});
    // The -1 for a shell that did not exit normally matches none of the statuses the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const fs::path fistlab_run = fs::path(FISTLAB_BINARY_DIR) / "programs/fistlab-run";
  test_support::ScratchDirectory scratch_;
  // Must stay declared after scratch_: members are initialised in the order of declaration, and
  // this one refers to the path that scratch_ holds.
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
  // Each case pairs arguments with a part of the message they must bring. The clock cases lie one
  // past the last hour and the last minute, and the sound file exists but holds no sound, so it is
  // its content that is refused.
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
           {"quenlow --key events,midi", "--key: \"events,midi\""},
           {"quenlow --key serial:", "--key: \"serial:\""},
           {"keldrin --dir " + (dir_ / "missing").string(), (dir_ / "missing").string() + ": no such folder"},
           {"keldrin --replies " + (dir_ / "none.txt").string(), (dir_ / "none.txt").string() + ": cannot read"},
           {"keldrin --events " + events, events + ":3: unknown event \"key-sideways\""},
       }) {
    EXPECT_EQ(run(c.arguments), 2) << c.arguments;
    // The message is searched for anywhere in stderr because the usage text has to be there as
    // well.
    EXPECT_NE(stderr_text_.find(c.message), std::string::npos) << c.arguments << "\n" << stderr_text_;
    EXPECT_NE(stderr_text_.find("usage: fistlab-run"), std::string::npos);
  }
}

// A serial or MIDI key that cannot be opened is one line, and the run does not start: a
// pseudo-terminal is opened by its path and has no modem lines.
TEST_F(FistlabRun, AKeyPortThatCannotBeOpenedIsOneLineAndExit2) {
  // Lives to the end of the test, because the runs in the loop open its path.
  const test_support::PseudoTerminal pty;
  const std::string& terminal = pty.path();
  const std::string missing = (dir_ / "no-such-port").string();
  // The second value is how stderr must begin after the program's name. The ":dcd" after the
  // missing port chooses a line and is no part of the path, so the message names the path without
  // it.
  for (const auto& [key, said] : std::vector<std::pair<std::string, std::string>>{
           {"serial:" + terminal,
            "no serial key: " + terminal + ": the port has no modem lines (CTS, DSR, DCD) for a key"},
           {"serial:" + missing + ":dcd",
            "no serial key: " + missing + ": cannot open the port (No such file or directory)"},
           // Named so that no port of a machine with MIDI is chosen: the reason then differs.
           {"midi:no-such-fistlab-port", "no MIDI key \"no-such-fistlab-port\": "},
       }) {
    EXPECT_EQ(run("quenlow --dir " + dir_.string() + " --key " + key), 2) << key;
    EXPECT_TRUE(stderr_text_.starts_with("fistlab-run: " + said)) << stderr_text_;
    // Together with the check of the beginning, a single line end means that the reason is all
    // that is said: no usage text follows, although the status is 2 as for a bad command line.
    EXPECT_EQ(std::count(stderr_text_.begin(), stderr_text_.end(), '\n'), 1) << stderr_text_;
    EXPECT_EQ(stdout_text_, "");
  }
}

// The kit's three commands share one grammar.
TEST_F(FistlabRun, EveryCommandHasHelpVersionAndNamesABadOption) {
  const fs::path binaries = FISTLAB_BINARY_DIR;
  struct Command {
    fs::path program;
    std::string valid_arguments;  // what the command needs beside the bad option
  };
  // The valid arguments go along with the bad option so that it is the only thing to complain
  // about.
  for (const auto& [program, valid_arguments] :
       {Command{fistlab_run, "keldrin"}, Command{binaries / "tools/fist-events", "--text E"},
        Command{binaries / "programs/fistlab", "keldrin"}}) {
    if (!fs::exists(program)) continue;  // fistlab only with the window host built
    const std::string name = program.filename().string();
    EXPECT_EQ(run_command(program, "--help"), 0) << name;
    EXPECT_THAT(stdout_text_, HasSubstr("usage: " + name));
    EXPECT_THAT(stdout_text_, HasSubstr("--version"));
    EXPECT_EQ(run_command(program, "--version"), 0) << name;
    // Holds for major version 0 only; a higher one needs another text here.
    EXPECT_TRUE(stdout_text_.starts_with(name + " 0.")) << stdout_text_;
    EXPECT_EQ(run_command(program, valid_arguments + " --frobnicate=1"), 2) << name;
    // The line end right after the name shows that "=1" was split off and is not reported as part
    // of the option.
    EXPECT_THAT(stderr_text_, HasSubstr(name + ": unknown option --frobnicate\n"));
    EXPECT_THAT(stderr_text_, HasSubstr("usage: " + name));
  }
}

// One rule for the exit statuses, stated by every command.
TEST_F(FistlabRun, EveryCommandStatesItsExitStatuses) {
  const fs::path binaries = FISTLAB_BINARY_DIR;
  for (const fs::path& program : {fistlab_run, binaries / "tools/fist-events", binaries / "programs/fistlab",
                                  binaries / "programs/fistlab-report", binaries / "tools/fist-from-audio"}) {
    if (!fs::exists(program)) continue;  // fistlab only with the window host built
    EXPECT_EQ(run_command(program, "--help"), 0) << program;
    for (const char* line : {"\nExit status:\n  0  ", "\n  1  ", "\n  2  a bad command line"}) {
      EXPECT_THAT(stdout_text_, HasSubstr(line)) << program;
    }
    // Compares two truths, so it fails both ways: when fistlab does not list a status 3, and when
    // another command does. The file name is compared whole, so fistlab-run and fistlab-report do
    // not count as fistlab.
    EXPECT_EQ(stdout_text_.find("\n  3  ") != std::string::npos, program.filename() == "fistlab") << program;
  }
}

// "--name=value" and "--name value" are one thing.
TEST_F(FistlabRun, AnOptionsValueMayFollowAnEqualsSign) {
  const fs::path fist_events = fs::path(FISTLAB_BINARY_DIR) / "tools/fist-events";
  ASSERT_EQ(run_command(fist_events, "--form american --wpm 20 --seed 3 --text 'AB C'"), 0) << stderr_text_;
  // A copy, because the next run replaces stdout_text_.
  const std::string spaced = stdout_text_;
  ASSERT_EQ(run_command(fist_events, "--form=american --wpm=20 --seed=3 --text='AB C'"), 0) << stderr_text_;
  EXPECT_EQ(stdout_text_, spaced);
  EXPECT_TRUE(spaced.ends_with("press Esc\n")) << spaced;
  EXPECT_EQ(run("keldrin --dir=" + (dir_ / "missing").string()), 2);
  EXPECT_THAT(stderr_text_, HasSubstr((dir_ / "missing").string() + ": no such folder"));
}

// Reads in binary so that PNG captures and line ends are compared byte for byte. A file that
// cannot be opened gives an empty string, not a failure.
std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Keldrin on a folder with one recording: QUIT at its file-name question ends it.
TEST_F(FistlabRun, RunsAProgramRepeatablyAndTellsWhoEndedIt) {
  fs::create_directories(dir_ / "data");
  write("data/AM-T.DAT", " 3\r\n 18.5, 15.2\r\n 120, -95, 0\r\n");
  // The reply ends in a carriage return and a line feed, while the transcript is expected to have
  // the line feed directly after QUIT.
  const std::string quit = write("quit.txt", "QUIT\r\n").string();
  const std::string none = write("none.txt", "").string();
  const std::string data = (dir_ / "data").string();

  // The transcript and the screens go beside the data folder, not into it, so the second run finds
  // the same data as the first.
  const auto run_to = [&](const std::string& name) {
    return run("keldrin --dir " + data + " --replies " + quit + " --transcript " + (dir_ / (name + ".txt")).string() +
               " --screens " + (dir_ / name).string());
  };
  EXPECT_EQ(run_to("first"), 0) << stderr_text_;
  // Nothing is said when the program ends by itself; the runs further down, which the runner ends,
  // have to give the reason.
  EXPECT_EQ(stderr_text_, "");
  EXPECT_EQ(run_to("second"), 0);
  const std::string transcript = file_text(dir_ / "first.txt");
  EXPECT_NE(transcript.find("? QUIT\n"), std::string::npos) << transcript;
  EXPECT_EQ(transcript, file_text(dir_ / "second.txt"));
  for (const char* capture : {"0001.png", "0001.txt", "0002.png", "0002.txt"}) {
    // Existence is checked on its own because two missing files would both read as empty and
    // compare equal.
    EXPECT_TRUE(fs::exists(dir_ / "first" / capture)) << capture;
    EXPECT_EQ(file_text(dir_ / "first" / capture), file_text(dir_ / "second" / capture)) << capture;
  }

  // Running out of replies or of time is still status 0: only the text on stderr tells these
  // endings from a QUIT.
  EXPECT_EQ(run("keldrin --dir " + data + " --replies " + none), 0);
  EXPECT_NE(stderr_text_.find("the replies ran out"), std::string::npos) << stderr_text_;
  EXPECT_EQ(run("keldrin --dir " + data + " --max-seconds 0.0001"), 0);
  EXPECT_NE(stderr_text_.find("the time limit was reached"), std::string::npos) << stderr_text_;
  // The folder "no" does not exist, so the transcript cannot be written. That is status 1, a
  // failed run, and not the 2 of a bad command line.
  EXPECT_EQ(run("keldrin --dir " + data + " --replies " + quit + " --transcript " + (dir_ / "no/such.txt").string()),
            1);
  EXPECT_NE(stderr_text_.find("no/such.txt: cannot write"), std::string::npos) << stderr_text_;
}

// What fistlab-run says and returns when the program it runs ends with an error, and
// for input files that are no files or a time limit that would not end.
TEST_F(FistlabRun, AProgramErrorIsStatus1WithItsNumberMeaningAndFile) {
  // A folder that exists but is empty passes the check of --dir, so the error comes from the
  // program itself when it looks for its first file.
  fs::create_directories(dir_ / "empty");
  EXPECT_EQ(run("quenlow --dir " + (dir_ / "empty").string()), 1);
  EXPECT_THAT(stderr_text_, HasSubstr("fistlab-run: Quenlow ended with error 53: file not found: " +
                                      (dir_ / "empty" / "IM-UNITS.DTA").string() + "\n"));

  const std::string quit = write("quit.txt", "QUIT\n").string();
  // 86400 is the highest limit accepted, and 86400.5 below is just past it. The QUIT reply ends
  // this run, so the limit is not waited for.
  EXPECT_EQ(run("keldrin --dir " + std::string(FISTLAB_KIT_DIR) + " --replies " + quit + " --max-seconds 86400"), 0);
  for (const std::string& arguments : {"keldrin --replies " + dir_.string(), "keldrin --events " + dir_.string()}) {
    EXPECT_EQ(run(arguments), 2) << arguments;
    EXPECT_THAT(stderr_text_, HasSubstr(dir_.string() + ": is a folder, not a file"));
  }
  EXPECT_EQ(run("keldrin --max-seconds 86400.5"), 2);
  EXPECT_THAT(stderr_text_,
              HasSubstr("--max-seconds: \"86400.5\" is not a number of seconds above 0 and at most 86400"));
}

// SIGTERM, SIGHUP and SIGINT while the operator is keying end the recorder as a
// Ctrl-Break would: what was keyed is kept and said, and the run is done (0). The
// keying is over within 6 virtual seconds, which the runner passes in well under the
// second of the host's time before the signal; the day of virtual time it is given
// would take it several seconds.
TEST_F(FistlabRun, AStopSignalWhileKeyingKeepsTheRecording) {
  const fs::path events = write("cq.events",
                                "1 key-down\n1.2 key-up\n1.3 key-down\n1.36 key-up\n1.42 key-down\n1.6 key-up\n"
                                "1.66 key-down\n1.72 key-up\n");
  const fs::path replies = write("speed.replies", "20\n");
  // One script runs the three signals side by side, so their one-second sleeps overlap. Each has
  // its own folder, since all three write files of the same names.
  std::string script;
  for (const char* signal : {"TERM", "HUP", "INT"}) {
    const fs::path folder = dir_ / signal;
    fs::create_directories(folder);
    for (const char* name : {"IM-UNITS.DTA", "IM-SEND.TXT"})
      fs::copy_file(fs::path(FISTLAB_KIT_DIR) / name, folder / name);
    // $! is the process of fistlab-run itself, so the signal goes to it and not to a shell around
    // it. wait passes on its exit status, which would be above 128 if the signal had killed it. A
    // shell without job control starts background commands with SIGINT ignored, so the INT case
    // also needs the program to set its own handling of that signal.
    script += "{ " + fistlab_run.string() + " quenlow --dir " + folder.string() + " --replies " + replies.string() +
              " --events " + events.string() + " --max-seconds 86400 >/dev/null 2>" + (folder / "err").string() +
              " & pid=$!; sleep 1; kill -" + signal + " $pid; wait $pid; echo $? >" + (folder / "status").string() +
              "; } & ";
  }
  // The last wait holds the outer shell until the three groups have written their status files,
  // which are read next.
  std::system((script + "wait").c_str());
  for (const char* signal : {"TERM", "HUP", "INT"}) {
    const fs::path folder = dir_ / signal;
    EXPECT_EQ(file_text(folder / "status"), "0\n") << signal;
    // The whole of stderr is compared, so the order counts: first where the recording is kept,
    // then the signal.
    EXPECT_EQ(file_text(folder / "err"), "fistlab-run: the recording was not saved: it is kept in " +
                                             (folder / "IM-RECOV.DAT").string() + "\nfistlab-run: stopped by SIG" +
                                             signal + "\n");
    // The eight key changes enclose seven durations: 200, -100, 60, -60, 180, -60 and 60 ms. The
    // closing space and the final 0 bring the count to 9.
    EXPECT_TRUE(file_text(folder / "IM-RECOV.DAT").starts_with(" 9 \r\n")) << signal;
  }
}

}  // namespace
