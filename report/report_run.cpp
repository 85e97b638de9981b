/*
 * Carries a report run from the command-line options to an exit status. runReport plans the
 * recordings, reads their texts and checks the output paths, and stops with the bad-command-line
 * status if one of these steps refuses, before an output is opened. It then takes the recordings
 * one at a time: reportRecording analyses, decodes and scores, and ReportWriter passes the result
 * to the files asked for. A recording that fails is reported on the error stream and the run goes
 * on, ending in the some-failed status. ReportWriter must be opened before the first add and
 * finished once after the last.
 */
#include "report/report_run.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "convert/conversion_error.h"
#include "convert/wire_recording.h"
#include "morse/code_table.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"
#include "recorder/recording_replay.h"
#include "report/decoded_recording.h"
#include "report/html_page.h"
#include "report/output_file.h"
#include "report/practice_log.h"
#include "report/progress.h"
#include "report/report_document.h"
#include "report/scoring.h"
#include "report/terminal_summary.h"
#include "report/trace_svg.h"

namespace report {
namespace {

namespace fs = std::filesystem;

// Only the start of the file name counts, in either case: "am-07.dat" is American. With any other
// start the form stays unknown and reportRecording refuses the recording unless --form is given.
std::optional<morse::CodeForm> formFromName(const fs::path& file) {
  std::string name = file.filename().string();
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for letters outside ASCII.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.starts_with("AM-")) return morse::CodeForm::American;
  if (name.starts_with("IM-")) return morse::CodeForm::International;
  return std::nullopt;
}

// The wire program carries American Morse.
constexpr morse::CodeForm wireRecordingForm = morse::CodeForm::American;

// Decided by the extension alone, in either case; the contents are not looked at. A file that
// matches is read as a wire recording and never tried as an ordinary one.
bool isWireRecording(const fs::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".json" || extension == ".jsonl";
}

// The form given on the command line wins over both the wire default and the name. Stations must
// be passed with wire set, since their file names come from the wire file and need not begin with
// AM- or IM-.
std::optional<morse::CodeForm> formOf(const ReportOptions& options, const fs::path& file, bool wire = false) {
  if (options.form) return options.form;
  return wire ? std::optional(wireRecordingForm) : formFromName(file);
}

// --settings, else the code form's settings file beside the recording, else the kit's.
fs::path settingsFor(const ReportOptions& options, const fs::path& recording, morse::CodeForm form) {
  if (options.settingsFile) return *options.settingsFile;
  const std::string_view name = morse::namesOf(form).settingsFile;
  const fs::path beside = recording.parent_path() / name;
  // With an error code the test does not throw: a folder that cannot be looked into counts as
  // having no settings file, and the kit's is used.
  std::error_code error;
  if (fs::is_regular_file(beside, error)) return beside;
  return options.kitDirectory / name;
}

// Makes paths comparable as map keys: two spellings of one file, such as "a/../b.txt" and "b.txt",
// give the same result. weakly_canonical also accepts a path whose last parts do not exist yet,
// which is needed for outputs; if it fails, the absolute path is used as it stands.
fs::path sameFile(const fs::path& file) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(file, error);
  return error ? fs::absolute(file) : canonical;
}

std::string pictureName(int word) {
  std::string number = std::to_string(word);
  // Padded to three digits so that the files sort in word order: 7 gives "word-007.png", 1234
  // stays "word-1234.png". The size test comes first because the subtraction is unsigned and would
  // wrap for four digits.
  number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
  return "word-" + number + ".png";
}

// A view into the vector, not a copy, so the vector must outlive its use.
std::string_view bytesOf(const std::vector<std::uint8_t>& png) {
  return {reinterpret_cast<const char*>(png.data()), png.size()};
}

bool makeFolder(const fs::path& folder, std::ostream& errors) {
  std::error_code error;
  // A folder that already exists sets no error and counts as made.
  fs::create_directories(folder, error);
  if (!error) return true;
  errors << "fistlab-report: " << folder.string() << ": cannot create the folder (" << error.message() << ")\n";
  return false;
}

bool writePictures(const fs::path& folder, const ReportedRecording& r, std::ostream& errors) {
  if (!makeFolder(folder, errors)) return false;
  bool ok = writeWholeFile(folder / "overall.png", bytesOf(r.analysis.overallPicture), errors);
  for (std::size_t w = 0; w < r.analysis.wordPictures.size(); ++w) {
    // The write stands before "&& ok" so that it still happens after an earlier one failed; the
    // result stays false once a picture was not written.
    ok = writeWholeFile(folder / pictureName(static_cast<int>(w) + 1), bytesOf(r.analysis.wordPictures[w]), errors) &&
         ok;
  }
  return writeWholeFile(folder / "trace.svg", traceSvg(r.decoded, r.score ? &*r.score : nullptr), errors) && ok;
}

