// Recordings keyed exactly from their text with one or two elements moved across a
// boundary: the report names exactly those faults, and no others.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>

#include "fist_recording.h"
#include "morse/code_table.h"
#include "report/advice.h"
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

// Its name, where gtest would print the bytes of the case.
void PrintTo(const FaultCase& value, std::ostream* out) { *out << value.name; }

morse::CodeForm formOf(const std::filesystem::path& file) {
  return file.filename().string().starts_with("AM-") ? morse::CodeForm::American : morse::CodeForm::International;
}

ReportedRecording reportOf(const std::filesystem::path& file, const std::string& text) {
  ReportOptions options;
  options.kitDirectory = FISTLAB_KIT_DIR;
  // A recording this short holds no measured speed.
  options.choices.characterWpm = 20;
  options.choices.overallWpm = 20;
  std::ostringstream errors;
  const TextReading reading = readIntendedText(morse::codeTable(formOf(file)), text);
  if (const TextRefusal* refusal = std::get_if<TextRefusal>(&reading)) throw std::runtime_error(refusal->reason);
  std::optional<ReportedRecording> reported =
      reportRecording(options, file, std::get<IntendedText>(reading), Pictures::Skip, errors);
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
     {"1=2"},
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
     {"13=1.4"},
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
     {"1=2", "24=8"},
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
     {"9=2"},
     "HT JOB",
     {{"E", 1, C::Dot, C::Dash, "T"}},
     "--dot-weight 1.2 --dash-ratio 3.4 --letter-space 1.2 --jitter 0.03 --seed 7"},
    {"AmericanLongSpaceShrunk",
     morse::CodeForm::American,
     "CO DE",
     {"4=1.3"},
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
  EXPECT_TRUE(score.mistakes.empty());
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

// The accuracy counts one error per letter step that is not a match (a letter split
// in two is one); word gaps are counted apart, and a letter never keyed leaves the
// rest of the text explained.
TEST(FaultScore, CountsCharactersAndWordGapsApart) {
  struct ScoreCase {
    std::vector<std::string> setElements;
    std::string text;
    int characterErrors;
    int gapErrors;
    float accuracy;
    std::optional<float> wordSpacing;
  };
  const std::vector<ScoreCase> cases = {
      {{"6=2.6"}, "HE JOB", 1, 0, 0.8f, 1.0f},        // SEE JOB: H split into S and E
      {{"1=2", "24=8"}, "HE JOB", 1, 1, 0.8f, 0.5f},  // BE JO B
      {{"10=2.5"}, "HE JOB", 0, 1, 1.0f, 0.0f},       // HEJOB
      {{}, "HE JOBS", 1, 0, 5.0f / 6, 1.0f},          // the S was never keyed
      {{}, "HEJOB", 0, 1, 1.0f, 0.0f},                // one word meant, two sent
  };
  for (const ScoreCase& c : cases) {
    const test_support::ScratchDirectory directory;
    const ReportedRecording r = reportOf(
        recordWithFist(directory.path(), morse::CodeForm::International, "HE JOB", c.setElements, "IM-S.DAT"), c.text);
    SCOPED_TRACE(r.score->decodedText + " against " + c.text);
    EXPECT_EQ(r.score->errorCount, c.characterErrors);
    EXPECT_EQ(r.score->gapErrorCount, c.gapErrors);
    EXPECT_FLOAT_EQ(r.score->accuracy, c.accuracy);
    ASSERT_EQ(r.score->wordSpacingAccuracy.has_value(), c.wordSpacing.has_value());
    if (c.wordSpacing) {
      EXPECT_FLOAT_EQ(*r.score->wordSpacingAccuracy, *c.wordSpacing);
    }
  }
}

// The element number fist-events gives the `element`-th element (marks and the
// spaces inside, from 1) of the `letter`-th letter (from 0, blanks not counted).
std::string elementOf(morse::CodeForm form, const std::string& text, int letter, int element,
                      const std::string& elements) {
  int before = 0;  // elements keyed before the letter
  int seen = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    if (seen >= 0) ++before;  // the letter or word space before it
    const std::string_view pattern = morse::lookupPattern(morse::codeTable(form), text.substr(i, 1));
    int marks = 0;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
      const bool secondOfLongest = pattern[k] == '_' && k > 0 && pattern[k - 1] == '_';
      if (pattern[k] != ' ' && !secondOfLongest) ++marks;
    }
    if (++seen == letter) return std::to_string(before + element) + "=" + elements;
    before += 2 * marks - 1;
  }
  throw std::runtime_error("no such element");
}

