// The Morse-aware alignment on its own: each kind of letter mistake costs one step
// and leaves the letters around it matched.
#include "report/alignment.h"

#include <gtest/gtest.h>

#include "morse/code_table.h"

namespace report {
namespace {

// The characters of a text, words at blanks; "\\" with a pattern after a colon, up
// to a "|", stands for a pattern the table lacks ("\\:....---|").
std::vector<AlignedInput> inputs(const std::string& text) {
  std::vector<AlignedInput> characters;
  int word = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') {
      ++word;
      continue;
    }
    if (text[i] == '\\') {
      const std::size_t end = text.find('|', i);
      characters.push_back({"\\", text.substr(i + 2, end - i - 2), word});
      i = end;
      continue;
    }
    const std::string c(1, text[i]);
    characters.push_back(
        {c, std::string(morse::lookupPattern(morse::codeTable(morse::CodeForm::International), c)), word});
  }
  return characters;
}

std::string stepsOf(const std::string& intended, const std::string& decoded) {
  static constexpr const char* names[] = {"match", "substituted", "leftOut",    "extra",    "runTogether",
                                          "split", "gap",         "gapMissing", "gapExtra", "gapMoved"};
  std::string out;
  for (const AlignmentStep& s : alignCharacters(inputs(intended), inputs(decoded))) {
    out += (out.empty() ? "" : " ") + std::string(names[static_cast<int>(s.kind)]);
    if (s.acrossGap) out += "+gap";
  }
  return out;
}

TEST(Alignment, CostsEachMistakeOneStepAndKeepsTheRestMatched) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"THE FOX", "THE FOX", "match match match gap match match match"},
      {"QUICK", "QUCK", "match match leftOut match match"},
      {"QUICK", "QUIECK", "match match match extra match match"},
      {"TRY", "TKY", "match substituted match"},
      {"TAN", "TP", "match runTogether"},
      {"TAN", "^", "runTogether"},
      {"HE", "SEE", "split match"},
      {"BOX FIVE", "BOXF IVE", "match match match gapMoved match match match"},
      {"BOX FIVE", "BO XFIVE", "match match gapMoved match match match match"},
      {"HE JOB", "HEJOB", "match match gapMissing match match match"},
      {"HE JOB", "HE JO B", "match match gap match match gapExtra match"},
      {"EH OB", "E\\:....---|B", "match runTogether+gap match"},
      // The start of a longer text: what was sent matches, the rest is left out.
      {"SEE THE SEE", "SEE", "match match match gapMissing leftOut leftOut leftOut gapMissing leftOut leftOut leftOut"},
  };
  for (const auto& [intended, decoded, steps] : cases) {
    EXPECT_EQ(stepsOf(intended, decoded), steps) << intended << " sent as " << decoded;
  }
}

}  // namespace
}  // namespace report
