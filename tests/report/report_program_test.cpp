// fistlab-report run as a user runs it: the files it writes, the recordings it
// cannot read, its page in a real browser and the progress over many recordings.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "fist_recording.h"
#include "tests/support/scratch_directory.h"
#include "tools/png_image.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tools::PngImage;
using tools::readPng;

// The tests tell three statuses apart: 0 when everything was reported, 1 when a recording could
// not be read or an output not written, 2 when the command line or the intended text was refused.
struct ProgramRun {
  int status = -1;
  std::string errors;
};

// Binary mode keeps line ends and picture bytes as they are. A file that cannot be opened reads as
// an empty string, so callers notice it through their own checks on the contents.
std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Built from the range of characters, each converted to its unsigned value: the first byte of a
// PNG, 0x89, is negative where `char` is signed and becomes 137 here.
std::vector<std::uint8_t> fileBytes(const fs::path& file) {
  const std::string text = fileText(file);
  return {text.begin(), text.end()};
}

// Runs the program in `directory` with the arguments as a shell reads them.
ProgramRun runProgram(const fs::path& directory, const std::string& arguments) {
  // The messages go to a file in the same directory, written afresh by each run. Relative names in
  // the arguments are resolved there too, because the command changes into it first.
  const fs::path errors = directory / "errors.txt";
  const std::string command = "cd '" + directory.string() + "' && " + FISTLAB_BINARY_DIR + "/programs/fistlab-report " +
                              arguments + " >/dev/null 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  // If the shell did not exit normally the status becomes -1, which equals none of the statuses
  // the tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(errors)};
}

// Text content of the markup the report writes, its five escapes undone.
std::string unescaped(std::string text) {
  // "&amp;" has to be undone last. The markup "&amp;lt;" stands for the text "&lt;"; with the
  // ampersand first it would turn into "&lt;" and then wrongly into "<".
  for (const auto& [escape, character] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}) {
    // The search goes on behind the character just put in, so an ampersand that was restored
    // cannot become the start of another escape: "&amp;amp;" gives "&amp;".
    for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + 1)) {
      text.replace(at, escape.size(), character);
    }
  }
  return text;
}

// A closing line break adds no empty line, while an empty line in the middle is kept: "a\n\nb\n"
// gives three lines. The tests rely on this when they compare counts.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The rows of a CSV file without quoted fields, by the names of its header.
std::vector<std::map<std::string, std::string>> csvRows(const std::string& text) {
  const std::vector<std::string> all = lines(text);
  auto fieldsOf = [](const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Takes the fields that end at a comma. The rest of the line is added after the loop even if
    // it is empty, so "a,,b," gives four fields, the second and fourth empty.
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
      fields.push_back(line.substr(start, comma - start));
    }
    fields.push_back(line.substr(start));
    return fields;
  };
  std::vector<std::map<std::string, std::string>> rows;
  if (all.empty()) return rows;
  const std::vector<std::string> header = fieldsOf(all.front());
  for (std::size_t i = 1; i < all.size(); ++i) {
    const std::vector<std::string> fields = fieldsOf(all[i]);
    std::map<std::string, std::string> row;
    // A row shorter than the header lacks its last columns. Callers look values up with `[]` on a
    // copy of the row, which gives an empty string for such a column.
    for (std::size_t k = 0; k < header.size() && k < fields.size(); ++k) row[header[k]] = fields[k];
    rows.push_back(std::move(row));
  }
  return rows;
}

// The values of a recording file after its count and two speeds, the closing 0 included.
std::vector<int> recordedValues(const fs::path& file) {
  std::string text = fileText(file);
  // With commas turned to blanks, `>>` can read straight through. "3\r\n20,20\r\n60,-60,180\r\n"
  // gives 60, -60 and 180.
  for (char& c : text) {
    if (c == ',') c = ' ';
  }
  std::istringstream in(text);
  // The count is read to get past it and is not compared with the values found. The speeds may
  // have decimals, such as "0.0", which reading into an int would leave half read.
  float count = 0, characterSpeed = 0, wordSpeed = 0;
  in >> count >> characterSpeed >> wordSpeed;
  std::vector<int> values;
  for (int value; in >> value;) values.push_back(value);
  return values;
}

// A copy of a recording with every value times `scale` (a faster or slower fist).
void writeScaled(const fs::path& from, const fs::path& to, double scale) {
  const std::vector<int> values = recordedValues(from);
  std::ofstream out(to);
  // The count is written anew from the values, the closing 0 among them, and both speeds are set
  // to 0.
  out << values.size() << "\n0,0\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The cast cuts towards zero, so marks and spaces shrink alike: 65 and -65 times 1.1 become 71
    // and -71. The sign, which tells mark from space, stays, and so does the closing 0. After
    // every twelfth value a line break takes the comma's place.
    out << static_cast<int>(values[i] * scale) << (i % 12 == 11 ? "\n" : ",");
  }
  out << "\n";
}

// `as` may name a file in a subdirectory, which must exist already because `copy_file` creates
// none. An older copy is replaced.
void copyFromKit(const fs::path& directory, const std::string& name, const std::string& as = "") {
  fs::copy_file(fs::path(FISTLAB_KIT_DIR) / name, directory / (as.empty() ? name : as),
                fs::copy_options::overwrite_existing);
}

