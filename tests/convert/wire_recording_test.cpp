// The wire program's JSON lines read into one recording per station, and a recording
// written back as the packets a sounder plays.
#include "convert/wire_recording.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "convert/conversion_error.h"
#include "convert/recording_values.h"

namespace convert {
namespace {

using Values = std::vector<std::int16_t>;
using Stations = std::vector<std::pair<std::string, Values>>;

Stations stationsOf(const std::string& text) {
  Stations stations;
  for (const StationKeying& s : stationKeying(readWirePackets(text))) {
    stations.emplace_back(s.station, recordingValues(s.signedMs));
  }
  return stations;
}

struct WireCase {
  std::string name;
  std::string text;
  Stations expected;
};

TEST(WireRecordingTest, PacketsBecomeOneRecordingPerStation) {
  const std::vector<WireCase> cases{
      {"markers at the start and the end",
       R"({"ts": 1, "w": 5, "s": "A", "o": 2, "c": [-32767, 2]}
{"ts": 2, "w": 5, "s": "A", "o": 2, "c": [-300, 80, -80, 240]}
{"ts": 3, "w": 5, "s": "A", "o": 2, "c": [-700, 1]}
)",
       {{"A", {80, -80, 240, -700}}}},
      {"a space that spans a latch and an unlatch is one space",
       R"({"ts": 1, "s": "A", "c": [-1000, 80]}
{"ts": 2, "s": "A", "c": [-300, 1]}
{"ts": 3, "s": "A", "c": [-200, 2]}
{"ts": 4, "s": "A", "c": [-100, 80]})",
       {{"A", {80, -600, 80, 0}}}},
      {"two stations interleaved, lines out of time order",
       R"({"ts": 1000, "s": "B", "c": [-32767, 2]}
{"ts": 900, "s": "A, Boston", "c": [-32767, 2]}
{"ts": 2100, "s": "B", "c": [-200, 100, -100, 100]}
{"ts": 2000, "s": "A, Boston", "c": [-300, 80, -80, 240]}
{"ts": 3000, "s": "A, Boston", "c": [-400, 80]}
{"ts": 2500, "s": "B", "c": [-400, 1]})",
       {{"A, Boston", {80, -80, 240, -400, 80, 0}}, {"B", {100, -100, 100, -400}}}},
      {"pauses longer than a recording holds",
       R"({"ts": 1, "s": "A", "c": [80, -40000, 80]}
{"ts": 2, "s": "A", "c": [-32767, 80, -9999, 80, -10000]})",
       {{"A", {80, -9999, 80, -9999, 80, -9999, 80, -9999}}}},
      {"a packet beginning with a pause",
       R"({"ts": 1, "s": "A", "c": [-500, 80, -80, 80]}
{"ts": 2, "s": "A", "c": [-400, 120]})",
       {{"A", {80, -80, 80, -400, 120, 0}}}},
      {"packets of one time stamp keep the file's order; blank lines and CR LF",
       "{\"ts\": 5, \"s\": \"A\", \"c\": [90]}\r\n\r\n{\"ts\": 5, \"s\": \"A\", \"c\": [-60, 30]}\r\n",
       {{"A", {90, -60, 30, 0}}}},
  };
  for (const WireCase& c : cases) EXPECT_EQ(stationsOf(c.text), c.expected) << c.name;
}