// A name per recording for its folder of pictures and its page, unique within the run.
class UniqueNames {
 public:
  std::string next(const fs::path& file) {
    std::string stem = file.stem().string();
    // The counter starts at 0 for a new stem, so the first recording keeps its plain stem.
    // Recordings from different folders can share one: a second "AM-cq" becomes "AM-cq-2".
    const int n = used_[stem]++;
    if (n > 0) stem += "-" + std::to_string(n + 1);
    return stem;
  }

 private:
  std::map<std::string, int> used_;
};

// A recording to report, and where its text and date come from.
struct PlannedRecording {
  // For a station of a wire recording this is a made-up name that need not exist on disk; it
  // serves for messages, output names and finding the settings beside it.
  fs::path file;
  // The text named for this recording in the practice log, if any. It gives way to a text from the
  // command line.
  std::optional<fs::path> textFile;
  std::string date;
  // Filled in by readTexts; while it is empty the recording is reported without a score.
  std::optional<IntendedText> text;
  // A station of a wire recording: its values, and the wire file they came from.
  std::optional<morse::Recording> recording;
  fs::path source;
};

// A station of a wire recording as a recording file holds it, with the speeds a
// recorder would have saved, so that the analysis starts as for one keyed here.
morse::Recording stationRecording(const convert::StationRecording& station, morse::CodeForm form) {
  // The station's values are replayed through the recorder with the kit's widths, and only the two
  // speeds are taken from the result.
  const recorder::ReplayedRecording replayed =
      recorder::replayRecording(form, morse::kitWidths(form), morse::startingUnitMs(station.values), station.values);
  morse::Recording recording;
  // One more than the number of values, to count the closing 0 appended below: 40 values give a
  // count of 41.
  recording.count = static_cast<int>(station.values.size()) + 1;
  recording.characterSpeed = replayed.statistics.characterSpeed;
  recording.wordSpeed = replayed.statistics.wordSpeed;
  recording.durations.insert(recording.durations.end(), station.values.begin(), station.values.end());
  recording.durations.push_back(0);
  return recording;
}

// Every station of a wire recording that keyed, as a recording of its own named after
// the file and the station as fist-convert names them; false when the file cannot be read.
bool planWireRecording(const ReportOptions& options, const PlannedRecording& wire, std::vector<PlannedRecording>& plan,
                       std::ostream& errors) {
  constexpr std::uintmax_t largestWireBytes = std::uintmax_t{1} << 30;
  // Both alternatives of the variant are strings, so they are told apart by index: 0 holds the
  // contents, 1 the reason for a failure. The limit passed is 2 to the power 30 bytes, 1 GiB.
  const std::variant<std::string, std::string> contents = readTextBytes(wire.file, largestWireBytes);
  if (contents.index() == 1) {
    errors << "fistlab-report: " << wire.file.string() << ": cannot read the wire recording (" << std::get<1>(contents)
           << ")\n";
    return false;
  }
  convert::WireStations stations;
  try {
    stations = convert::wireStations(std::get<0>(contents));
  } catch (const convert::ConversionError& error) {
    errors << "fistlab-report: " << convert::describe(error, wire.file.string()) << "\n";
    return false;
  }
  // A silent station is mentioned but is not a failure: the function still returns true, even if
  // no station keyed and nothing joins the plan.
  for (const std::string& station : stations.silent) {
    errors << "fistlab-report: " << wire.file.string() << ": station \"" << station
           << "\" sent no key-down time: left out\n";
  }
  const morse::CodeForm form = options.form.value_or(wireRecordingForm);
  for (const convert::StationRecording& station : stations.keyed) {
    // The copy carries the log's text and date over to each station.
    PlannedRecording p = wire;
    // With a station file name of "KB", "logs/net.json" gives "logs/net-KB.json". Keeping the wire
    // file's folder lets settingsFor look for settings beside the wire file.
    p.file = wire.file.parent_path() / (wire.file.stem().string() + "-" + convert::stationFileName(station.station) +
                                        wire.file.extension().string());
    p.recording = stationRecording(station, form);
    p.source = wire.file;
    plan.push_back(std::move(p));
  }
  return true;
}

