#include "report/report_run.h"

#include <cctype>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "convert/conversion_error.h"
#include "convert/wire_recording.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"
#include "recorder/recording_replay.h"
#include "report/cp437_text.h"
#include "report/decoded_recording.h"
#include "report/html_page.h"
#include "report/progress.h"
#include "report/report_document.h"
#include "report/scoring.h"
#include "report/trace_svg.h"

namespace report {
namespace {

namespace fs = std::filesystem;

std::optional<morse::CodeForm> formFromName(const fs::path& file) {
  std::string name = file.filename().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.starts_with("AM-")) return morse::CodeForm::American;
  if (name.starts_with("IM-")) return morse::CodeForm::International;
  return std::nullopt;
}

// --settings, else the code form's settings file beside the recording, else the kit's.
fs::path settingsFor(const ReportOptions& options, const fs::path& recording, morse::CodeForm form) {
  if (options.settingsFile) return *options.settingsFile;
  const std::string_view name = morse::namesOf(form).settingsFile;
  const fs::path beside = recording.parent_path() / name;
  std::error_code error;
  if (fs::is_regular_file(beside, error)) return beside;
  return options.kitDirectory / name;
}

// An earlier file of the name is removed first rather than cut to nothing: ext4 writes
// a file cut to nothing and written again out to the disk at once when it is closed,
// which for a folder of pictures takes longer than making them.
bool writeFile(const fs::path& file, std::string_view bytes, std::ostream& errors) {
  std::error_code ignored;
  if (fs::is_regular_file(fs::symlink_status(file, ignored))) fs::remove(file, ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) return true;
  errors << "fistlab-report: " << file.string() << ": cannot write the file\n";
  return false;
}

bool makeFolder(const fs::path& folder, std::ostream& errors) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) return true;
  errors << "fistlab-report: " << folder.string() << ": cannot create the folder (" << error.message() << ")\n";
  return false;
}

std::string pictureName(int word) {
  std::string number = std::to_string(word);
  number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
  return "word-" + number + ".png";
}

std::string_view bytesOf(const std::vector<std::uint8_t>& png) {
  return {reinterpret_cast<const char*>(png.data()), png.size()};
}

// One folder for a single recording; a folder per recording, named after it, for
// several (a number added where two share a name).
std::vector<fs::path> pictureFolders(const fs::path& root, const std::vector<ReportedRecording>& reported) {
  std::vector<fs::path> folders;
  std::map<std::string, int> used;
  for (const ReportedRecording& r : reported) {
    if (reported.size() == 1) {
      folders.push_back(root);
      continue;
    }
    std::string stem = r.file.stem().string();
    const int n = used[stem]++;
    if (n > 0) stem += "-" + std::to_string(n + 1);
    folders.push_back(root / stem);
  }
  return folders;
}

bool writePictures(const fs::path& folder, const ReportedRecording& r, std::ostream& errors) {
  if (!makeFolder(folder, errors)) return false;
  bool ok = writeFile(folder / "overall.png", bytesOf(r.analysis.overallPicture), errors);
  for (std::size_t w = 0; w < r.analysis.wordPictures.size(); ++w) {
    ok = writeFile(folder / pictureName(static_cast<int>(w) + 1), bytesOf(r.analysis.wordPictures[w]), errors) && ok;
  }
  return writeFile(folder / "trace.svg", traceSvg(r.decoded), errors) && ok;
}

