/*
 * Makes a recording by having a recorder program take it down, so the file has the form that
 * program writes. The generator's output is parsed into key events, which are played to the
 * recorder together with scripted replies. A command that fails or a file that does not appear
 * ends in an exception, so a test cannot go on without its recording.
 */
#include "fist_recording.h"

#include <cstdio>
#include <stdexcept>

#include "hosts/headless/script_event.h"
#include "programs/headless_machine.h"

namespace report {

namespace fs = std::filesystem;

namespace {

std::string runFistEvents(const std::string& arguments) {
  const std::string command = std::string(FISTLAB_BINARY_DIR) + "/tools/fist-events " + arguments;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  // Reads up to the end of the output before `pclose`, so the generator can write all of it and
  // its exit status then tells whether the text is complete.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  if (::pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return output;
}

}  // namespace

fs::path recordWithFist(const fs::path& directory, morse::CodeForm form, const std::string& text,
                        const std::vector<std::string>& setElements, const std::string& name,
                        const std::string& habits) {
  const bool american = form == morse::CodeForm::American;
  const std::string prefix = american ? "AM-" : "IM-";
  for (const char* kitFile : {"UNITS.DTA", "SEND.TXT"}) {
    fs::copy_file(fs::path(FISTLAB_KIT_DIR) / (prefix + kitFile), directory / (prefix + kitFile),
                  fs::copy_options::overwrite_existing);
  }
  std::string arguments = std::string("--form ") + (american ? "american" : "international") + " --wpm 20 " + habits +
                          " --text '" + text + "'";
  for (const std::string& set : setElements) arguments += " --set-element " + set;
  programs::MachineOptions options;
  options.directory = directory;
  options.events = pc::parse_event_script(runFistEvents(arguments), "fist-events");
  // The American recorder asks one question more, answered with "C" after the speed. The replies
  // are matched by order alone, so leaving it out would shift the rest.
  options.replies =
      american ? std::vector<std::string>{"20", "C", "N", "Y", name} : std::vector<std::string>{"20", "N", "Y", name};
  options.capture_screens = false;
  programs::run_headless(american ? "ostbrook" : "quenlow", options);
  const fs::path file = directory / name;
  if (!fs::exists(file)) throw std::runtime_error("the recorder saved no " + name);
  return file;
}

}  // namespace report
