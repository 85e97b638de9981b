// fist-convert end to end: the round trips byte for byte and through the tone
// detector, the files a wire recording of several stations becomes, and what is
// refused, with nothing written then.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/recording_numbers.h"
#include "tests/support/scratch_directory.h"
#include "tone/audio_file.h"
#include "tone/keyed_signal.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder of its own and runs the built command there through the shell,
// so exit status, messages and files are checked as a user would meet them.
class FistConvertTest : public ::testing::Test {
 protected:
  // The exit status and then, after a blank, all the command printed.
  std::string run(const std::string& arguments) {
    // Changing into the folder first lets the tests use bare file names, which then appear
    // unchanged in the messages. The shell splits the arguments at blanks. Standard error is
    // joined to the log after standard output is redirected; in the other order it would miss the
    // file.
    const std::string command = "cd " + folder_.string() + " && " + FISTLAB_BINARY_DIR "/tools/fist-convert " +
                                arguments + " > output.log 2>&1";
    // system returns a wait status, from which WEXITSTATUS takes the exit code. The tests then
    // look for it as the first character of the result.
    const int status = std::system(command.c_str());
    return std::to_string(WEXITSTATUS(status)) + " " + scratch_.read("output.log");
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      // The log is made by run itself and would otherwise turn up in every list of files.
      if (entry.path().filename() != "output.log") names.push_back(entry.path().filename().string());
    }
    // A directory is read in no fixed order. Sorting goes by byte value, so upper-case names come
    // before lower-case ones in the expected lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  test_support::ScratchDirectory scratch_;
  // Refers to the path inside scratch_, so scratch_ has to stay declared before it: members are
  // initialised in the order of declaration.
  const fs::path& folder_ = scratch_.path();
};

TEST_F(FistConvertTest, ARecordingComesBackByteForByteFromTheWireProgramAndFromAList) {
  scratch_.copy_in(FISTLAB_KIT_DIR "/AM-29.DAT");
  const std::string original = scratch_.read("AM-29.DAT");
  // The byte comparisons below depend on this line of the recording, since --wpm 19.1,19 has to
  // reproduce it exactly.
  ASSERT_TRUE(original.find("\r\n 19.1, 19.0\r\n") != std::string::npos);

  EXPECT_TRUE(run("AM-29.DAT wire.json --start 2027-01-02T04:30:00Z").starts_with("0 "));
  const std::string wire = scratch_.read("wire.json");
  // The start time is given in milliseconds since 1970: 2027-01-02T04:30:00Z is 1798864200
  // seconds.
  EXPECT_TRUE(wire.starts_with("{\"ts\": 1798864200000, \"w\": 1, \"s\": \"AM-29\", \"o\": 1, \"c\": [-32767, 2]}\n"))
      << wire.substr(0, 200);
  EXPECT_TRUE(wire.ends_with(", 1]}\n"));
  // The two speeds are given again on the command line, because a conversion without --wpm writes
  // them as 0.0.
  EXPECT_TRUE(run("wire.json AM-WIRE.DAT --wpm 19.1,19").starts_with("0 "));
  EXPECT_EQ(scratch_.read("AM-WIRE.DAT"), original);

  EXPECT_TRUE(run("AM-29.DAT keys.txt").starts_with("0 "));
  EXPECT_TRUE(scratch_.read("keys.txt").starts_with("# AM-29.DAT: 562 key times in ms"));
  EXPECT_TRUE(run("keys.txt AM-LIST.DAT --wpm 19.1,19").starts_with("0 "));
  EXPECT_EQ(scratch_.read("AM-LIST.DAT"), original);
}