// What IM-12.DAT says when read without a mistake. Tests expect an accuracy of exactly 100 percent
// against it, so it has to change together with that recording.
constexpr const char* im12Text =
    "CQ CQ CQ DE TEST TEST K R TNX FER CALL UR RST 599 599 NAME IS ALEX QTH BERLIN WX HR IS SUNNY";

// Six recordings go in, of which two can be reported. The others cost one message each, in the
// order of the command line, and turn the status to 1 without stopping the rest.
TEST(ReportProgram, ReportsEveryRecordingThatLoadsAndNamesTheOthersWithTheError) {
  const test_support::ScratchDirectory directory;
  copyFromKit(directory.path(), "IM-12.DAT");
  copyFromKit(directory.path(), "AM-29.DAT");
  // Announces five values and holds two, so reading runs past the end of the file.
  std::ofstream(directory.path() / "IM-CUT.DAT") << "5\n20,20\n100,-100\n";
  std::ofstream(directory.path() / "NOTES.DAT") << "3\n20,20\n100,0\n";
  // A good recording beside a settings file that is cut short.
  fs::create_directory(directory.path() / "cut");
  copyFromKit(directory.path(), "IM-12.DAT", "cut/IM-12.DAT");
  // A settings file beside the recording is used in place of the kit's, so this one spoils a
  // recording that loads well in the directory above. The message names the settings file and then
  // the recording it was read for.
  std::ofstream(directory.path() / "cut" / "IM-UNITS.DTA") << "1,3\n";
  const ProgramRun run =
      runProgram(directory.path(),
                 "IM-12.DAT IM-CUT.DAT IM-GONE.DAT NOTES.DAT cut/IM-12.DAT AM-29.DAT --json all.json --csv all.csv "
                 "--pictures pictures");
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> errors = lines(run.errors);
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                "fistlab-report: IM-CUT.DAT: error 62, input past the end of the file",
                "fistlab-report: IM-GONE.DAT: error 53, file not found",
                "fistlab-report: NOTES.DAT: the code form is not known: the name does not begin with AM- or "
                "IM- (give --form)",
                "fistlab-report: cut/IM-UNITS.DTA: error 62, input past the end of the file (for cut/IM-12.DAT)",
            }));

  const json all = json::parse(fileText(directory.path() / "all.json"));
  ASSERT_TRUE(all.is_array());
  ASSERT_EQ(all.size(), 2u);
  const std::vector<std::string> csv = lines(fileText(directory.path() / "all.csv"));
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(csv.front(), "file,index,word,character,kind,ms,class,ratio");
  // Runs on through both documents, because the CSV holds the recordings one after the other under
  // a single header, which is row 0. The check after the loop shows that no row is left over.
  std::size_t row = 1;
  for (const json& document : all) {
    const std::string name = document["file"];
    SCOPED_TRACE(name);
    EXPECT_EQ(document["schema"], "fistlab-report");
    EXPECT_EQ(document["version"], 2);
    EXPECT_EQ(document["form"], name == "AM-29.DAT" ? "american" : "international");

    // Every value of the file is one element, in order, and one CSV row.
    const std::vector<int> values = recordedValues(directory.path() / name);
    const json& elements = document["elements"];
    // Stops here if the counts differ, since the loop below indexes `elements` by the positions of
    // `values`.
    ASSERT_EQ(elements.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i, ++row) {
      const json& e = elements[i];
      EXPECT_EQ(e["ms"], std::abs(values[i])) << i;
      // A space is stored as a negative value and its sign is dropped in "ms". The closing 0 is
      // not above zero, so it counts as a space of 0 ms.
      EXPECT_EQ(e["kind"], values[i] > 0 ? "mark" : "space") << i;
      // Checked before `csv[row]` is read, so a CSV with too few rows ends the test instead of
      // being read past its end.
      ASSERT_LT(row, csv.size());
      EXPECT_TRUE(csv[row].starts_with(name + "," + std::to_string(i) + ",")) << csv[row];
    }

    // One picture per reported word, and the trace names the decoded characters in order.
    const fs::path pictures = directory.path() / "pictures" / fs::path(name).stem();
    const std::optional<PngImage> overall = readPng(fileBytes(pictures / "overall.png"));
    ASSERT_TRUE(overall);
    EXPECT_EQ(overall->width, 640);
    EXPECT_EQ(overall->height, 480);
    const std::size_t words = document["words"].size();
    ASSERT_GT(words, 0u);
    // Goes one number past the word count: the pictures 1 to `words` must be there and the next
    // one must not, which shows up a picture too many as well as one too few.
    for (std::size_t w = 1; w <= words + 1; ++w) {
      char picture[16];
      // "word-001.png" takes 13 bytes with its closing zero; the 16 bytes leave room for numbers
      // of up to six digits.
      std::snprintf(picture, sizeof picture, "word-%03zu.png", w);
      EXPECT_EQ(fs::exists(pictures / picture), w <= words) << picture;
    }
    std::string traced;
    const std::string trace = fileText(pictures / "trace.svg");
    // Takes the text elements that hold plain text, in file order, which has to be the order of
    // the decoded characters.
    const std::regex text("<text[^>]*>([^<]*)</text>");
    for (std::sregex_iterator t(trace.begin(), trace.end(), text), end; t != end; ++t)
      traced += unescaped((*t)[1].str());
    std::string decoded = document["decodedText"];
    // The trace labels characters and not the gaps between words, so the blanks go before the
    // comparison.
    std::erase(decoded, ' ');
    EXPECT_EQ(traced, decoded);
  }
  EXPECT_EQ(row, csv.size());
}

