// Running an analyzer on the headless machine in a directory of its own, made of
// chosen fixture files, and reading parts of its transcript.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "programs/headless_machine.h"
#include "tests/support/scratch_directory.h"

namespace analyzer {

struct AnalyzerRun {
  std::vector<std::string> files;    // fixtures of tests/data/analyzer to copy in
  std::vector<std::string> replies;  // one per reply entry
};

class AnalyzerRunDirectory : public test_support::ScratchDirectory {
 public:
  // Copies a fixture of tests/data/analyzer in.
  void copyFixture(const std::string& name) const;
};

programs::MachineResult runIn(const AnalyzerRunDirectory& directory, std::string_view program,
                              std::vector<std::string> replies);

programs::MachineResult runAnalyzer(std::string_view program, const AnalyzerRun& run);

// n empty replies: Enter alone, keeping every default.
std::vector<std::string> enters(int n);

// The text from the first `from` at or after `start` up to (not including) the next
// `to`; empty when either is missing.
std::string between(const std::string& text, std::string_view from, std::string_view to, std::size_t start = 0);

int occurrences(const std::string& text, std::string_view part);

}  // namespace analyzer