// The tone read back by fist-from-audio in noise 30 dB below it: every value within a
// millisecond, but the last space, which the recorder's replay makes again.
TEST_F(FistConvertTest, ARecordingAsAToneComesBackThroughTheToneDetector) {
  scratch_.copy_in(FISTLAB_KIT_DIR "/IM-12.DAT");
  ASSERT_TRUE(run("IM-12.DAT clean.wav --hz 650 --rate 12000").starts_with("0 "));
  tone::AudioSignal signal = tone::read_audio_file(folder_ / "clean.wav");
  EXPECT_EQ(signal.sample_rate_hz, 12000);
  // No keying is passed to keyed_signal, so it yields the noise alone. Its rate and length are
  // taken from the clean tone, so that both have the same number of samples and can be added one
  // by one.
  tone::KeyedSignalDescription noise;
  noise.sample_rate_hz = signal.sample_rate_hz;
  noise.signal_to_noise_db = 30;
  noise.seconds = static_cast<double>(signal.samples.size()) / signal.sample_rate_hz;
  const tone::AudioSignal hiss = tone::keyed_signal({}, noise);
  for (std::size_t i = 0; i < signal.samples.size(); ++i) signal.samples[i] += hiss.samples[i];
  tone::write_wav_file(folder_ / "noisy.wav", signal);

  const std::string command = std::string(FISTLAB_BINARY_DIR "/tools/fist-from-audio ") +
                              (folder_ / "noisy.wav").string() + " " + (folder_ / "IM-BACK.DAT").string() + " > " +
                              (folder_ / "output.log").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << scratch_.read("output.log");
  const std::vector<double> original = test_support::recording_numbers(folder_ / "IM-12.DAT");
  const std::vector<double> back = test_support::recording_numbers(folder_ / "IM-BACK.DAT");
  ASSERT_EQ(back.size(), original.size());
  // The first three numbers are the count and the two speeds, so the key times start at index 3
  // and i - 2 numbers them from 1. The bound leaves out the last two numbers, the final space and
  // the closing 0.
  for (std::size_t i = 3; i + 2 < original.size(); ++i) EXPECT_NEAR(back[i], original[i], 1.0) << "value " << i - 2;
}

TEST_F(FistConvertTest, EveryStationOfAWireRecordingGoesToItsOwnFile) {
  // The stations' packets are interleaved. The space before a station's first key-down is dropped
  // (-300 for A, -200 for B), and the 1 and 2 in the packets add no time. C sends nothing else, so
  // it has no file to fill.
  scratch_.write("wire.json",
                 "{\"ts\": 900, \"w\": 5, \"s\": \"A, Boston\", \"o\": 2, \"c\": [-32767, 2]}\n"
                 "{\"ts\": 2100, \"w\": 5, \"s\": \"B\", \"o\": 2, \"c\": [-200, 100, -100, 100]}\n"
                 "{\"ts\": 2000, \"w\": 5, \"s\": \"A, Boston\", \"o\": 2, \"c\": [-300, 80, -80, 240]}\n"
                 "{\"ts\": 2500, \"w\": 5, \"s\": \"B\", \"o\": 2, \"c\": [-400, 1]}\n"
                 "{\"ts\": 2600, \"w\": 5, \"s\": \"C\", \"o\": 2, \"c\": [-32767, 2]}\n");
  const std::string output = run("wire.json AM-WIRE.DAT");
  EXPECT_EQ(output,
            "0 station \"C\" sent no key-down time: left out\n"
            "written: AM-WIRE-A_Boston.DAT (4 values, station \"A, Boston\")\n"
            "written: AM-WIRE-B.DAT (4 values, station \"B\")\n");
  // The message says 4 values but the file's first line says 5, because that count includes the
  // closing 0. A ends on a key-down of 240, so a space of 0 is added after it to complete the
  // pair. In the file name the comma and blank of "A, Boston" become one underscore.
  EXPECT_EQ(scratch_.read("AM-WIRE-A_Boston.DAT"), " 5 \r\n  0.0,  0.0\r\n   80,  -80,  240,    0,    0\r\n");
  EXPECT_EQ(scratch_.read("AM-WIRE-B.DAT"), " 5 \r\n  0.0,  0.0\r\n  100, -100,  100, -400,    0\r\n");

  // With one station chosen, the output name is used as given, without a station suffix. A station
  // with no key-down time is then an error, not merely left out.
  EXPECT_TRUE(run("wire.json AM-B.DAT --station B --wpm 20").starts_with("0 written: AM-B.DAT (4 values"));
  EXPECT_TRUE(scratch_.read("AM-B.DAT").starts_with(" 5 \r\n 20.0, 20.0\r\n"));
  EXPECT_EQ(run("wire.json AM-D.DAT --station D"),
            "1 fist-convert: wire.json: no station \"D\" in it (it holds \"A, Boston\", \"B\", \"C\")\n");
  EXPECT_EQ(run("wire.json AM-C.DAT --station C"),
            "1 fist-convert: wire.json (station \"C\"): no key-down time in it: an empty recording\n");
}

TEST_F(FistConvertTest, MoreValuesThanARecordingHoldsGoIntoNumberedFiles) {
  std::string list;
  // 10001 pairs are 20002 values: two full files of 10000 and a third with the last pair. Their
  // first lines read 10001 and 3, one more each for the closing 0.
  for (int i = 0; i < 10001; ++i) list += "80\n-80\n";
  scratch_.write("keys.txt", list);
  const std::string output = run("keys.txt IM-LONG.DAT");
  EXPECT_TRUE(
      output.starts_with("0 keys.txt: 20002 values, more than a recording holds (10000): in 3 numbered files\n"))
      << output;
  EXPECT_EQ(files(), (std::vector<std::string>{"IM-LONG-1.DAT", "IM-LONG-2.DAT", "IM-LONG-3.DAT", "keys.txt"}));
  EXPECT_EQ(test_support::recording_numbers(folder_ / "IM-LONG-1.DAT")[0], 10001);
  EXPECT_EQ(scratch_.read("IM-LONG-3.DAT"), " 3 \r\n  0.0,  0.0\r\n   80,  -80,    0\r\n");
}