// The recordings to report, a wire recording's stations each apart; `failed` when a
// wire recording cannot be read.
std::optional<std::vector<PlannedRecording>> planRecordings(const ReportOptions& options, bool& failed,
                                                            std::ostream& errors) {
  // Must stay alive and unchanged until the list is built, because the lookup map below points
  // into it.
  std::vector<LogEntry> log;
  if (options.textsLog) {
    auto read = readPracticeLog(*options.textsLog);
    if (const LogRefusal* refusal = std::get_if<LogRefusal>(&read)) {
      errors << "fistlab-report: " << refusal->reason << "\n";
      return std::nullopt;
    }
    log = std::get<std::vector<LogEntry>>(std::move(read));
  }
  std::vector<PlannedRecording> named;
  // With no recordings on the command line, the log itself is the list of what to report.
  // Otherwise it only supplies the texts and dates of the recordings named.
  if (options.recordings.empty()) {
    for (const LogEntry& e : log) named.push_back({e.recording, e.text, e.date, std::nullopt, std::nullopt, {}});
  }
  std::map<fs::path, const LogEntry*> logged;
  // emplace keeps the first entry, so if the log lists a recording twice, the earlier line gives
  // the text and date.
  for (const LogEntry& e : log) logged.emplace(sameFile(e.recording), &e);
  for (const fs::path& file : options.recordings) {
    const auto found = logged.find(sameFile(file));
    if (found == logged.end()) {
      named.push_back({file, std::nullopt, "", std::nullopt, std::nullopt, {}});
    } else {
      named.push_back({file, found->second->text, found->second->date, std::nullopt, std::nullopt, {}});
    }
  }
  std::vector<PlannedRecording> plan;
  for (PlannedRecording& p : named) {
    // An ordinary recording is moved over as it is, whereas a wire file becomes one entry per
    // keyed station. One that cannot be read sets failed and the others are still planned.
    if (!isWireRecording(p.file)) {
      plan.push_back(std::move(p));
    } else if (!planWireRecording(options, p, plan, errors)) {
      failed = true;
    }
  }
  // An empty plan is a command-line error only if no wire file failed. After a failure the empty
  // plan is returned, so the run ends in the some-failed status with the reason already shown.
  if (plan.empty() && !failed) {
    errors << "fistlab-report: no recording to report\n";
    return std::nullopt;
  }
  return plan;
}

// Reads every recording's text before any analysis: one that cannot be read or
// scored against stops the run.
bool readTexts(const ReportOptions& options, std::vector<PlannedRecording>& plan, std::ostream& errors) {
  // Texts already read, by path, so that a text shared by many recordings is read once and a read
  // failure is reported once. Each recording still interprets the bytes itself, as the code table
  // depends on its form.
  std::map<fs::path, std::variant<std::string, std::string>> files;
  bool ok = true;
  for (PlannedRecording& p : plan) {
    const bool wire = p.recording.has_value();
    const std::optional<morse::CodeForm> form = formOf(options, p.file, wire);
    std::optional<fs::path> source = options.textFile ? options.textFile : p.textFile;
    // Order of choice: the text string, the text file of the command line, the log's text, then
    // one lying beside the recording. A station looks beside its wire file, because its own name
    // is made up.
    if (!options.text && !source) source = textBeside(wire ? p.source : p.file);
    // No text means no score, which is not an error. An unknown form is passed over here and
    // reported later by reportRecording.
    if ((!options.text && !source) || !form) continue;
    std::string name = "--text-string";
    std::string bytes;
    if (options.text) {
      bytes = *options.text;
    } else {
      name = source->string();
      auto [at, added] = files.try_emplace(*source);
      if (added) at->second = readTextBytes(*source);
      if (at->second.index() == 1) {
        if (added) errors << "fistlab-report: " << name << ": " << std::get<1>(at->second) << "\n";
        // The loop goes on after a failure so that one run shows the problems of all texts.
        ok = false;
        continue;
      }
      bytes = std::get<0>(at->second);
    }
    TextReading reading = readIntendedText(morse::codeTable(*form), bytes);
    if (const TextRefusal* refusal = std::get_if<TextRefusal>(&reading)) {
      errors << "fistlab-report: " << name << ": " << refusal->reason << "\n";
      ok = false;
      continue;
    }
    p.text = std::get<IntendedText>(std::move(reading));
  }
  return ok;
}

