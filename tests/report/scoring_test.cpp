// Recordings keyed exactly from their text with one or two elements moved across a
// boundary: the report names exactly those faults, and no others.
#include <gtest/gtest.h>

#include <sstream>

#include "fist_recording.h"
#include "report/class_names.h"
#include "report/report_run.h"
#include "tests/support/scratch_directory.h"

namespace report {
namespace {

using morse::ElementClass;
using C = ElementClass;

struct ExpectedFault {
  std::string character;  // the intended character the element belongs to or follows
  int ordinal;
  ElementClass intended;
  ElementClass read;
  std::string readAs;
};

struct FaultCase {
  std::string name;
  morse::CodeForm form;
  std::string text;
  std::vector<std::string> setElements;
  std::string decoded;
  std::vector<ExpectedFault> faults;
  std::string habits = "--jitter 0";  // of the fist, as fist-events options
};

ReportedRecording reportOf(const std::filesystem::path& file, const std::string& text) {
  ReportOptions options;
  options.kitDirectory = FISTLAB_KIT_DIR;
  // A recording this short holds no measured speed.
  options.choices.characterWpm = 20;
  options.choices.overallWpm = 20;
  std::ostringstream errors;
  std::optional<ReportedRecording> reported = reportRecording(options, file, text, Pictures::Skip, errors);
  if (!reported) throw std::runtime_error(errors.str());
  return std::move(*reported);
}

// "HE JOB": H is elements 1-7, the letter space 8, E 9, the word space 10, J 11-17,
// the letter space 18, O 19-23, the letter space 24, B 25-31.
const std::vector<FaultCase> faultCases = {
    {"NoFault", morse::CodeForm::International, "HE JOB", {}, "HE JOB", {}},
    {"DotStretchedIntoDash",
     morse::CodeForm::International,
     "HE JOB",
     {"1=2.6"},
     "BE JOB",
     {{"H", 1, C::Dot, C::Dash, "B"}}},
    {"ElementSpaceIntoLetterSpace",
     morse::CodeForm::International,
     "HE JOB",
     {"6=2.6"},
     "SEE JOB",
     {{"H", 3, C::ElementSpace, C::LetterSpace, "S+E"}}},
    {"DashShrunkIntoDot",
     morse::CodeForm::International,
     "HE JOB",
     {"13=1"},
     "HE \x81OB",
     {{"J", 1, C::Dash, C::Dot, "\x81"}}},
    {"WordSpaceShrunkIntoLetterSpace",
     morse::CodeForm::International,
     "HE JOB",
     {"10=2.5"},
     "HEJOB",
     {{"E", 1, C::WordSpace, C::LetterSpace, "E+J"}}},
    {"LetterSpaceMergesIntoNoCharacter",
     morse::CodeForm::International,
     "HE JOB",
     {"18=1"},
     "HE \\B",
     {{"J", 1, C::LetterSpace, C::ElementSpace, "\\"}}},
    // "EH OB": E 1, the letter space 2, H 3-9, the word space 10, O 11-15.
    {"WordSpaceMergesTwoWordsIntoNoCharacter",
     morse::CodeForm::International,
     "EH OB",
     {"10=1"},
     "E\\B",
     {{"H", 1, C::WordSpace, C::ElementSpace, "\\"}}},
    {"TwoFaultsOneSplittingAWord",
     morse::CodeForm::International,
     "HE JOB",
     {"1=2.6", "24=8"},
     "BE JO B",
     {{"H", 1, C::Dot, C::Dash, "B"}, {"O", 1, C::LetterSpace, C::WordSpace, "O+B"}}},
    // A fist with habits of its own: heavy dots, long dashes and letter spaces, a few
    // percent of jitter; none of them crosses a boundary, the set element does.
    {"HabitsCrossNoBoundary",
     morse::CodeForm::International,
     "HE JOB",
     {},
     "HE JOB",
     {},
     "--dot-weight 1.2 --dash-ratio 3.4 --letter-space 1.2 --jitter 0.03 --seed 7"},
    {"HabitsAndOneDotStretched",
     morse::CodeForm::International,
     "HE JOB",
     {"9=2.6"},
     "HT JOB",
     {{"E", 1, C::Dot, C::Dash, "T"}},
     "--dot-weight 1.2 --dash-ratio 3.4 --letter-space 1.2 --jitter 0.03 --seed 7"},
    {"AmericanLongSpaceShrunk",
     morse::CodeForm::American,
     "CO DE",
     {"4=1"},
     "SO DE",
     {{"C", 1, C::ElementLongSpace, C::ElementSpace, "S"}}},
};

class FaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, NamesExactlyTheFaultsKeyed) {
  const FaultCase& c = GetParam();
  const test_support::ScratchDirectory directory;
  const std::string name = c.form == morse::CodeForm::American ? "AM-FAULT.DAT" : "IM-FAULT.DAT";
  const ReportedRecording r =
      reportOf(recordWithFist(directory.path(), c.form, c.text, c.setElements, name, c.habits), c.text);
  ASSERT_TRUE(r.score);
  const Score& score = *r.score;
  EXPECT_EQ(score.decodedText, c.decoded);
  ASSERT_TRUE(score.elementsCompared);
  ASSERT_EQ(score.faults.size(), c.faults.size());
  std::map<std::string, int> totals;
  for (std::size_t i = 0; i < c.faults.size(); ++i) {
    const ExpectedFault& want = c.faults[i];
    const ElementFault& got = score.faults[i];
    EXPECT_EQ(score.intendedCharacters[static_cast<std::size_t>(got.character)], want.character) << i;
    EXPECT_EQ(got.ordinal, want.ordinal) << i;
    EXPECT_EQ(className(got.intended), className(want.intended)) << i;
    EXPECT_EQ(className(got.read), className(want.read)) << i;
    EXPECT_EQ(got.readAs, want.readAs) << i;
    ++totals[std::string(className(want.intended)) + " read as " + std::string(className(want.read))];
  }
  EXPECT_EQ(score.totals, totals);
  EXPECT_EQ(score.errorCount + score.gapErrorCount == 0, c.faults.empty());
}

INSTANTIATE_TEST_SUITE_P(KnownFaults, FaultTest, testing::ValuesIn(faultCases),
                         [](const testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

// The accuracy counts wrong, missing and extra characters; word gaps are counted
// apart. A text with other elements than the recording is scored by characters only.
TEST(FaultScore, CountsCharactersAndWordGapsApart) {
  struct ScoreCase {
    std::vector<std::string> setElements;
    std::string text;
    int characterErrors;
    int gapErrors;
    float accuracy;
    bool elementsCompared;
  };
  const std::vector<ScoreCase> cases = {
      {{"6=2.6"}, "HE JOB", 2, 0, 0.6f, true},          // SEE JOB: H read as S, an extra E
      {{"1=2.6", "24=8"}, "HE JOB", 1, 1, 0.8f, true},  // BE JO B
      {{"10=2.5"}, "HE JOB", 0, 1, 1.0f, true},         // HEJOB
      {{}, "HE JOBS", 1, 0, 5.0f / 6, false},           // the S was never keyed
  };
  for (const ScoreCase& c : cases) {
    const test_support::ScratchDirectory directory;
    const ReportedRecording r = reportOf(
        recordWithFist(directory.path(), morse::CodeForm::International, "HE JOB", c.setElements, "IM-S.DAT"), c.text);
    SCOPED_TRACE(r.score->decodedText + " against " + c.text);
    EXPECT_EQ(r.score->errorCount, c.characterErrors);
    EXPECT_EQ(r.score->gapErrorCount, c.gapErrors);
    EXPECT_FLOAT_EQ(r.score->accuracy, c.accuracy);
    EXPECT_EQ(r.score->elementsCompared, c.elementsCompared);
    EXPECT_TRUE(c.elementsCompared || r.score->faults.empty());
  }
}

TEST(FaultExplanation, NamesTheElementItsWidthAndTheBoundary) {
  const test_support::ScratchDirectory directory;
  const ReportedRecording r = reportOf(
      recordWithFist(directory.path(), morse::CodeForm::International, "HE JOB", {"6=2.6"}, "IM-H.DAT"), "HE JOB");
  ASSERT_EQ(r.score->faults.size(), 1u);
  EXPECT_EQ(r.score->faults[0].explanation,
            "H read as S+E: the third element space, 2.6 elements, crossed the letter-space boundary 1.73 (letter "
            "space)");
}

}  // namespace
}  // namespace report