// Asked for no file, the report says on the terminal what a learner wants first; asked
// for a file, it says nothing there.
TEST(ReportProgram, WithoutAnOutputPrintsTheDecodedTextTheAccuracyAndTheHabits) {
  const test_support::ScratchDirectory directory;
  copyFromKit(directory.path(), "IM-12.DAT");
  // Has a command of its own because `runProgram` throws standard output away, and that output is
  // the subject here. It also expects status 0 from each run.
  const auto terminal = [&](const std::string& arguments) {
    const std::string command = "cd '" + directory.path().string() + "' && " + FISTLAB_BINARY_DIR +
                                "/programs/fistlab-report " + arguments + " >out.txt 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << arguments;
    return lines(fileText(directory.path() / "out.txt"));
  };
  const std::vector<std::string> scored = terminal("IM-12.DAT --text-string 'CQ CQ CQ DE TEST TEST K'");
  ASSERT_GE(scored.size(), 4u);
  EXPECT_EQ(scored[0], "IM-12.DAT");
  EXPECT_TRUE(scored[1].starts_with("  decoded:  CQ CQ CQ DE TEST TEST K R TNX")) << scored[1];
  // The 17 are the characters of the given text without its blanks: 2 + 2 + 2 + 2 + 4 + 4 + 1.
  EXPECT_TRUE(scored[2].starts_with("  accuracy: ") && scored[2].ends_with(" of 17 characters right)")) << scored[2];
  EXPECT_TRUE(scored[3].starts_with("  habits:   ")) << scored[3];
  EXPECT_LE(scored.size(), 6u);
  EXPECT_EQ(terminal("IM-12.DAT")[2], "  accuracy: no text to score against (give --text or --text-string)");
  EXPECT_TRUE(terminal("IM-12.DAT --json report.json").empty());
}

// Follows options from the command line into the JSON and pins the layout of the document. A key
// added, dropped or renamed fails here, as a reminder that readers of the format are affected.
TEST(ReportProgram, OneRecordingIsOneDocumentWithTheOptionsItWasAnalysedWith) {
  const test_support::ScratchDirectory directory;
  copyFromKit(directory.path(), "IM-12.DAT");
  const ProgramRun run = runProgram(directory.path(),
                                    "IM-12.DAT --separation g --mark-ratio 1.3 --space-ratio 1.4 --element-ms 90 "
                                    "--json one.json --csv one.csv");
  ASSERT_EQ(run.status, 0) << run.errors;
  const json document = json::parse(fileText(directory.path() / "one.json"));
  // A single recording is an object by itself; with several on the command line the file holds an
  // array.
  ASSERT_TRUE(document.is_object());
  // Given as "g" and reported as the capital.
  EXPECT_EQ(document["options"]["separation"], "G");
  // Compared as floats within a few units of the last place, because JSON carries the number as a
  // double or as decimal text and 1.3 has no exact binary form.
  EXPECT_FLOAT_EQ(document["options"]["markDifferenceRatio"].get<float>(), 1.3f);
  EXPECT_FLOAT_EQ(document["options"]["spaceDifferenceRatio"].get<float>(), 1.4f);
  EXPECT_FLOAT_EQ(document["options"]["elementMs"].get<float>(), 90);
  // No settings file lies beside this recording, so the kit's is used and named with its full
  // path.
  EXPECT_EQ(document["settingsFile"], fs::path(FISTLAB_KIT_DIR).append("IM-UNITS.DTA").string());
  // Version 2 of the document: its keys as docs/file-formats.md lists them.
  const auto keys = [](const json& object) {
    // The JSON library keeps the keys of an object sorted, so the expected lists are alphabetical,
    // whatever order the program wrote them in.
    std::vector<std::string> names;
    for (const auto& [key, value] : object.items()) names.push_back(key);
    return names;
  };
  EXPECT_EQ(keys(document),
            (std::vector<std::string>{"characters", "decodedText", "elements", "file", "form", "options", "overall",
                                      "recording", "schema", "settingsFile", "version", "wordTotal", "words"}));
  EXPECT_EQ(keys(document["overall"]),
            (std::vector<std::string>{"boundaries", "characterWpm", "classes", "dotSpeedPerSecond", "dotWeighting",
                                      "firstPosition", "lastPosition", "pass", "ratios", "unitEstimateMs",
                                      "weightingPercent", "wordWpm"}));
  EXPECT_EQ(keys(document["overall"]["classes"]),
            (std::vector<std::string>{"dash", "dot", "elementSpace", "letterSpace", "wordSpace"}));
  EXPECT_EQ(keys(document["overall"]["boundaries"]), (std::vector<std::string>{"dotDash", "letterSpace", "wordSpace"}));
  EXPECT_EQ(keys(document["elements"][0]),
            (std::vector<std::string>{"character", "class", "index", "kind", "ms", "position", "ratio", "word"}));
  // With one recording there is no "file" column, unlike the header for several.
  EXPECT_EQ(lines(fileText(directory.path() / "one.csv")).front(), "index,word,character,kind,ms,class,ratio");
}