// The folder of the pages of each recording when the page is an index of several:
// its name without .html, or with .pages for a name without an extension.
fs::path pagesFolder(const fs::path& index) {
  fs::path folder = index;
  // Without the suffix, the folder would have the same path as the index file. "out/report.html"
  // gives "out/report", and "out/report" gives "out/report.pages".
  if (!folder.has_extension()) return folder += ".pages";
  return folder.replace_extension();
}

// Takes the path by value, since replace_extension changes it in place. A progress page that
// itself ends in .csv gets the same path back, which outputsClash finds as two outputs on one
// file.
fs::path progressCsvPath(fs::path page) { return page.replace_extension(".csv"); }

// An output that is an input, or two outputs that are one file, would lose one of them.
bool outputsClash(const ReportOptions& options, const std::vector<PlannedRecording>& plan, bool several,
                  std::ostream& errors) {
  std::map<fs::path, std::string> inputs;
  for (const PlannedRecording& p : plan) {
    // For a station the file that was read is the wire file, not the station's made-up name.
    const fs::path& read = p.recording ? p.source : p.file;
    inputs.emplace(sameFile(read), read.string());
    if (p.textFile) inputs.emplace(sameFile(*p.textFile), p.textFile->string());
  }
  for (const auto& input : {options.textFile, options.textsLog, options.settingsFile}) {
    if (input) inputs.emplace(sameFile(*input), input->string());
  }
  std::vector<std::pair<std::string, fs::path>> outputs;
  if (options.json) outputs.emplace_back("--json", *options.json);
  if (options.jsonLines) outputs.emplace_back("--json-lines", *options.jsonLines);
  if (options.csv) outputs.emplace_back("--csv", *options.csv);
  if (options.html) outputs.emplace_back("--html", *options.html);
  // Outputs that follow from an option are listed as well, since the user did not type their paths
  // and could miss a clash with them.
  if (options.html && several) outputs.emplace_back("the pages of --html", pagesFolder(*options.html));
  if (options.pictures) outputs.emplace_back("--pictures", *options.pictures);
  if (options.progress) {
    outputs.emplace_back("--progress", *options.progress);
    outputs.emplace_back("the CSV of --progress", progressCsvPath(*options.progress));
  }
  std::map<fs::path, std::string> taken;
  bool clash = false;
  for (const auto& [option, file] : outputs) {
    const fs::path same = sameFile(file);
    // The inputs are tested first, and the loop continues after a clash so that each one found is
    // shown.
    if (const auto input = inputs.find(same); input != inputs.end()) {
      errors << "fistlab-report: " << option << " " << file.string() << ": that is an input (" << input->second
             << "); the report never writes over one\n";
      clash = true;
    } else if (const auto [at, added] = taken.emplace(same, option); !added) {
      errors << "fistlab-report: " << at->second << " and " << option << " name the same file, " << file.string()
             << "\n";
      clash = true;
    }
  }
  return clash;
}

// The text's length against what was sent: a text of another length is most likely
// another text.
std::optional<std::string> lengthWarning(const ReportedRecording& r) {
  if (!r.score) return std::nullopt;
  const auto meant = static_cast<double>(r.score->intendedCount);
  const auto sent = static_cast<double>(r.decoded.characters.size());
  // Lengths within a factor of two of each other pass. With 20 characters sent, a text of 10 to 40
  // gives no warning, while 9 or 41 does. Multiplying instead of dividing also covers nothing
  // sent: any text that is not empty then warns.
  if (meant <= 2 * sent && 2 * meant >= sent) return std::nullopt;
  return "the text has " + std::to_string(r.score->intendedCount) + " characters and the recording " +
         std::to_string(r.decoded.characters.size()) + ": is it the text that was sent?";
}

// The files written as the recordings are reported one by one, so that only one
// recording is held at a time; renamed into place at the end.
class ReportWriter {
 public:
  ReportWriter(const ReportOptions& options, bool several) : options_(options), several_(several) {}

  bool open(std::ostream& errors) {
    // Gives a null pointer for an option that was not given and for a file that could not be
    // opened; only the second sets failed_. The remaining files are still tried, so that their
    // errors show too.
    auto add = [&](const std::optional<fs::path>& file) {
      if (!file) return std::unique_ptr<OutputFile>();
      auto out = std::make_unique<OutputFile>(*file);
      if (!out->open(errors)) out.reset(), failed_ = true;
      return out;
    };
    json_ = add(options_.json);
    jsonLines_ = add(options_.jsonLines);
    csv_ = add(options_.csv);
    // Several recordings form one JSON array, opened here and closed in finish; a single one is
    // written as a bare document.
    if (json_ && several_) json_->write("[");
    if (options_.html && several_) failed_ = !makeFolder(pagesFolder(*options_.html), errors) || failed_;
    return !failed_;
  }

