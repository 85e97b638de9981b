#include "report/recording_analysis.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include "analyzer/analyzer_program.h"
#include "console/console.h"
#include "console/console_error.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script_event.h"
#include "pc/key_stroke.h"
#include "pc/pc.h"
#include "report/picture_encoder.h"

namespace report {
namespace {

namespace fs = std::filesystem;
using analyzer::AnalysisPass;
using analyzer::AnalyzerState;

// Far more virtual time than the review of the largest recording takes; a run that
// gets there is reported as unfinished instead of going on for ever.
constexpr double analysisSecondsLimit = 1e6;

// Answers the dialogue's first questions as chosen and every later one with Enter,
// and keeps the pictures it is given.
class AnsweringHost : public pc::HeadlessHost {
 public:
  explicit AnsweringHost(std::vector<std::string> answers)
      : HeadlessHost({.max_seconds = analysisSecondsLimit}), answers_(std::move(answers)) {}

  void reply_wanted(pc::Pc& pc) override {
    const std::string reply = next_ < answers_.size() ? answers_[next_++] : std::string();
    for (char c : reply) pc.push_key(pc::key_for_character(static_cast<std::uint8_t>(c)));
    pc.push_key(pc::key_enter);
  }

  void keepPicture(const pc::Screen& screen) { encoder_.add(pc::render_picture(screen)); }
  std::vector<std::vector<std::uint8_t>> pictures() { return encoder_.finish(); }

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
  PictureEncoder encoder_;
};

std::string numberText(float value) { return std::to_string(value); }

// The replies of the overall options dialogue up to the element width; the boundary
// questions and everything after keep their defaults.
std::vector<std::string> dialogueAnswers(const AnalysisChoices& choices) {
  auto answer = [](const std::optional<float>& value) { return value ? numberText(*value) : std::string(); };
  std::vector<std::string> answers{"", choices.separation.value_or("")};
  if (choices.separation && console::is_answer(*choices.separation, 'G')) {
    answers.push_back(answer(choices.markDifferenceRatio));
    answers.push_back(answer(choices.spaceDifferenceRatio));
  }
  answers.push_back(answer(choices.characterWpm));
  answers.push_back(answer(choices.overallWpm));
  answers.push_back(answer(choices.farnsworthRatio));
  answers.push_back(answer(choices.elementMs));
  return answers;
}

PassRecord recordOf(const AnalyzerState& state) {
  PassRecord r;
  r.pass = state.pass;
  r.first = state.rangeFirst;
  r.last = state.rangeLast;
  r.title = state.title;
  r.wordNumber = state.wordNumber;
  r.wordTotal = state.wordTotal;
  r.options = state.options;
  r.speeds = state.speeds;
  r.boundaries = state.boundaries;
  r.stats = state.stats;
  r.figures = state.figures;
  return r;
}

// A folder of its own for one run, so that the emulated PC sees only the two files
// it is given; removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<unsigned> made{0};
    path_ = fs::temp_directory_path() /
            ("fistlab-report-" + std::to_string(::getpid()) + "-" + std::to_string(made.fetch_add(1)));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

AnalysisFailure failureOf(int number, std::string file) {
  return {number, std::string(console::error_meaning(number)), std::move(file), ""};
}

// Copies a file into the scratch folder under the name the analyzer opens; a file
// that is missing stays missing there, so the analyzer reports it itself.
std::optional<AnalysisFailure> copyAs(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (!fs::exists(from, error)) return std::nullopt;
  if (fs::is_directory(from, error)) return failureOf(console::error::path_file_access, from.string());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) return failureOf(console::error::path_file_access, from.string());
  return std::nullopt;
}

// A recording begins with its count, a whole number of at least 1 (the closing 0);
// a text file or an empty one would load as a recording of nothing.
std::optional<std::string> notARecording(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line, '\n');
  const std::size_t first = line.find_first_not_of(" \t");
  const std::size_t end = line.find_first_of(", \t\r", first);
  const std::string count = first == std::string::npos ? "" : line.substr(first, end - first);
  const bool number = count.find_first_of("0123456789") != std::string::npos &&
                      count.find_first_not_of("0123456789.") == std::string::npos &&
                      count.find('.') == count.rfind('.');
  if (!number) return "not a recording: it does not begin with a count";
  if (std::nearbyint(std::stod(count)) < 1) return "not a recording: its count is 0";
  return std::nullopt;
}

}  // namespace