// Each line is refused as a whole with status 2, which sets it apart from a recording that fails
// to load. Among them, a mark ratio without the separation "G" is refused, though the same ratio
// is accepted together with it.
TEST(ReportProgram, RefusesACommandLineThatAsksForNothingItCanDo) {
  const test_support::ScratchDirectory directory;
  copyFromKit(directory.path(), "IM-12.DAT");
  for (const std::string& arguments : {
           std::string(""),
           std::string("IM-12.DAT --character-wpm 0"),
           std::string("IM-12.DAT --element-ms fast"),
           std::string("IM-12.DAT --separation X"),
           std::string("IM-12.DAT --mark-ratio 1.3"),
           std::string("IM-12.DAT --text T.TXT --text-string CQ"),
           std::string("IM-12.DAT --text NO-SUCH.TXT"),
           std::string("IM-12.DAT --form morse"),
       }) {
    const ProgramRun run = runProgram(directory.path(), arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_TRUE(run.errors.starts_with("fistlab-report: ")) << arguments << ": " << run.errors;
  }
}

// The number of pixels of one colour in an RGB or RGBA screenshot.
std::size_t pixelsOf(const PngImage& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::size_t n = 0;
  const auto step = static_cast<std::size_t>(image.channels);
  // The bound is checked for a whole pixel, so a cut last pixel is not read. The step skips the
  // alpha of an RGBA image. The image needs at least three channels, which callers must make sure
  // of.
  for (std::size_t at = 0; at + step <= image.pixels.size(); at += step) {
    n += image.pixels[at] == red && image.pixels[at + 1] == green && image.pixels[at + 2] == blue;
  }
  return n;
}

// Gives the first path that exists, or nothing, in which case the browser part of the test is
// skipped.
std::optional<fs::path> chromium() {
  for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (fs::exists(candidate)) return fs::path(candidate);
  }
  return std::nullopt;
}

