// The page's entry points: the program table for its menu, one program run in the
// browser's machine, in the folder the page keeps in the browser's storage, and the
// report of a recording there.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/program_run.h"
#include "hosts/web/web_host.h"
#include "pc/pc.h"
#include "programs/main/window_ending.h"
#include "programs/program_table.h"
#include "report/report_run.h"

namespace {

double local_seconds_since_midnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

std::string& text_for_page() {
  static std::string text;
  return text;
}

}  // namespace

extern "C" {

// One line a program: name, title, summary and "microphone" for one that reads the
// sound card (the page opens the microphone before it starts), separated by tabs.
EMSCRIPTEN_KEEPALIVE const char* fistlab_programs() {
  std::string& text = text_for_page();
  text.clear();
  for (const programs::ProgramEntry& entry : programs::all_programs()) {
    text += std::string(entry.name) + "\t" + std::string(entry.title) + "\t" + std::string(entry.summary) + "\t" +
            (entry.sound.sound_card ? "microphone" : "") + "\n";
  }
  return text.c_str();
}

// Runs one program in the folder, with the disk space the browser grants; returns what
// its closing screen says: a line each, then a line of the offers, each after a tab:
// what Enter does, what R does, the analyzer Enter starts and the recording it opens.
// Empty for a name that is none of the programs.
EMSCRIPTEN_KEEPALIVE const char* fistlab_run(const char* name, const char* folder, double bytes_free) {
  std::string& text = text_for_page();
  text.clear();
  const programs::ProgramEntry* entry = programs::find_program(name);
  if (entry == nullptr) return text.c_str();
  pc::WebHost host;
  pc::Pc machine(host, {.current_directory = std::filesystem::path(folder),
                        .start_seconds_since_midnight = local_seconds_since_midnight(),
                        .bytes_free = static_cast<std::uint64_t>(std::max(1.0, bytes_free))});
  host.attach(machine);
  console::Console console(machine);
  const console::RunOutcome outcome = console::run_program(console, entry->main);
  host.show_now(machine.screen());

  programs::WindowRun run{.entry = entry, .folder = folder};
  for (const std::string& line : host.told_user()) programs::take_told_line(run, line);
  run.ending_error = console.ending_error();
  run.ending_error_file = console.ending_error_file();
  run.broken_off = outcome == console::RunOutcome::Break;
  const pc::ClosingScreen screen = programs::closing_screen_for(run, nullptr);
  for (const std::string& line : screen.lines) text += line + "\n";
  const programs::ProgramEntry* analyzer = programs::analyzer_of(*entry);
  const std::optional<std::filesystem::path> recording = programs::recording_to_analyse(run);
  text += "\t" + screen.enter_offer + "\t" + screen.again_offer + "\t" +
          (analyzer != nullptr ? std::string(analyzer->name) : "") + "\t" +
          (recording ? recording->filename().string() : "");
  return text.c_str();
}

// The report page of one recording, as fistlab-report --html writes it, into `page`:
// the settings and the text beside the recording, else the kit's settings. Returns the
// exit status on the first line, then what the report said (its reasons and warnings).
EMSCRIPTEN_KEEPALIVE const char* fistlab_report(const char* recording, const char* page, const char* kit) {
  report::ReportOptions options;
  options.recordings = {recording};
  options.html = page;
  options.kitDirectory = kit;
  std::ostringstream said;
  const int status = report::runReport(options, said, said);
  std::string& text = text_for_page();
  text = std::to_string(status) + "\n" + said.str();
  return text.c_str();
}
}