TEST(WireRecordingTest, AMalformedLineIsNamed) {
  const std::string good = "{\"ts\": 1, \"s\": \"A\", \"c\": [-300, 80]}\n";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"{\"ts\": 2, \"s\": \"A\", c: [80]}", "not valid JSON (column 21: syntax error"},
      {"{\"ts\": 1e400, \"s\": \"A\", \"c\": [80]}", "not valid JSON (number overflow parsing '1e400')"},
      {"[80, -80]", "not a JSON object"},
      {"{\"ts\": 2, \"s\": \"A\"}", "no code (\"c\")"},
      {"{\"ts\": 2, \"s\": \"A\", \"c\": 80}", "the code (\"c\") is not a list"},
      {"{\"ts\": 2, \"s\": \"A\", \"c\": [80, \"-80\"]}",
       "value 2 of the code (\"-80\") is not a whole number of milliseconds"},
      {"{\"ts\": 2, \"s\": \"A\", \"c\": [80.5]}", "value 1 of the code (80.5) is not a whole number of milliseconds"},
      {"{\"ts\": 2, \"s\": \"A\", \"c\": [4294967296]}", "value 1 of the code (4294967296) is not a whole number"},
      {"{\"s\": \"A\", \"c\": [80]}", "no time stamp (\"ts\")"},
      {"{\"ts\": \"2\", \"s\": \"A\", \"c\": [80]}", "the time stamp (\"ts\") is not a number"},
      {"{\"ts\": 2, \"c\": [80]}", "no station (\"s\")"},
      {"{\"ts\": 2, \"s\": 7, \"c\": [80]}", "the station (\"s\") is not a text"},
  };
  for (const auto& [line, problem] : cases) {
    try {
      readWirePackets(good + "\n" + line + "\n" + good);
      ADD_FAILURE() << line << " was taken";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.line, 3) << line;
      EXPECT_TRUE(std::string(error.what()).starts_with(problem)) << error.what();
      EXPECT_EQ(describe(error, "w.json"), "w.json:3: " + std::string(error.what()));
    }
  }
}

TEST(WireRecordingTest, AStationWithoutKeyingIsAnEmptyRecording) {
  const std::vector<StationKeying> stations =
      stationKeying(readWirePackets("{\"ts\": 1, \"s\": \"A\", \"c\": [-32767, 2]}\n"
                                    "{\"ts\": 2, \"s\": \"A\", \"c\": [-500, 1]}\n"));
  ASSERT_EQ(stations.size(), 1u);
  EXPECT_THROW(recordingValues(stations[0].signedMs), ConversionError);
  EXPECT_TRUE(readWirePackets("\n \n").empty());
}

// A word ends at a space of at least the letter-to-word boundary (4.58 elements in
// International) times the lower quartile of the marks, here 80 ms: 366.6 ms.
TEST(WireRecordingTest, ARecordingIsWrittenOnePacketAWordBetweenTheLatchMarkers) {
  const Values values{80, -80, 240, -367, 80, -80, 80, -366, 80, -300};
  const std::string text =
      wireRecordingText(values, morse::CodeForm::International, {.startMs = 1000, .wire = 7, .station = "ES, \"Ed\""});
  EXPECT_EQ(text,
            "{\"ts\": 1000, \"w\": 7, \"s\": \"ES, \\\"Ed\\\"\", \"o\": 1, \"c\": [-32767, 2]}\n"
            "{\"ts\": 2400, \"w\": 7, \"s\": \"ES, \\\"Ed\\\"\", \"o\": 1, \"c\": [-1000, 80, -80, 240]}\n"
            "{\"ts\": 3453, \"w\": 7, \"s\": \"ES, \\\"Ed\\\"\", \"o\": 1, \"c\": [-367, 80, -80, 80, -366, 80]}\n"
            "{\"ts\": 3753, \"w\": 7, \"s\": \"ES, \\\"Ed\\\"\", \"o\": 1, \"c\": [-300, 1]}\n");
  EXPECT_EQ(stationsOf(text), (Stations{{"ES, \"Ed\"", values}}));
}

TEST(WireRecordingTest, AMarkTheMarkersWouldTakeIsWrittenAsTheShortestOther) {
  const std::string text =
      wireRecordingText(Values{1, -80, 2, -80, 3, -80}, morse::CodeForm::American, {.station = "A"});
  EXPECT_EQ(stationsOf(text), (Stations{{"A", {3, -80, 3, -80, 3, -80}}})) << text;
}

TEST(WireRecordingTest, AClosingSpaceOfNothingComesBack) {
  const Values values{80, -80, 240, 0};
  const std::string text = wireRecordingText(values, morse::CodeForm::American, {.station = "A"});
  EXPECT_NE(text.find("\"c\": [0, 1]}"), std::string::npos) << text;
  EXPECT_EQ(stationsOf(text), (Stations{{"A", values}}));
}

TEST(RecordingValuesTest, PartsOfAtMostSoManyValuesEachEndOnASpace) {
  Values values;
  for (int i = 0; i < 25; ++i) values.insert(values.end(), {80, -80});
  const auto parts = recordingParts(values, 20);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].size(), 20u);
  EXPECT_EQ(parts[2].size(), 10u);
  for (const auto& part : parts) EXPECT_LT(part.back(), 0);
}

}  // namespace
}  // namespace convert