TEST(ReportPage, StandsAloneAndShowsTheMistakesAndPicturesInABrowser) {
  const test_support::ScratchDirectory directory;
  // Elements count from 1 and alternate mark and space. H is dot, space, dot, space, dot, space,
  // dot, so number 6 is its third space. At 2.6 units instead of 1 it looks like a letter space
  // and splits H into three dots and one dot, S and E.
  recordWithFist(directory.path(), morse::CodeForm::International, "HE JOB", {"6=2.6"}, "IM-PAGE.DAT");
  const ProgramRun run = runProgram(
      directory.path(), "IM-PAGE.DAT --text-string 'he job' --character-wpm 20 --overall-wpm 20 --html page.html");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string page = fileText(directory.path() / "page.html");
  EXPECT_NE(page.find("H read as S+E: the third element space, 2.6 elements, crossed the letter-space boundary 1.73"),
            std::string::npos);
  // The faulty element marked on the trace with its width.
  EXPECT_NE(page.find("fill-opacity=\"0.25\"><title>H read as S+E"), std::string::npos);
  EXPECT_NE(page.find(">2.6</text>"), std::string::npos);
  // Nothing is fetched: no script, no style sheet or frame, every source inline.
  for (const char* fetching : {"<script", "<link", "<iframe", "url(", "@import"}) {
    EXPECT_EQ(page.find(fetching), std::string::npos) << fetching;
  }
  // Captures at most 22 characters, the exact length of "data:image/png;base64,", so the match
  // stops before the long picture data.
  const std::regex source(R"re(src="([^"]{0,22}))re");
  std::size_t sources = 0;
  for (std::sregex_iterator s(page.begin(), page.end(), source), end; s != end; ++s, ++sources) {
    EXPECT_TRUE((*s)[1].str().starts_with("data:image/png;base64,")) << (*s)[1];
  }
  EXPECT_GE(sources, 2u);  // the overall histograms and each word's

  const std::optional<fs::path> browser = chromium();
  // Comes after the checks of the markup, so those are made even on a machine without a browser.
  if (!browser) GTEST_SKIP() << "no Chromium installed";
  const fs::path shot = directory.path() / "shot.png";
  // The profile goes into the scratch directory, so the run neither depends on the user's own
  // browser profile nor changes it. The window is tall because the screenshot covers the window
  // and not the whole page.
  const std::string command = browser->string() + " --headless --no-sandbox --disable-gpu --hide-scrollbars " +
                              "--user-data-dir='" + (directory.path() / "profile").string() + "' --screenshot='" +
                              shot.string() + "' --window-size=1000,2400 'file://" +
                              (directory.path() / "page.html").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::optional<PngImage> image = readPng(fileBytes(shot));
  ASSERT_TRUE(image);
  // `pixelsOf` reads three bytes for each pixel, which a grey image would not have.
  ASSERT_GE(image->channels, 3);
  EXPECT_EQ(image->width, 1000);
  // The wrong character marked in its colour, the histograms (black, as on the screen)
  // drawn from their inline pictures.
  EXPECT_GT(pixelsOf(*image, 0xff, 0xbb, 0xbb), 100u);
  // That is 192,000 pixels, against the 307,200 of one picture of 640 by 480. Black text alone
  // would not come near it, so a picture that failed to load is noticed.
  EXPECT_GT(pixelsOf(*image, 0, 0, 0), 640u * 300);
}

TEST(ReportProgress, PlotsTheRecordingsOldestFirstByTheDateInTheNameElseTheFileTime) {
  const test_support::ScratchDirectory directory;
  const fs::path kitRecording = fs::path(FISTLAB_KIT_DIR) / "IM-12.DAT";
  // Later is faster: each file's values shrink with its date.
  writeScaled(kitRecording, directory.path() / "IM-OLD.DAT", 1.2);
  // Its file time is set to 2026 below, against a name that says January 2024. If the file time
  // won, this recording would be plotted last instead of second.
  writeScaled(kitRecording, directory.path() / "IM-20240115.DAT", 1.1);
  writeScaled(kitRecording, directory.path() / "IM-2024-03-01.DAT", 1.0);
  writeScaled(kitRecording, directory.path() / "IM-NEW.DAT", 0.9);
  const auto at = [](int year) {
    // The parts start at zero, so the month is January. The day has to be set, because day 0 would
    // mean the last day of the month before.
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mday = 1;
    // The file clock may count from another starting point than the system clock. The distance
    // from now is therefore worked out on the system clock and added to the file clock's now.
    return fs::file_time_type::clock::now() +
           (std::chrono::system_clock::from_time_t(timegm(&parts)) - std::chrono::system_clock::now());
  };
  fs::last_write_time(directory.path() / "IM-OLD.DAT", at(2023));
  fs::last_write_time(directory.path() / "IM-NEW.DAT", at(2025));
  fs::last_write_time(directory.path() / "IM-20240115.DAT", at(2026));

  // The files are named out of order on purpose, so the order of the rows has to come from the
  // dates and not from the command line.
  const ProgramRun run = runProgram(directory.path(),
                                    "IM-NEW.DAT IM-2024-03-01.DAT IM-OLD.DAT IM-20240115.DAT "
                                    "--character-wpm 12 --overall-wpm 12 --text-string '" +
                                        std::string(im12Text) + "' --progress progress.html");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The CSV was not asked for by name: `--progress` writes it beside the page, with the same stem.
  const std::vector<std::map<std::string, std::string>> rows = csvRows(fileText(directory.path() / "progress.csv"));
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::string> dates{"2023-01-01", "2024-01-15", "2024-03-01", "2025-01-01"};
  const std::vector<std::string> files{"IM-OLD.DAT", "IM-20240115.DAT", "IM-2024-03-01.DAT", "IM-NEW.DAT"};
  double slower = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::map<std::string, std::string> row = rows[i];
    EXPECT_EQ(row["date"], dates[i]);
    EXPECT_EQ(row["file"], files[i]);
    EXPECT_EQ(row["form"], "international");
    const double characterWpm = std::stod(row["characterWpm"]);
    // The scales fall from 1.2 to 0.9 along the dates, so each speed must be above the one before.
    // A wrong order of the values would fail here even if the names were right.
    EXPECT_GT(characterWpm, slower) << files[i];
    slower = characterWpm;
    EXPECT_EQ(row["accuracyPercent"], "100.0");  // every one keyed the text without a mistake
    EXPECT_EQ(row["wordSpacingPercent"], "100.0");
    EXPECT_EQ(row["weakestLetters"], "");
    EXPECT_EQ(row["deviation_longDash"], "");  // no class of American Morse
  }
  const std::string page = fileText(directory.path() / "progress.html");
  std::size_t plots = 0;
  // Counts the plots by their opening tags, moving one character on after each hit so that the
  // same tag is not found again.
  for (std::size_t svg = page.find("<svg"); svg != std::string::npos; svg = page.find("<svg", svg + 1)) ++plots;
  EXPECT_EQ(plots, 11u);  // two speeds, weighting, dash ratio, the two accuracies, the five classes' deviations
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

}  // namespace
}  // namespace report