RecordingAnalysis analyseRecordingFile(const AnalysisRequest& request) {
  RecordingAnalysis analysis;
  analysis.form = request.form;
  const morse::CodeFormNames& names = morse::namesOf(request.form);
  const std::string recordingName = std::string(names.filePrefix) + "RPT.DAT";

  std::error_code error;
  if (!request.recording && !fs::is_regular_file(request.recordingFile, error)) {
    analysis.failure = failureOf(console::error::file_not_found, request.recordingFile.string());
    return analysis;
  }
  if (const std::optional<std::string> detail =
          request.recording ? std::nullopt : notARecording(request.recordingFile)) {
    analysis.failure = failureOf(console::error::input_past_end, request.recordingFile.string());
    analysis.failure->detail = *detail;
    return analysis;
  }
  ScratchFolder folder;
  if (!request.recording) analysis.failure = copyAs(request.recordingFile, folder.path() / recordingName);
  if (!analysis.failure) analysis.failure = copyAs(request.settingsFile, folder.path() / names.settingsFile);
  if (analysis.failure) return analysis;

  AnsweringHost host(dialogueAnswers(request.choices));
  pc::Pc machine(host, {.current_directory = folder.path(), .bytes_free = 1048576});
  host.attach(machine);
  console::Console console(machine);

  AnalyzerState state;
  float preparationWidth = 0;
  const bool pictures = request.pictures == Pictures::Capture;
  // The histograms are kept as drawn, before the display asks anything.
  state.passObserver = [&](const AnalyzerState& s, analyzer::PassMoment moment) {
    if (moment == analyzer::PassMoment::Drawn) {
      if (pictures) host.keepPicture(machine.screen());
      return;
    }
    switch (s.pass) {
      case AnalysisPass::Overall:
        analysis.overall = recordOf(s);
        break;
      case AnalysisPass::WordPreparation:
        preparationWidth = s.speeds.elementMs;
        break;
      case AnalysisPass::WordReport:
        analysis.words.push_back({preparationWidth, recordOf(s)});
        break;
    }
  };
  try {
    if (request.recording) morse::saveRecording(console, recordingName, *request.recording);
    console.clear_screen();
    console.set_graphics_mode();
    console.set_color(7);
    analyzer::prepareAnalyzer(state, request.form);
    state.fileName = recordingName;
    analyzer::loadNamedRecording(console, state);
    analyzer::analyseRecording(console, state);
  } catch (const console::ConsoleError& e) {
    const bool recording = state.openingFileName == recordingName;
    analysis.failure = failureOf(
        e.number(), recording ? request.recordingFile.string()
                              : (state.openingFileName == names.settingsFile ? request.settingsFile.string() : ""));
  } catch (const console::ProgramEnd&) {
    analysis.failure = AnalysisFailure{0, "the analysis did not finish", request.recordingFile.string(), ""};
  }
  if (analysis.failure) return analysis;

  analysis.recording = state.recording;
  analysis.widths = state.widths;
  analysis.codeTable = state.codeTable;
  std::vector<std::vector<std::uint8_t>> taken = host.pictures();
  if (!taken.empty()) {
    analysis.overallPicture = std::move(taken.front());
    analysis.wordPictures.assign(std::make_move_iterator(taken.begin() + 1), std::make_move_iterator(taken.end()));
  }
  return analysis;
}

}  // namespace report
