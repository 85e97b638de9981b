#include "report/report_run.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "morse/code_table.h"
#include "morse/timing_model.h"
#include "report/decoded_recording.h"
#include "report/html_page.h"
#include "report/output_file.h"
#include "report/practice_log.h"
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

std::optional<morse::CodeForm> formOf(const ReportOptions& options, const fs::path& file) {
  return options.form ? options.form : formFromName(file);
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

fs::path sameFile(const fs::path& file) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(file, error);
  return error ? fs::absolute(file) : canonical;
}

std::string pictureName(int word) {
  std::string number = std::to_string(word);
  number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
  return "word-" + number + ".png";
}

std::string_view bytesOf(const std::vector<std::uint8_t>& png) {
  return {reinterpret_cast<const char*>(png.data()), png.size()};
}

bool makeFolder(const fs::path& folder, std::ostream& errors) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) return true;
  errors << "fistlab-report: " << folder.string() << ": cannot create the folder (" << error.message() << ")\n";
  return false;
}

bool writePictures(const fs::path& folder, const ReportedRecording& r, std::ostream& errors) {
  if (!makeFolder(folder, errors)) return false;
  bool ok = writeWholeFile(folder / "overall.png", bytesOf(r.analysis.overallPicture), errors);
  for (std::size_t w = 0; w < r.analysis.wordPictures.size(); ++w) {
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
    const int n = used_[stem]++;
    if (n > 0) stem += "-" + std::to_string(n + 1);
    return stem;
  }

 private:
  std::map<std::string, int> used_;
};

// A recording to report, and where its text and date come from.
struct PlannedRecording {
  fs::path file;
  std::optional<fs::path> textFile;
  std::string date;
  std::optional<IntendedText> text;
};

std::optional<std::vector<PlannedRecording>> planRecordings(const ReportOptions& options, std::ostream& errors) {
  std::vector<LogEntry> log;
  if (options.textsLog) {
    auto read = readPracticeLog(*options.textsLog);
    if (const LogRefusal* refusal = std::get_if<LogRefusal>(&read)) {
      errors << "fistlab-report: " << refusal->reason << "\n";
      return std::nullopt;
    }
    log = std::get<std::vector<LogEntry>>(std::move(read));
  }
  std::vector<PlannedRecording> plan;
  if (options.recordings.empty()) {
    for (const LogEntry& e : log) plan.push_back({e.recording, e.text, e.date, std::nullopt});
  }
  std::map<fs::path, const LogEntry*> logged;
  for (const LogEntry& e : log) logged.emplace(sameFile(e.recording), &e);
  for (const fs::path& file : options.recordings) {
    const auto found = logged.find(sameFile(file));
    if (found == logged.end()) {
      plan.push_back({file, std::nullopt, "", std::nullopt});
    } else {
      plan.push_back({file, found->second->text, found->second->date, std::nullopt});
    }
  }
  if (plan.empty()) {
    errors << "fistlab-report: no recording to report\n";
    return std::nullopt;
  }
  return plan;
}