namespace report {
namespace {

// What a run left: its status, its messages, and the score of its JSON, if any.
struct ScoredRun {
  // The score is empty when the program wrote no JSON, which is how a refusal shows here.
  ProgramRun run;
  std::optional<json> score;
};

ScoredRun scoreWithText(const fs::path& directory, const std::string& textBytes) {
  // The temporary stream closes at the end of this statement, so the text is complete on disk
  // before the program starts.
  std::ofstream(directory / "text.txt", std::ios::binary) << textBytes;
  // One directory serves several cases in turn. Without this a refused text would seem to have the
  // score that an earlier case left behind.
  fs::remove(directory / "score.json");
  ScoredRun r{runProgram(directory, "IM-12.DAT --text text.txt --json score.json"), std::nullopt};
  if (fs::exists(directory / "score.json")) r.score = json::parse(fileText(directory / "score.json"))["score"];
  return r;
}

std::string utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Each character gets a zero byte before or after it: "C" is 00 43 with the high byte first and
  // 43 00 with the low byte first. That holds for ASCII alone. The braces build a string of two
  // characters, so the zero byte is kept and does not end it.
  for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

TEST(ReportTexts, AreReadAsTextAndRefusedWithTheReasonWhenTheyCannotBeSent) {
  const test_support::ScratchDirectory directory;
  copyFromKit(directory.path(), "IM-12.DAT");
  const std::string text = im12Text;
  std::string lower = text;
  // `tolower` is undefined for negative values other than EOF, hence the step through `unsigned
  // char`.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct TextCase {
    std::string name;
    std::string bytes;
    int status;
    std::string error;  // a part of the one line on stderr
  };
  // Lines and columns count from 1. In the Emoji case the second line is C, Q, a blank and then
  // the emoji, which makes column 4.
  const std::vector<TextCase> cases = {
      {"ByteOrderMark", "\xEF\xBB\xBF" + text + "\r\n", 0, ""},
      {"Utf16LittleEndian", utf16(text, false), 0, ""},
      {"Utf16BigEndian", utf16(text, true), 0, ""},
      {"LowerCase", lower, 0, ""},
      {"Emoji", "CQ CQ\nCQ \xF0\x9F\x98\x80 DE", 2,
       "the text holds characters the code form cannot send: \"\xF0\x9F\x98\x80\" at line 2, column 4"},
      {"Cyrillic", "CQ \xD0\x96", 2, "\"\xD0\x96\" at line 1, column 4"},
      {"Empty", "", 2, "text.txt: the text holds no character to send"},
      {"Blanks", " \r\n\t \r\n", 2, "text.txt: the text holds no character to send"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScoredRun r = scoreWithText(directory.path(), c.bytes);
    EXPECT_EQ(r.run.status, c.status) << r.run.errors;
    if (c.status == 0) {
      ASSERT_TRUE(r.score);
      EXPECT_EQ((*r.score)["accuracy"], 1.0);
      // The score shows the text in the form it was compared in: the lower-case case comes back in
      // capitals, and the byte order marks and the closing line break are gone.
      EXPECT_EQ((*r.score)["intendedText"], text);
    } else {
      EXPECT_EQ(lines(r.run.errors).size(), 1u) << r.run.errors;
      EXPECT_NE(r.run.errors.find(c.error), std::string::npos) << r.run.errors;
      // A refused text stops the run before the JSON is written, even though the recording itself
      // is good.
      EXPECT_FALSE(r.score);
    }
  }
  // A folder can be opened on some systems and then fails on reading, so it is expected to have a
  // message of its own.
  fs::create_directory(directory.path() / "folder");
  const ProgramRun folder = runProgram(directory.path(), "IM-12.DAT --text folder");
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.errors, "fistlab-report: folder: is a folder, not a text\n");

  // A text far longer than what was sent is most likely another one: said, not refused.
  std::string longer;
  while (longer.size() < 2000) longer += text + " ";
  // The text is 92 characters long and 93 with the added blank, so 22 copies, 2046 characters,
  // pass the limit of the loop. The run still succeeds, with the warning on the error output.
  const ScoredRun warned = scoreWithText(directory.path(), longer);
  EXPECT_EQ(warned.run.status, 0);
  EXPECT_NE(warned.run.errors.find("IM-12.DAT: warning: the text has"), std::string::npos) << warned.run.errors;
}

// The clashes between names have to be found before anything is written, and a run that fails has
// to leave earlier reports as they were.
TEST(ReportOutputs, NeverHarmAnInputAnotherOutputOrAnEarlierReport) {
  const test_support::ScratchDirectory directory;
  copyFromKit(directory.path(), "IM-12.DAT");
  const std::string recording = fileText(directory.path() / "IM-12.DAT");
  struct Refused {
    std::string arguments;
    std::string error;
  };
  // "./IM-12.DAT" shows that files are compared and not spellings. With `--progress p.html` the
  // name p.csv is taken as well, though the user did not type it for that option. "inf", "nan" and
  // "1e30" can be read as numbers and are still refused.
  for (const Refused& c : std::vector<Refused>{
           {"IM-12.DAT --json IM-12.DAT", "--json IM-12.DAT: that is an input (IM-12.DAT)"},
           {"IM-12.DAT --json ./IM-12.DAT --csv x.csv", "that is an input"},
           {"IM-12.DAT --json x --html x", "--json and --html name the same file, x"},
           {"IM-12.DAT --progress p.html --csv p.csv", "--csv and the CSV of --progress name the same file, p.csv"},
           {"IM-12.DAT --farnsworth inf", "--farnsworth"},
           {"IM-12.DAT --element-ms nan", "--element-ms"},
           {"IM-12.DAT --character-wpm 1e30", "--character-wpm"},
       }) {
    const ProgramRun run = runProgram(directory.path(), c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.arguments << ": " << run.errors;
  }
  // Two of the cases above named the recording as an output, so its bytes are compared with those
  // read at the start.
  EXPECT_EQ(fileText(directory.path() / "IM-12.DAT"), recording);

  // A good report, then a run that reports nothing: the good one stays whole.
  ASSERT_EQ(runProgram(directory.path(), "IM-12.DAT --json good.json --csv good.csv").status, 0);
  const std::string good = fileText(directory.path() / "good.json");
  // The only recording is missing, so there is nothing to report and the two outputs named again
  // must not be emptied.
  const ProgramRun failed = runProgram(directory.path(), "IM-GONE.DAT --json good.json --csv good.csv");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(fileText(directory.path() / "good.json"), good);
  EXPECT_FALSE(fileText(directory.path() / "good.csv").empty());

  const ProgramRun nowhere = runProgram(directory.path(), "IM-12.DAT --json missing/out.json");
  // A directory that is missing shows up at writing, so the status is 1 and not the 2 of a refused
  // command line.
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.errors, "fistlab-report: missing/out.json: cannot write the file (No such file or directory)\n");
  // No temporary file is left behind.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory.path())) {
    // Looks for names with a leading dot. The iterator leaves out "." and ".." by itself, so the
    // check does not trip over them.
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

TEST(ReportInputs, RefusesFilesThatAreNoRecordingsAndReportsOneEndingOnAMark) {
  const test_support::ScratchDirectory directory;
  // A text from the kit under a recording's name, so it passes the check of the name and fails on
  // its contents.
  copyFromKit(directory.path(), "IM-SEND.TXT", "IM-TEXT.DAT");
  std::ofstream(directory.path() / "IM-ZERO.DAT") << "0\r\n20,20\r\n";
  std::ofstream(directory.path() / "IM-EMPTY.DAT") << "";
  // A: dot, element space, dash, counted without a closing 0.
  std::ofstream(directory.path() / "IM-MARK.DAT") << "3\r\n20,20\r\n60,-60,180\r\n";
  const ProgramRun run =
      runProgram(directory.path(), "IM-TEXT.DAT IM-ZERO.DAT IM-EMPTY.DAT IM-MARK.DAT --csv mark.csv --json mark.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(lines(run.errors), (std::vector<std::string>{
                                   "fistlab-report: IM-TEXT.DAT: error 62, input past the end of the file (not a "
                                   "recording: it does not begin with a count)",
                                   "fistlab-report: IM-ZERO.DAT: error 62, input past the end of the file (not a "
                                   "recording: its count is 0)",
                                   "fistlab-report: IM-EMPTY.DAT: error 62, input past the end of the file (not a "
                                   "recording: it does not begin with a count)",
                               }));
  const json all = json::parse(fileText(directory.path() / "mark.json"));
  // Four recordings were named and one could be read, and the file is still an array: its shape
  // follows the command line and not the number of successes.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]["decodedText"], "A");
  // The header and the three elements. A closing 0 made up for the missing one would give a fifth
  // line.
  EXPECT_EQ(lines(fileText(directory.path() / "mark.csv")).size(), 4u);
}

}  // namespace
}  // namespace report

