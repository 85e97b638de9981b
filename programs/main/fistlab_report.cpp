// fistlab-report: the analyzer's analysis of recordings as JSON, CSV, pictures and
// one HTML page, scored against the text that was meant, and a learner's progress
// over many recordings.
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "command_line/command_line.h"
#include "programs/user_folder.h"
#include "report/report_run.h"

namespace {

namespace fs = std::filesystem;

// No answer of the analyzer's dialogue is meant to be this large: a larger one is a
// slip that would decode everything as one class.
constexpr float largestAnswer = 100000;

// Accepts a text that is a number from its first character to its last: "12.5" passes, while
// "12ms", " 12" and an empty text do not. from_chars ignores the locale, so the decimal sign is
// always a point.
std::optional<float> positiveFrom(std::string_view text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The comparisons are negated so that "nan" is refused as well, every comparison with it being
  // false; "inf" fails at the upper bound.
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0) || !(value <= largestAnswer)) {
    return std::nullopt;
  }
  return value;
}

std::optional<morse::CodeForm> formFrom(std::string_view text) {
  if (text == "american") return morse::CodeForm::American;
  if (text == "international") return morse::CodeForm::International;
  return std::nullopt;
}

// Folds both cases into one capital letter, which main relies on when it compares the choice with
// "G".
std::optional<std::string> separationFrom(std::string_view text) {
  if (text == "L" || text == "l") return "L";
  if (text == "G" || text == "g") return "G";
  return std::nullopt;
}

// A read for an option that stays empty until it is given.
template <typename Read>
auto given(Read read) {
  // Two optionals are nested because they answer different questions: the outer one says whether
  // the text could be read, the inner one whether the option was given. With separationFrom, "g"
  // yields a filled outer optional holding "G", while "x" yields an empty outer one and the option
  // is refused.
  return [read](std::string_view text) {
    using Value = typename decltype(read(text))::value_type;
    std::optional<std::optional<Value>> result;
    // Fills the outer optional with an inner one that holds the value; on a failed read result
    // stays empty.
    if (const std::optional<Value> value = read(text)) result.emplace(*value);
    return result;
  };
}

// The kit an installed copy ships, else the one of the source tree it was built in.
fs::path kitDirectory() {
  // The link in /proc names the running executable. If it cannot be read, or no installed kit
  // belongs to that executable, the folder fixed at build time is used.
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    if (const std::optional<fs::path> kit = programs::installed_kit(executable)) return *kit;
  }
  return FISTLAB_KIT_DIR;
}

// Binds each option to a field of options, so that object must stay in place until the command
// line has been parsed. Fields whose option is not given keep the value they had before.
void addOptions(command_line::Command& command, report::ReportOptions& options) {
  CLI::App& app = command.app();
  app.footer(
      "Exit status:\n"
      "  0  every recording was reported and every file written\n"
      "  1  a recording could not be analysed (the error's number, meaning and file on\n"
      "     stderr) or a file could not be written; the others are still reported\n"
      "  2  a bad command line, or a text or practice log that cannot be read or sent\n");
  app.add_option("FILE.DAT", options.recordings,
                 "Recordings (AM-*.DAT or IM-*.DAT), or wire-program recordings (.json) with a section per station")
      ->type_name("");
  CLI::Option* const textFile =
      app.add_option("--text", options.textFile, "A file with the text that was meant to be sent")->type_name("FILE");
  CLI::Option* const textString =
      app.add_option("--text-string", options.text, "The text that was meant to be sent")->type_name("TEXT");
  // Giving both forms of the meant text is a bad command line, so neither has to take precedence
  // over the other.
  textFile->excludes(textString);
  app.add_option("--texts", options.textsLog,
                 "A practice log: lines of recording,text,date (the recordings when none is given)")
      ->type_name("FILE");
  app.add_option("--settings", options.settingsFile,
                 "The settings file (default: AM-UNITS.DTA or IM-UNITS.DTA beside the recording, else the kit's)")
      ->type_name("FILE");
  app.add_option("--kit", options.kitDirectory, "The kit's folder, for its settings files (default: this copy's kit)")
      ->type_name("DIR");
  command
      .add_read_option("--form", options.form, given(formFrom), "is neither american nor international",
                       "The code form, instead of the file's AM- or IM- prefix")
      ->type_name("american|international");
  command
      .add_read_option("--separation", options.choices.separation, given(separationFrom), "is neither L nor G",
                       "Separate the classes by element length (L, the default) or by the gap method (G)")
      ->type_name("L|G");
  // Shared by the six numeric options, which thus have the same range and the same refusal; each
  // passes its own target field and help text.
  const auto number = [&](const std::string& name, std::optional<float>& target, const std::string& help) {
    command.add_read_option(name, target, given(positiveFrom), "is not a number above 0 and at most 100000", help)
        ->type_name("X");
  };
  number("--mark-ratio", options.choices.markDifferenceRatio, "The mark difference ratio of the gap method");
  number("--space-ratio", options.choices.spaceDifferenceRatio, "The space difference ratio of the gap method");
  number("--character-wpm", options.choices.characterWpm, "The character speed (default: the recorded one)");
  number("--overall-wpm", options.choices.overallWpm, "The overall speed (default: the recorded one)");
  number("--farnsworth", options.choices.farnsworthRatio, "The Farnsworth extra spacing ratio");
  number("--element-ms", options.choices.elementMs, "The element width in ms to start from");
  app.add_option("--json", options.json, "Write the figures as JSON")->type_name("OUT");
  app.add_option("--json-lines", options.jsonLines, "Write the figures as JSON Lines, one recording a line")
      ->type_name("OUT");
  app.add_option("--csv", options.csv, "Write one row per element as CSV")->type_name("OUT");
  app.add_option("--html", options.html,
                 "Write one self-contained HTML page; for several recordings an index, with a page per recording in "
                 "the folder OUT without .html")
      ->type_name("OUT");
  app.add_option("--pictures", options.pictures, "Write the histogram pictures and the trace into this folder")
      ->type_name("DIR");
  app.add_option("--progress", options.progress, "Write the progress page, and its CSV beside it")
      ->type_name("OUT.html");
}

}  // namespace

// Sets the defaults, parses, checks what the parser cannot judge for a single option, and hands
// over to runReport. Checks that fail here end the command before any recording is opened.
int main(int argc, char** argv) {
  command_line::Command command("fistlab-report",
                                "The analyzer's figures of hand-sent Morse recordings as data, pictures and pages, "
                                "scored against the text that was meant, and the progress over many recordings.");
  report::ReportOptions options;
  // Set before parsing, so that --kit overwrites it when given.
  options.kitDirectory = kitDirectory();
  addOptions(command, options);
  if (const std::optional<int> status = command.parse(argc, argv)) return *status;
  // Either source of recordings is enough, since a practice log names recordings of its own.
  if (options.recordings.empty() && !options.textsLog) {
    return command.refuse("name the recordings (FILE.DAT ...) or a practice log (--texts)");
  }
  // Tests whether a ratio was given, not its value; positiveFrom has already kept zero out.
  const bool gapRatios = options.choices.markDifferenceRatio || options.choices.spaceDifferenceRatio;
  // An empty optional compares unequal to "G", so leaving --separation out is refused just like
  // giving L. A small "g" passes, having been turned into "G" on reading.
  if (gapRatios && options.choices.separation != "G") {
    return command.refuse("--mark-ratio and --space-ratio belong to the gap method: give --separation G");
  }
  // The result of the run becomes the exit status; messages go to stderr, the first stream passed,
  // apart from standard output.
  return report::runReport(options, std::cerr, std::cout);
}
