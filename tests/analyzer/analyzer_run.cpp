/*
 * Runs an analyzer in a throwaway directory and picks text out of what it printed. runAnalyzer
 * fills the directory with fixtures and passes it to runIn; a test with data of its own makes and
 * fills the directory first, then calls runIn while it still exists.
 */
#include "tests/analyzer/analyzer_run.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace analyzer {

namespace fs = std::filesystem;

AnalyzerRunDirectory::AnalyzerRunDirectory() {
  static std::atomic<int> serial{0};
  // The process id keeps parallel test processes apart, the serial the directories within one
  // process.
  path_ =
      fs::temp_directory_path() / ("fistlab_analyzer_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  // An earlier process with the same id may have left files here.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

AnalyzerRunDirectory::~AnalyzerRunDirectory() {
  std::error_code ignored;
  // The overload with an error code does not throw for a failed removal, which matters in a
  // destructor.
  fs::remove_all(path_, ignored);
}

void AnalyzerRunDirectory::copyFixture(const std::string& name) const {
  fs::copy_file(fs::path(FISTLAB_TEST_DATA_DIR) / "analyzer" / name, path_ / name);
}

void AnalyzerRunDirectory::write(const std::string& name, std::string_view content) const {
  // Binary mode keeps the \r\n of the test data as written on every platform.
  std::ofstream(path_ / name, std::ios::binary) << content;
}

programs::MachineResult runIn(const AnalyzerRunDirectory& directory, std::string_view program,
                              std::vector<std::string> replies) {
  programs::MachineOptions options;
  options.directory = directory.path();
  options.replies = std::move(replies);
  // The final screen is enough for these tests; a capture at every prompt is slow.
  options.capture_screens = false;
  return programs::run_headless(program, options);
}

programs::MachineResult runAnalyzer(std::string_view program, const AnalyzerRun& run) {
  const AnalyzerRunDirectory directory;
  for (const std::string& file : run.files) directory.copyFixture(file);
  return runIn(directory, program, run.replies);
}

std::vector<std::string> enters(int n) { return std::vector<std::string>(static_cast<std::size_t>(n)); }

std::string between(const std::string& text, std::string_view from, std::string_view to, std::size_t start) {
  const std::size_t begin = text.find(from, start);
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find(to, begin + from.size());
  if (end == std::string::npos) return {};
  return text.substr(begin, end - begin);
}

int occurrences(const std::string& text, std::string_view part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace analyzer