namespace report {
namespace {

// Sets the file's time to midnight UTC of the given day. `tm` counts years from 1900 and months
// from 0, so January is passed as 1 and stored as 0.
void setFileDate(const fs::path& file, int year, int month, int day) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  fs::last_write_time(file, fs::file_time_type::clock::now() + (std::chrono::system_clock::from_time_t(timegm(&parts)) -
                                                                std::chrono::system_clock::now()));
}

TEST(ReportProgress, ScoresEachRecordingAgainstItsOwnTextByDateWithEachFormApart) {
  const test_support::ScratchDirectory directory;
  const fs::path& d = directory.path();
  // A, D and C each have a text of the same stem beside them, which is found by its name. B's text
  // has another name and is tied to the recording by log.csv.
  recordWithFist(d, morse::CodeForm::International, "HE JOB", {}, "IM-A.DAT");
  std::ofstream(d / "IM-A.TXT") << "he job\n";
  setFileDate(d / "IM-A.DAT", 2024, 1, 1);
  recordWithFist(d, morse::CodeForm::International, "HE JOB", {}, "IM-D.DAT");
  std::ofstream(d / "IM-D.TXT") << "HE JOB";
  setFileDate(d / "IM-D.DAT", 2024, 1, 4);
  // C's first dash short: read as F.
  recordWithFist(d, morse::CodeForm::International, "CQ DE", {"1=1.55"}, "IM-B.DAT");
  std::ofstream(d / "b.txt") << "CQ DE";
  // The log also gives B's date. B's file time is not set, so it is the moment of the test, and
  // February 2024 can come from this line alone.
  std::ofstream(d / "log.csv") << "recording,text,date\nIM-B.DAT,b.txt,2024-02-01\n";
  recordWithFist(d, morse::CodeForm::American, "CO DE", {}, "AM-C.DAT");
  std::ofstream(d / "AM-C.TXT") << "CO DE";
  setFileDate(d / "AM-C.DAT", 2024, 3, 1);

  const ProgramRun run = runProgram(d,
                                    "--texts log.csv IM-A.DAT IM-B.DAT AM-C.DAT IM-D.DAT --character-wpm 20 "
                                    "--overall-wpm 20 --progress progress.html");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::map<std::string, std::string>> rows = csvRows(fileText(d / "progress.csv"));
  ASSERT_EQ(rows.size(), 4u);
  // "CQ DE" has four characters and C is the one read wrongly, which makes 75.0 percent. Its first
  // dash, 1.55 units instead of 3, turns dash dot dash dot into dot dot dash dot, so the mistake
  // is counted as a dash read as a dot.
  const std::vector<std::vector<std::string>> expected{
      {"2024-01-01", "IM-A.DAT", "international", "100.0", "", "0"},
      {"2024-01-04", "IM-D.DAT", "international", "100.0", "", "0"},
      {"2024-02-01", "IM-B.DAT", "international", "75.0", "C", "1"},
      {"2024-03-01", "AM-C.DAT", "american", "100.0", "", "0"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::map<std::string, std::string> row = rows[i];
    EXPECT_EQ((std::vector<std::string>{row["date"], row["file"], row["form"], row["accuracyPercent"],
                                        row["weakestLetters"], row["dash read as dot"]}),
              expected[i]);
  }
  const std::string page = fileText(d / "progress.html");
  // Marks where the American part begins. Further down, the first mention of the long dash on the
  // whole page must be the same as the first one after this point.
  const std::size_t american = page.find("<h2>American Morse: 1 recordings from 2024-03-01 to 2024-03-01</h2>");
  ASSERT_NE(page.find("<h2>International Morse: 3 recordings from 2024-01-01 to 2024-02-01</h2>"), std::string::npos);
  ASSERT_NE(american, std::string::npos);
  // The long dash has a panel on the American page only.
  EXPECT_EQ(page.find("standard deviation of the long dash"),
            page.find("standard deviation of the long dash", american));
  // Placed by date: 3 days of the 31 from the first to the last.
  const std::regex point(R"re(<circle cx="([0-9.]+)"[^>]*><title>IM-D\.DAT)re");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(page, found, point));
  // The first date lies at 56 and the last 652 further right, so 3 of 31 days give about 119.1. If
  // the points were spaced evenly by number, the second of three would be at 382.
  EXPECT_NEAR(std::stod(found[1]), 56 + 652 * 3.0 / 31, 0.1);
  EXPECT_NE(page.find("<td class=\"t\">C</td><td>1</td><td>0</td><td>1</td><td class=\"t\">dash read as dot (1)</td>"),
            std::string::npos);
}

// The pages of the single recordings go into a folder named after the index page, week.html and
// week/, and are linked from it.
TEST(ReportMany, HasAPageForEachRecordingAnIndexAndJsonLines) {
  const test_support::ScratchDirectory directory;
  copyFromKit(directory.path(), "IM-12.DAT");
  copyFromKit(directory.path(), "AM-29.DAT");
  fs::create_directory(directory.path() / "later");
  copyFromKit(directory.path(), "IM-12.DAT", "later/IM-12.DAT");
  const ProgramRun run = runProgram(directory.path(),
                                    "IM-12.DAT AM-29.DAT later/IM-12.DAT --html week.html --json all.json "
                                    "--json-lines all.jsonl");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string index = fileText(directory.path() / "week.html");
  // Two recordings share the stem IM-12 in different folders. The later one gets "-2" so that it
  // does not overwrite the first one's page.
  for (const std::string page : {"IM-12.html", "AM-29.html", "IM-12-2.html"}) {
    EXPECT_NE(index.find("<a href=\"week/" + page + "\">"), std::string::npos) << page;
    EXPECT_NE(fileText(directory.path() / "week" / page).find("<h1>fistlab report: "), std::string::npos) << page;
  }
  EXPECT_NE(index.find("<h2>International Morse: 2 recordings"), std::string::npos);
  const json all = json::parse(fileText(directory.path() / "all.json"));
  const std::vector<std::string> jsonLines = lines(fileText(directory.path() / "all.jsonl"));
  ASSERT_EQ(all.size(), 3u);
  ASSERT_EQ(jsonLines.size(), 3u);
  // The lines and the array hold the same documents in the same order, so either can be read in
  // place of the other.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(json::parse(jsonLines[i]), all[i]) << i;
}

}  // namespace
}  // namespace report