// Reads every recording's text before any analysis: one that cannot be read or
// scored against stops the run.
bool readTexts(const ReportOptions& options, std::vector<PlannedRecording>& plan, std::ostream& errors) {
  std::map<fs::path, std::variant<std::string, std::string>> files;
  bool ok = true;
  for (PlannedRecording& p : plan) {
    const std::optional<morse::CodeForm> form = formOf(options, p.file);
    std::optional<fs::path> source = options.textFile ? options.textFile : p.textFile;
    if (!options.text && !source) source = textBeside(p.file);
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

// The folder of the pages of each recording when the page is an index of several.
fs::path pagesFolder(const fs::path& index) {
  fs::path folder = index;
  folder.replace_extension();
  return folder;
}

fs::path progressCsvPath(fs::path page) { return page.replace_extension(".csv"); }

// An output that is an input, or two outputs that are one file, would lose one of them.
bool outputsClash(const ReportOptions& options, const std::vector<PlannedRecording>& plan, bool several,
                  std::ostream& errors) {
  std::map<fs::path, std::string> inputs;
  for (const PlannedRecording& p : plan) {
    inputs.emplace(sameFile(p.file), p.file.string());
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
    auto add = [&](const std::optional<fs::path>& file) {
      if (!file) return std::unique_ptr<OutputFile>();
      auto out = std::make_unique<OutputFile>(*file);
      if (!out->open(errors)) out.reset(), failed_ = true;
      return out;
    };
    json_ = add(options_.json);
    jsonLines_ = add(options_.jsonLines);
    csv_ = add(options_.csv);
    if (json_ && several_) json_->write("[");
    if (options_.html && several_) failed_ = !makeFolder(pagesFolder(*options_.html), errors) || failed_;
    return !failed_;
  }

  void add(const ReportedRecording& r, std::ostream& errors) {
    const std::string name = names_.next(r.file);
    if (json_ || jsonLines_) {
      const nlohmann::json document = reportJson(r);
      if (json_) json_->write((reported_ > 0 ? ",\n" : several_ ? "\n" : "") + document.dump(1));
      if (jsonLines_) jsonLines_->write(document.dump() + "\n");
    }
    if (csv_) writeCsv(r);
    if (options_.pictures) {
      const fs::path folder = several_ ? *options_.pictures / name : *options_.pictures;
      failed_ = !writePictures(folder, r, errors) || failed_;
    }
    if (options_.html && several_) {
      const fs::path page = pagesFolder(*options_.html) / (name + ".html");
      failed_ = !writeWholeFile(page, htmlPage(r), errors) || failed_;
      index_.push_back(indexRowOf(r, pagesFolder(*options_.html).filename() / page.filename()));
    } else if (options_.html) {
      page_ = htmlPage(r);
    }
    if (options_.progress || (options_.html && several_)) points_.push_back(progressPoint(r));
    ++reported_;
  }

  // Nothing reported leaves every earlier file as it was.
  bool finish(std::ostream& errors) {
    if (reported_ == 0) return !failed_;
    bool ok = !failed_;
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
    for (std::size_t at = headerEnd; at < rows.size();) {
      const std::size_t end = rows.find('\n', at) + 1;
      prefixed += file;
      prefixed.append(rows, at, end - at);
      at = end;
    }
    csv_->write(prefixed);
  }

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

std::optional<ReportedRecording> reportRecording(const ReportOptions& options, const fs::path& file,
                                                 const std::optional<IntendedText>& text, Pictures pictures,
                                                 std::ostream& errors) {
  const std::optional<morse::CodeForm> form = formOf(options, file);
  if (!form) {
    errors << "fistlab-report: " << file.string()
           << ": the code form is not known: the name does not begin with AM- or IM- (give --form)\n";
    return std::nullopt;
  }
  ReportedRecording r;
  r.file = file;
  r.settingsFile = settingsFor(options, file, *form);
  r.analysis = analyseRecordingFile({file, *form, r.settingsFile, options.choices, pictures});
  if (const auto& failure = r.analysis.failure) {
    errors << "fistlab-report: " << (failure->file.empty() ? file.string() : failure->file) << ": error "
           << failure->number << ", " << failure->meaning;
    if (!failure->file.empty() && failure->file != file.string()) errors << " (for " << file.string() << ")";
    if (!failure->detail.empty()) errors << " (" << failure->detail << ")";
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
  if (text) r.score = scoreAgainst(r.analysis, r.decoded, *text);
  if (const std::optional<std::string> warning = lengthWarning(r)) {
    errors << "fistlab-report: " << file.string() << ": warning: " << *warning << "\n";
    r.warnings.push_back(*warning);
  }
  const PassRecord& overall = r.analysis.overall;
  r.enteredElementMs = options.choices.elementMs.value_or(
      morse::deriveSpeedSettings(overall.speeds.characterWpm, overall.speeds.overallWpm,
                                 morse::standardWordUnits(r.analysis.widths, *form))
          .elementMs);
  return r;
}

int runReport(const ReportOptions& options, std::ostream& errors) {
  std::optional<std::vector<PlannedRecording>> plan = planRecordings(options, errors);
  if (!plan || !readTexts(options, *plan, errors)) return exitStatus::badCommandLine;
  const bool several = plan->size() > 1;
  if (outputsClash(options, *plan, several, errors)) return exitStatus::badCommandLine;

  ReportWriter writer(options, several);
  bool written = writer.open(errors);
  const Pictures pictures = options.pictures || options.html ? Pictures::Capture : Pictures::Skip;
  bool failed = false;
  for (PlannedRecording& p : *plan) {
    std::optional<ReportedRecording> r = reportRecording(options, p.file, p.text, pictures, errors);
    p.text.reset();
    if (!r) {
      failed = true;
      continue;
    }
    r->date = p.date;
    if (written) writer.add(*r, errors);
  }
  written = written && writer.finish(errors);
  return failed || !written ? exitStatus::someFailed : exitStatus::ok;
}

}  // namespace report