std::optional<std::string> readText(const fs::path& file) {
  // A folder opens as a stream and reads as nothing.
  std::error_code error;
  if (fs::is_directory(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return contents.str();
}

std::string csvOf(const std::vector<ReportedRecording>& reported) {
  if (reported.size() == 1) return elementsCsv(reported.front().decoded);
  std::string csv;
  for (const ReportedRecording& r : reported) {
    std::istringstream rows(elementsCsv(r.decoded));
    std::string row;
    const bool first = csv.empty();
    std::getline(rows, row);
    if (first) csv += "file," + row + "\n";
    while (std::getline(rows, row)) csv += csvField(r.file.string()) + "," + row + "\n";
  }
  return csv;
}

// The wire program carries American Morse.
constexpr morse::CodeForm wireRecordingForm = morse::CodeForm::American;

bool isWireRecording(const fs::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".json" || extension == ".jsonl";
}

// A station of a wire recording as a recording file holds it, with the speeds a
// recorder would have saved, so that the analysis starts as for one keyed here.
morse::Recording stationRecording(const convert::StationRecording& station, morse::CodeForm form) {
  const recorder::ReplayedRecording replayed =
      recorder::replayRecording(form, morse::kitWidths(form), morse::startingUnitMs(station.values), station.values);
  morse::Recording recording;
  recording.count = static_cast<int>(station.values.size()) + 1;
  recording.characterSpeed = replayed.statistics.characterSpeed;
  recording.wordSpeed = replayed.statistics.wordSpeed;
  recording.durations.insert(recording.durations.end(), station.values.begin(), station.values.end());
  recording.durations.push_back(0);
  return recording;
}

// Every station of a wire recording reported as a recording of its own, named after
// the file and the station as fist-convert names them.
bool reportWireRecording(const ReportOptions& options, const fs::path& file, const std::optional<std::string>& text,
                         Pictures pictures, std::vector<ReportedRecording>& reported, std::ostream& errors) {
  const std::optional<std::string> contents = readText(file);
  if (!contents) {
    errors << "fistlab-report: " << file.string() << ": cannot read the wire recording\n";
    return false;
  }
  convert::WireStations stations;
  try {
    stations = convert::wireStations(*contents);
  } catch (const convert::ConversionError& error) {
    errors << "fistlab-report: " << convert::describe(error, file.string()) << "\n";
    return false;
  }
  for (const std::string& station : stations.silent) {
    errors << "fistlab-report: " << file.string() << ": station \"" << station
           << "\" sent no key-down time: left out\n";
  }
  bool all = true;
  for (const convert::StationRecording& station : stations.keyed) {
    const fs::path named = file.parent_path() / (file.stem().string() + "-" +
                                                 convert::stationFileName(station.station) + file.extension().string());
    std::optional<ReportedRecording> r = reportRecording(
        options, named, text, pictures, errors, stationRecording(station, options.form.value_or(wireRecordingForm)));
    if (r) {
      reported.push_back(std::move(*r));
    } else {
      all = false;
    }
  }
  return all;
}

}  // namespace

std::optional<ReportedRecording> reportRecording(const ReportOptions& options, const fs::path& file,
                                                 const std::optional<std::string>& text, Pictures pictures,
                                                 std::ostream& errors,
                                                 const std::optional<morse::Recording>& recording) {
  const std::optional<morse::CodeForm> form =
      options.form ? options.form : (recording ? std::optional(wireRecordingForm) : formFromName(file));
  if (!form) {
    errors << "fistlab-report: " << file.string()
           << ": the code form is not known: the name does not begin with AM- or IM- (give --form)\n";
    return std::nullopt;
  }
  ReportedRecording r;
  r.file = file;
  r.settingsFile = settingsFor(options, file, *form);
  r.analysis = analyseRecordingFile({file, *form, r.settingsFile, options.choices, pictures, recording});
  if (const auto& failure = r.analysis.failure) {
    errors << "fistlab-report: " << (failure->file.empty() ? file.string() : failure->file) << ": error "
           << failure->number << ", " << failure->meaning;
    if (!failure->file.empty() && failure->file != file.string()) errors << " (for " << file.string() << ")";
    errors << "\n";
    return std::nullopt;
  }
  const bool speedGiven = options.choices.characterWpm || options.choices.elementMs;
  if (r.analysis.recording.characterSpeed <= 0 && !speedGiven) {
    errors << "fistlab-report: " << file.string()
           << ": the recording holds no character speed, so the analysis starts from an element width of 0"
              " (give --character-wpm)\n";
  }
  r.decoded = decodeRecording(r.analysis);
  if (text) r.score = scoreAgainst(r.analysis, r.decoded, cp437FromUtf8(*text));
  const PassRecord& overall = r.analysis.overall;
  r.enteredElementMs = options.choices.elementMs.value_or(
      morse::deriveSpeedSettings(overall.speeds.characterWpm, overall.speeds.overallWpm,
                                 morse::standardWordUnits(r.analysis.widths, *form))
          .elementMs);
  return r;
}

int runReport(const ReportOptions& options, std::ostream& errors) {
  std::optional<std::string> text = options.text;
  if (options.textFile) {
    text = readText(*options.textFile);
    if (!text) {
      errors << "fistlab-report: " << options.textFile->string() << ": cannot read the text\n";
      return exitStatus::badCommandLine;
    }
  }
  const Pictures pictures = options.pictures || options.html ? Pictures::Capture : Pictures::Skip;
  std::vector<ReportedRecording> reported;
  bool failed = false;
  for (const fs::path& file : options.recordings) {
    if (isWireRecording(file)) {
      failed = !reportWireRecording(options, file, text, pictures, reported, errors) || failed;
      continue;
    }
    std::optional<ReportedRecording> r = reportRecording(options, file, text, pictures, errors);
    if (r) {
      reported.push_back(std::move(*r));
    } else {
      failed = true;
    }
  }

  bool written = true;
  if (options.json) {
    nlohmann::json document;
    if (reported.size() == 1 && options.recordings.size() == 1) {
      document = reportJson(reported.front());
    } else {
      document = nlohmann::json::array();
      for (const ReportedRecording& r : reported) document.push_back(reportJson(r));
    }
    written = writeFile(*options.json, document.dump(1) + "\n", errors) && written;
  }
  if (options.csv && !reported.empty()) written = writeFile(*options.csv, csvOf(reported), errors) && written;
  if (options.pictures) {
    const std::vector<fs::path> folders = pictureFolders(*options.pictures, reported);
    for (std::size_t i = 0; i < reported.size(); ++i) {
      written = writePictures(folders[i], reported[i], errors) && written;
    }
  }
  if (options.html) written = writeFile(*options.html, htmlPage(reported), errors) && written;
  if (options.progress) {
    const ProgressSeries series = progressSeries(reported);
    fs::path csv = *options.progress;
    csv.replace_extension(".csv");
    written = writeFile(*options.progress, progressPage(series), errors) && written;
    written = writeFile(csv, progressCsv(series), errors) && written;
  }
  return failed || !written ? exitStatus::someFailed : exitStatus::ok;
}

}  // namespace report