// A letter mistake is named as one and leaves every timing fault elsewhere explained:
// each text is keyed with one mistake of the letters and, in FOX, a short second dash
// of the O (read as K).
TEST(LetterMistakes, AreNamedAndTheTimingFaultBesideThemIsStillExplained) {
  struct MistakeCase {
    std::string name;
    std::string meant;
    std::string keyed;
    std::vector<std::string> otherElements;  // besides the short dash
    std::string decoded;
    std::vector<std::string> mistakes;
    int characterErrors;
    int gapErrors;
  };
  const std::vector<MistakeCase> cases = {
      {"LeftOut", "THE QUICK FOX", "THE QUCK FOX", {}, "THE QUCK FKX", {"I left out"}, 2, 0},
      {"Extra", "THE QUICK FOX", "THE QUIECK FOX", {}, "THE QUIECK FKX", {"extra E"}, 2, 0},
      {"Swapped", "TRY FOX", "TKY FOX", {}, "TKY FKX", {"sent K for R"}, 2, 0},
      {"SwappedAndLeftOut", "THE QUICK FOX", "THE QUCC FOX", {}, "THE QUCC FKX", {"I left out", "sent C for K"}, 3, 0},
      // The letter space of AN at one element: AN read as P, both letters sent.
      {"RunTogether", "TAN FOX", "TAN FOX", {"6=1"}, "TP FKX", {}, 2, 0},
      {"GapMoved",
       "BOX FIVE FOX",
       "BOXF IVE FOX",
       {},
       "BOXF IVE FKX",
       {"word gap sent after F instead of before it"},
       1,
       1},
  };
  for (const MistakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::ScratchDirectory directory;
    const morse::CodeForm form = morse::CodeForm::International;
    const int o = static_cast<int>(std::count_if(c.keyed.begin(), c.keyed.end(), [](char x) { return x != ' '; })) - 2;
    std::vector<std::string> set = c.otherElements;
    set.push_back(elementOf(form, c.keyed, o, 3, "1.4"));
    const ReportedRecording r = reportOf(recordWithFist(directory.path(), form, c.keyed, set, "IM-L.DAT"), c.meant);
    const Score& score = *r.score;
    EXPECT_EQ(score.decodedText, c.decoded);
    std::vector<std::string> mistakes;
    for (const LetterMistake& m : score.mistakes) mistakes.push_back(m.explanation);
    EXPECT_EQ(mistakes, c.mistakes);
    EXPECT_EQ(score.errorCount, c.characterErrors);
    EXPECT_EQ(score.gapErrorCount, c.gapErrors);
    // The O of FOX, and for two letters run together the space between them.
    std::vector<std::string> faults;
    for (const ElementFault& f : score.faults) {
      faults.push_back(score.intendedCharacters[static_cast<std::size_t>(f.character)] + " " +
                       std::to_string(f.ordinal) + " " + std::string(className(f.intended)) + ">" +
                       std::string(className(f.read)));
    }
    std::vector<std::string> expected{"O 2 dash>dot"};
    if (c.name == "RunTogether") expected.insert(expected.begin(), "A 1 letter space>element space");
    EXPECT_EQ(faults, expected);
  }
}

TEST(LetterMistakes, ACleanWrongLetterIsNoTimingFault) {
  const test_support::ScratchDirectory directory;
  // H's first dot keyed as a clean dash: B.
  const ReportedRecording r = reportOf(
      recordWithFist(directory.path(), morse::CodeForm::International, "HE JOB", {"1=3"}, "IM-B.DAT"), "HE JOB");
  ASSERT_EQ(r.score->mistakes.size(), 1u);
  EXPECT_EQ(r.score->mistakes[0].explanation, "sent B for H");
  EXPECT_TRUE(r.score->faults.empty());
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

namespace report {
namespace {

// The advice speaks in elements against the settings' widths and ranks the habits
// by the letters they cost.
TEST(Advice, NamesTheCostliestHabitsInElementsAgainstTheTarget) {
  const test_support::ScratchDirectory directory;
  // Letter spaces at 1.6 elements: most letters run into the next.
  const std::string text = "TAN TEN NET ANT";
  const ReportedRecording r = reportOf(recordWithFist(directory.path(), morse::CodeForm::International, text, {},
                                                      "IM-ADVICE.DAT", "--jitter 0 --letter-space 0.55"),
                                       text);
  const Advice advice = adviceFor(r.analysis, &*r.score);
  ASSERT_FALSE(advice.habits.empty());
  EXPECT_TRUE(advice.habits.front().sentence.starts_with("your letter spaces run short, 1."))
      << advice.habits.front().sentence;
  EXPECT_NE(advice.habits.front().sentence.find(" elements against 3.0: "), std::string::npos);
  EXPECT_TRUE(advice.habits.front().sentence.ends_with(" pairs of letters ran together"))
      << advice.habits.front().sentence;
  EXPECT_LE(advice.habits.size(), 3u);
  const auto letterSpace = std::find_if(advice.classes.begin(), advice.classes.end(), [](const ClassAdvice& a) {
    return a.elementClass == ElementClass::LetterSpace;
  });
  ASSERT_NE(letterSpace, advice.classes.end());
  EXPECT_FLOAT_EQ(letterSpace->targetElements, 3);
  EXPECT_FALSE(letterSpace->lettersCost.empty());

  // A clean fist: nothing to change.
  const ReportedRecording clean =
      reportOf(recordWithFist(directory.path(), morse::CodeForm::International, text, {}, "IM-CLEAN.DAT"), text);
  EXPECT_TRUE(adviceFor(clean.analysis, &*clean.score).habits.empty());
}

}  // namespace
}  // namespace report