  void add(const ReportedRecording& r, std::ostream& errors) {
    // Taken once per recording, before the outputs are chosen, so its picture folder and its page
    // share the name.
    const std::string name = names_.next(r.file);
    if (json_ || jsonLines_) {
      const nlohmann::json document = reportJson(r);
      // The separator goes before each document, not after it, as it is not known whether another
      // will follow. Since reported_ counts only recordings that got this far, a failed one leaves
      // no stray comma.
      if (json_) json_->write((reported_ > 0 ? ",\n" : several_ ? "\n" : "") + document.dump(1));
      // dump without an indent puts the document on one line, which JSON Lines requires.
      if (jsonLines_) jsonLines_->write(document.dump() + "\n");
    }
    if (csv_) writeCsv(r);
    if (options_.pictures) {
      // A single recording's pictures go straight into the folder given; several get a folder
      // each, or their equally named files would overwrite one another.
      const fs::path folder = several_ ? *options_.pictures / name : *options_.pictures;
      failed_ = !writePictures(folder, r, errors) || failed_;
    }
    if (options_.html && several_) {
      const fs::path page = pagesFolder(*options_.html) / (name + ".html");
      failed_ = !writeWholeFile(page, htmlPage(r), errors) || failed_;
      // The path handed to the index is relative to the index's own folder: for "out/report.html"
      // and a recording "AM-07" it is "report/AM-07.html".
      index_.push_back(indexRowOf(r, pagesFolder(*options_.html).filename() / page.filename()));
    } else if (options_.html) {
      // Kept until finish, so an earlier page is not replaced before the end of the run.
      page_ = htmlPage(r);
    }
    if (options_.progress || (options_.html && several_)) points_.push_back(progressPoint(r));
    // Must come last: the JSON separator and the CSV header above test whether this is the first
    // recording.
    ++reported_;
  }

  // Nothing reported leaves every earlier file as it was.
  bool finish(std::ostream& errors) {
    if (reported_ == 0) return !failed_;
    // An earlier failure does not stop the remaining files from being put in place, but the result
    // stays false.
    bool ok = !failed_;
    // Moves the points out, so finish can be called only once and no add may follow it.
    const ProgressSeries series = progressSeries(std::move(points_));
    if (json_) {
      json_->write(several_ ? "\n]\n" : "\n");
      ok = json_->commit(errors) && ok;
    }
    if (jsonLines_) ok = jsonLines_->commit(errors) && ok;
    if (csv_) ok = csv_->commit(errors) && ok;
    if (options_.html) {
      ok = writeWholeFile(*options_.html, several_ ? indexPage(index_, series) : page_, errors) && ok;
    }
    if (options_.progress) {
      ok = writeWholeFile(*options_.progress, progressPage(series), errors) && ok;
      ok = writeWholeFile(progressCsvPath(*options_.progress), progressCsv(series), errors) && ok;
    }
    return ok;
  }

 private:
  // A single recording's table is written as it is. For several, a "file" column is put in front
  // of each row and the header is written once, with the first recording.
  void writeCsv(const ReportedRecording& r) {
    const std::string rows = elementsCsv(r.decoded);
    if (!several_) {
      csv_->write(rows);
      return;
    }
    const std::size_t headerEnd = rows.find('\n') + 1;
    if (reported_ == 0) csv_->write("file," + rows.substr(0, headerEnd));
    const std::string file = csvField(r.file.string()) + ",";
    std::string prefixed;
    // Depends on each row ending in a line break. Without the last one, find would return npos,
    // end would wrap to 0 and the loop would start again from the top and not finish.
    for (std::size_t at = headerEnd; at < rows.size();) {
      const std::size_t end = rows.find('\n', at) + 1;
      prefixed += file;
      prefixed.append(rows, at, end - at);
      at = end;
    }
    csv_->write(prefixed);
  }

