// The page's entry points: the program table for its menu, and one program run in the
// browser's machine, in the folder the page keeps in the browser's storage.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/console_error.h"
#include "console/program_run.h"
#include "hosts/web/web_host.h"
#include "pc/pc.h"
#include "programs/program_table.h"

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

// Runs one program in the folder, with the disk space the browser grants; returns the
// error number it ended with, 0 for none and -1 for a name that is none of the programs.
EMSCRIPTEN_KEEPALIVE int fistlab_run(const char* name, const char* folder, double bytes_free) {
  const programs::ProgramEntry* entry = programs::find_program(name);
  if (entry == nullptr) return -1;
  pc::WebHost host;
  pc::Pc machine(host, {.current_directory = std::filesystem::path(folder),
                        .start_seconds_since_midnight = local_seconds_since_midnight(),
                        .bytes_free = static_cast<std::uint64_t>(std::max(1.0, bytes_free))});
  host.attach(machine);
  console::Console console(machine);
  console::run_program(console, entry->main);
  host.show_now(machine.screen());
  return console.ending_error().value_or(0);
}

EMSCRIPTEN_KEEPALIVE const char* fistlab_error_meaning(int number) {
  text_for_page() = std::string(console::error_meaning(number));
  return text_for_page().c_str();
}
}
