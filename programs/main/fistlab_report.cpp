// fistlab-report: the analyzer's analysis of recordings as JSON, CSV, pictures and
// one HTML page, scored against the text that was meant, and a learner's progress
// over many recordings.
#include <CLI/CLI.hpp>
#include <iostream>

#include "report/report_run.h"

#ifndef FISTLAB_KIT_DIR
#define FISTLAB_KIT_DIR "kit"
#endif

int main(int argc, char** argv) {
  report::ReportOptions options;
  options.kitDirectory = FISTLAB_KIT_DIR;
  CLI::App app{"The analyzer's figures of hand-sent Morse recordings as data, pictures and pages.", "fistlab-report"};
  app.add_option("FILE.DAT", options.recordings, "recordings (AM-*.DAT or IM-*.DAT)")->required();
  auto* textFile = app.add_option("--text", options.textFile, "file with the text that was meant to be sent");
  auto* textString = app.add_option("--text-string", options.text, "the text that was meant to be sent");
  textFile->excludes(textString);
  app.add_option("--settings", options.settingsFile,
                 "settings file (default: AM-UNITS.DTA or IM-UNITS.DTA beside the recording, else the kit's)");
  app.add_option("--kit", options.kitDirectory, "the kit's folder, for its settings files")->capture_default_str();
  std::string form;
  app.add_option("--form", form, "code form, instead of the file's AM- or IM- prefix")
      ->check(CLI::IsMember({"american", "international"}));
  app.add_option("--separation", options.choices.separation, "L element length or G gap")
      ->check(CLI::IsMember({"L", "G", "l", "g"}));
  app.add_option("--mark-ratio", options.choices.markDifferenceRatio, "mark difference ratio of the gap method");
  app.add_option("--space-ratio", options.choices.spaceDifferenceRatio, "space difference ratio of the gap method");
  app.add_option("--character-wpm", options.choices.characterWpm, "character speed (default: the recorded one)");
  app.add_option("--overall-wpm", options.choices.overallWpm, "overall speed (default: the recorded one)");
  app.add_option("--farnsworth", options.choices.farnsworthRatio, "Farnsworth extra spacing ratio");
  app.add_option("--element-ms", options.choices.elementMs, "element width in ms");
  app.add_option("--json", options.json, "write the figures as JSON");
  app.add_option("--csv", options.csv, "write one row per element as CSV");
  app.add_option("--html", options.html, "write one self-contained HTML page");
  app.add_option("--pictures", options.pictures, "write the histogram pictures and the trace into this folder");
  app.add_option("--progress", options.progress, "write the progress page (and its CSV beside it)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : report::exitStatus::badCommandLine;
  }
  if (!form.empty()) {
    options.form = form == "american" ? morse::CodeForm::American : morse::CodeForm::International;
  }
  return report::runReport(options, std::cerr);
}