  // A reference, so the caller's options must outlive the writer.
  const ReportOptions& options_;
  const bool several_;
  std::unique_ptr<OutputFile> json_;
  std::unique_ptr<OutputFile> jsonLines_;
  std::unique_ptr<OutputFile> csv_;
  std::string page_;
  std::vector<IndexRow> index_;
  std::vector<ProgressPoint> points_;
  UniqueNames names_;
  int reported_ = 0;
  bool failed_ = false;
};

}  // namespace

// Analyses, decodes and, given a text, scores one recording. An empty result means that the reason
// is already on the error stream. When recording is given, its values are analysed instead of the
// file's, and file serves as a name and to find the settings.
std::optional<ReportedRecording> reportRecording(const ReportOptions& options, const fs::path& file,
                                                 const std::optional<IntendedText>& text, Pictures pictures,
                                                 std::ostream& errors,
                                                 const std::optional<morse::Recording>& recording) {
  const std::optional<morse::CodeForm> form = formOf(options, file, recording.has_value());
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
    // The file at fault may be the settings file; the recording is then added as "(for ...)", so
    // that the message still tells which report is missing.
    errors << "fistlab-report: " << (failure->file.empty() ? file.string() : failure->file) << ": error "
           << failure->number << ", " << failure->meaning;
    if (!failure->file.empty() && failure->file != file.string()) errors << " (for " << file.string() << ")";
    if (!failure->detail.empty()) errors << " (" << failure->detail << ")";
    errors << "\n";
    return std::nullopt;
  }
  const bool speedGiven = options.choices.characterWpm || options.choices.elementMs;
  // A notice only: the analysis is already done and is still reported. A character speed or an
  // element width from the command line silences it, because the start then does not depend on the
  // recorded speed.
  if (r.analysis.recording.characterSpeed <= 0 && !speedGiven) {
    errors << "fistlab-report: " << file.string()
           << ": the recording holds no character speed, so the analysis starts from an element width of 0"
              " (give --character-wpm)\n";
  }
  r.decoded = decodeRecording(r.analysis);
  if (text) r.score = scoreAgainst(r.analysis, r.decoded, *text);
  if (const std::optional<std::string> warning = lengthWarning(r)) {
    errors << "fistlab-report: " << file.string() << ": warning: " << *warning << "\n";
    // Kept in the report as well as shown on the error stream, so that the page can repeat it.
    r.warnings.push_back(*warning);
  }
  const PassRecord& overall = r.analysis.overall;
  // The width the overall pass started from: the one given, or else one derived from that pass's
  // speeds. It is worked out again because speeds.elementMs holds the pass's estimate by now.
  r.enteredElementMs = options.choices.elementMs.value_or(
      morse::deriveSpeedSettings(overall.speeds.characterWpm, overall.speeds.overallWpm,
                                 morse::standardWordUnits(r.analysis.widths, *form))
          .elementMs);
  return r;
}

int runReport(const ReportOptions& options, std::ostream& errors, std::ostream& terminal) {
  bool failed = false;
  std::optional<std::vector<PlannedRecording>> plan = planRecordings(options, failed, errors);
  if (!plan || !readTexts(options, *plan, errors)) return exitStatus::badCommandLine;
  // The number asked for counts too: with two recordings named and one unreadable wire file, the
  // outputs keep the layout for several. A single wire file with two keyed stations also counts as
  // several.
  const bool several = plan->size() > 1 || options.recordings.size() > 1;
  if (outputsClash(options, *plan, several, errors)) return exitStatus::badCommandLine;

  ReportWriter writer(options, several);
  bool written = writer.open(errors);
  // The HTML page needs the captures as well, even when no picture folder was asked for.
  const Pictures pictures = options.pictures || options.html ? Pictures::Capture : Pictures::Skip;
  const bool filesAsked =
      options.json || options.jsonLines || options.csv || options.html || options.pictures || options.progress;
  for (PlannedRecording& p : *plan) {
    std::optional<ReportedRecording> r = reportRecording(options, p.file, p.text, pictures, errors, p.recording);
    // The plan covers the whole run, so the values and the text are released as soon as they have
    // been used.
    p.recording.reset();
    p.text.reset();
    if (!r) {
      failed = true;
      continue;
    }
    r->date = p.date;
    // The terminal summary appears only when no output file was asked for.
    if (!filesAsked) terminal << terminalSummary(*r);
    // If an output could not be opened, the recordings are still analysed and their errors shown,
    // but nothing more is written and finish is not called.
    if (written) writer.add(*r, errors);
  }
  written = written && writer.finish(errors);
  return failed || !written ? exitStatus::someFailed : exitStatus::ok;
}

}  // namespace report
