// fistlab-report given a wire program's recording: a section per station that keyed,
// each analysed as a recording the kit's recorder would have saved.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "convert/wire_recording.h"
#include "tests/support/recording_numbers.h"
#include "tests/support/scratch_directory.h"

namespace report {
namespace {

using nlohmann::json;

class WireReportTest : public ::testing::Test {
 protected:
  // The exit status and then, after a blank, what the report said on stderr.
  std::string run(const std::string& arguments) {
    const std::string command = "cd " + scratch_.path().string() +
                                " && " FISTLAB_BINARY_DIR "/programs/fistlab-report " + arguments + " 2> errors.txt";
    const int status = std::system(command.c_str());
    return std::to_string(WEXITSTATUS(status)) + " " + scratch_.read("errors.txt");
  }

  test_support::ScratchDirectory scratch_;
};

TEST_F(WireReportTest, EveryStationThatKeyedIsASectionOfItsOwn) {
  scratch_.copy_in(FISTLAB_KIT_DIR "/AM-29.DAT");
  std::vector<std::int16_t> values;
  const std::vector<double> numbers = test_support::recording_numbers(scratch_.path() / "AM-29.DAT");
  for (std::size_t i = 3; i + 1 < numbers.size(); ++i) values.push_back(static_cast<std::int16_t>(numbers[i]));
  const std::string ed = convert::wireRecordingText(values, morse::CodeForm::American,
                                                    {.startMs = 1798864200000, .wire = 3, .station = "ES, Ed"});
  // The packets of another station, and of one that only opened and closed its key,
  // come between Ed's.
  const std::size_t second = ed.find('\n', ed.find('\n') + 1) + 1;
  const std::string others =
      "{\"ts\": 1798864203000, \"w\": 3, \"s\": \"B\", \"o\": 2, \"c\": [-32767, 2]}\n"
      "{\"ts\": 1798864204000, \"w\": 3, \"s\": \"C\", \"o\": 2, \"c\": [-32767, 2]}\n"
      "{\"ts\": 1798864205000, \"w\": 3, \"s\": \"B\", \"o\": 2, \"c\": [-900, 80, -80, 80, -80, 80, -80, 80]}\n"
      "{\"ts\": 1798864206000, \"w\": 3, \"s\": \"C\", \"o\": 2, \"c\": [-500, 1]}\n";
  scratch_.write("wire.json", ed.substr(0, second) + others + ed.substr(second));

  EXPECT_EQ(run("wire.json AM-29.DAT --json report.json"),
            "0 fistlab-report: wire.json: station \"C\" sent no key-down time: left out\n"
            "fistlab-report: wire-B.json: the recording holds no character speed, so the analysis starts from an "
            "element width of 0 (give --character-wpm)\n");
  const json report = json::parse(scratch_.read("report.json"));
  ASSERT_EQ(report.size(), 3u);
  EXPECT_EQ(report[0]["file"], "wire-ES_Ed.json");
  EXPECT_EQ(report[1]["file"], "wire-B.json");
  EXPECT_EQ(report[1]["recording"]["values"], 9);
  EXPECT_EQ(report[2]["file"], "AM-29.DAT");
  // The speeds a recorder would have saved are those it did save.
  EXPECT_EQ(report[0]["recording"], report[2]["recording"]);
  EXPECT_EQ(report[0]["decodedText"], report[2]["decodedText"]);
  EXPECT_EQ(report[0]["overall"], report[2]["overall"]);
}

TEST_F(WireReportTest, AMalformedWireRecordingIsNamedByItsLine) {
  scratch_.write("wire.json", "{\"ts\": 1, \"s\": \"A\", \"c\": [-300, 80]}\n{\"ts\": 2, \"s\": \"A\"}\n");
  EXPECT_EQ(run("wire.json --json report.json"), "1 fistlab-report: wire.json:2: no code (\"c\")\n");
}

}  // namespace
}  // namespace report