namespace report {
namespace {

// A figure without a value is "—" on the page and null in the JSON, never 0.
TEST(ReportFigures, WithoutAValueAreADashAndNull) {
  const test_support::ScratchDirectory directory;
  recordWithFist(directory.path(), morse::CodeForm::International, "HE IS", {}, "IM-DOTS.DAT");
  const ProgramRun run =
      runProgram(directory.path(), "IM-DOTS.DAT --character-wpm 20 --overall-wpm 20 --json dots.json --html dots.html");
  ASSERT_EQ(run.status, 0) << run.errors;
  const json document = json::parse(fileText(directory.path() / "dots.json"));
  const json& ratios = document["overall"]["ratios"];
  EXPECT_TRUE(ratios["dashToDot"]["ratio"].is_null());
  EXPECT_TRUE(ratios["dashToDot"]["noWeighting"].is_null());
  EXPECT_TRUE(document["overall"]["classes"]["dash"]["averageMs"].is_null());
  EXPECT_TRUE(document["overall"]["wordWpm"].is_null());
  EXPECT_TRUE(document["words"][0]["wordWpm"].is_null());
  EXPECT_TRUE(document["overall"]["dotWeighting"].is_number());
  const std::string page = fileText(directory.path() / "dots.html");
  EXPECT_NE(page.find("<td class=\"t\">dash to dot ratio</td><td>\u2014, no weighting \u2014</td>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"t\">word speed (WPM)</td><td>\u2014</td>"), std::string::npos);
}

}  // namespace
}  // namespace report