TEST_F(FistConvertTest, AnExistingFileIsWrittenOverOnlyWithForce) {
  scratch_.write("keys.txt", "80 -80 240 -300\n");
  scratch_.write("IM-OLD.DAT", "old");
  // The existing file is found although its name differs in case. With --force it is written over
  // under its old name, so no second file appears in the list.
  EXPECT_EQ(run("keys.txt im-old.dat"),
            "1 fist-convert: im-old.dat: it exists already (give --force to write over it)\n");
  EXPECT_EQ(scratch_.read("IM-OLD.DAT"), "old");
  EXPECT_TRUE(run("keys.txt im-old.dat --force").starts_with("0 "));
  EXPECT_EQ(scratch_.read("IM-OLD.DAT"), " 5 \r\n  0.0,  0.0\r\n   80,  -80,  240, -300,    0\r\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"IM-OLD.DAT", "keys.txt"}));
}

TEST_F(FistConvertTest, AFaultyInputIsNamedByItsLineAndNothingIsWritten) {
  scratch_.write("bad.json",
                 "{\"ts\": 1, \"s\": \"A\", \"c\": [-300, 80]}\n{\"ts\": 2, \"s\": \"A\", \"c\": [80, x]}\n");
  scratch_.write("nocode.json", "{\"ts\": 1, \"s\": \"A\"}\n");
  scratch_.write("empty.json", "\n");
  scratch_.write("bad.txt", "80 -80\n# comment\n80,-8O\n");
  scratch_.write("spaces.txt", "-80 -300\n");
  scratch_.write("IM-SHORT.DAT", " 5 \r\n  0.0,  0.0\r\n   80,  -80\r\n");
  const std::vector<std::pair<std::string, std::string>> cases{
      {"bad.json AM-OUT.DAT", "bad.json:2: not valid JSON (column 31: syntax error"},
      {"nocode.json AM-OUT.DAT", "nocode.json:1: no code (\"c\")"},
      {"empty.json AM-OUT.DAT", "empty.json: no code packet in it: an empty recording"},
      {"bad.txt AM-OUT.DAT", "bad.txt:3: \"-8O\" is not a whole number of milliseconds"},
      {"spaces.txt out.json", "spaces.txt: no key-down time in it: an empty recording"},
      {"IM-SHORT.DAT out.wav", "IM-SHORT.DAT: the file ends before the values its first line counts"},
  };
  for (const auto& [arguments, message] : cases) {
    const std::string output = run(arguments);
    EXPECT_TRUE(output.starts_with("1 fist-convert: " + message)) << output;
    // One newline means one line of message, with no second complaint after the first fault.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  // Just the inputs are left, so a run that fails leaves no partly written output behind.
  EXPECT_EQ(files(), (std::vector<std::string>{"IM-SHORT.DAT", "bad.json", "bad.txt", "empty.json", "nocode.json",
                                               "spaces.txt"}));
}

TEST_F(FistConvertTest, AnUnreadableInputOrAnUnknownKindIsABadCommandLine) {
  scratch_.write("keys.txt", "80 -80\n");
  fs::create_directory(folder_ / "folder.json");
  // Exit code 2 sets a wrong command line apart from faulty content, which gives 1. Besides
  // unreadable inputs and unknown file kinds, the cases cover options that do not belong to the
  // output (--hz for a .DAT, --wpm for a .wav), values out of range, and a missing output name.
  for (const std::string arguments :
       {"missing.json AM-OUT.DAT", "folder.json AM-OUT.DAT", "keys.txt out.mp3", "keys.wav AM-OUT.DAT",
        "keys.txt other.csv", "keys.txt AM-OUT.DAT --hz 600", "keys.txt out.wav --wpm 20", "keys.txt out.wav --hz 9000",
        "keys.txt out.json --wpm 0", "keys.txt out.json --start yesterday", "keys.txt"}) {
    EXPECT_TRUE(run(arguments).starts_with("2 fist-convert: ")) << arguments;
  }
  EXPECT_EQ(files(), (std::vector<std::string>{"folder.json", "keys.txt"}));
}

}  // namespace
