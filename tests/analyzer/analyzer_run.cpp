/*
 * Runs an analyzer headlessly over a directory of chosen files and cuts its transcript into pieces
 * for comparison. runAnalyzer copies fixtures into a fresh directory and hands over to runIn,
 * which also serves tests that write recordings of their own.
 */
#include "tests/analyzer/analyzer_run.h"

namespace analyzer {

void AnalyzerRunDirectory::copyFixture(const std::string& name) const {
  copy_in(std::filesystem::path(FISTLAB_TEST_DATA_DIR) / "analyzer" / name);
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

// n must not be negative: the cast would turn it into a huge size.
std::vector<std::string> enters(int n) { return std::vector<std::string>(static_cast<std::size_t>(n)); }

std::string between(const std::string& text, std::string_view from, std::string_view to, std::size_t start) {
  const std::size_t begin = text.find(from, start);
  if (begin == std::string::npos) return {};
  // Searching behind `from` lets both markers begin alike: a piece opened by "\fSTATISTICS" may
  // end at the next "\f".
  const std::size_t end = text.find(to, begin + from.size());
  if (end == std::string::npos) return {};
  return text.substr(begin, end - begin);
}

int occurrences(const std::string& text, std::string_view part) {
  int n = 0;
  // Advances by one character, so overlapping matches count: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace analyzer
