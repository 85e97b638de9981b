/*
 * Checks the two code tables through lookups in both directions and through rules that every entry
 * must keep. A lookup walks from pattern to character or back, and the first matching entry wins,
 * so the order of entries is part of the data. The later tests go over whole tables to catch
 * repeated patterns, lost entries and stray symbols.
 */
#include "morse/code_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace morse {
namespace {

struct Lookup {
  CodeForm form;
  std::string_view pattern;
  std::string_view character;
};

TEST(CodeTable, LookupsThatCanGoWrong) {
  // A backslash is the answer for a pattern the table doesn't hold, the empty one included.
  // Patterns must match exactly: ". ." is O, but ". . " with its closing blank is unknown. The
  // same pattern can differ by form, as five dashes are 0 in International and unknown in
  // American.
  const Lookup cases[] = {
      {CodeForm::American, "__", "0"},  // longest dash, not two long dashes
      {CodeForm::American, "_", "L"},
      {CodeForm::American, ". .", "O"},  // the element long space counts
      {CodeForm::American, "..", "I"},
      {CodeForm::American, ".. .", "C"},
      {CodeForm::American, "..-. -.", "\""},
      {CodeForm::American, "..-. -.-.", "\""},
      {CodeForm::American, "..... .. ..", ")"},
      {CodeForm::American, "", "\\"},
      {CodeForm::American, ". . ", "\\"},  // no trimming
      {CodeForm::American, "-----", "\\"},
      {CodeForm::International, "-----", "0"},
      {CodeForm::International, "-.--.", "^"},     // the earlier of two equal patterns
      {CodeForm::International, ".--.-", "\x85"},  // a-grave, never a-ring
      {CodeForm::International, ".-.-", "\x84"},
      {CodeForm::International, "----", "CH"},
      {CodeForm::International, "-.--.-", ")"},
      {CodeForm::International, "..-..", "\x82"},
      {CodeForm::International, "", "\\"},
      {CodeForm::International, "._", "\\"},
  };
  for (const Lookup& c : cases) {
    EXPECT_EQ(lookupCharacter(codeTable(c.form), c.pattern), c.character) << "pattern \"" << c.pattern << "\"";
  }
}

TEST(CodeTable, PatternOfACharacterIsItsFirstEntry) {
  EXPECT_EQ(lookupPattern(codeTable(CodeForm::American), "C"), ".. .");
  EXPECT_EQ(lookupPattern(codeTable(CodeForm::American), "0"), "__");
  // The American quotation mark has two patterns, and both read back as the mark, but sending uses
  // the first. A character without an entry gives an empty pattern.
  EXPECT_EQ(lookupPattern(codeTable(CodeForm::American), "\""), "..-. -.");
  EXPECT_EQ(lookupPattern(codeTable(CodeForm::International), "CH"), "----");
  EXPECT_EQ(lookupPattern(codeTable(CodeForm::International), "#"), "-...-.-");
  EXPECT_EQ(lookupPattern(codeTable(CodeForm::International), "\x80"), "");
}

// A pattern typed twice by mistake would shadow a character; only the two
// International pairs are meant to share one.
TEST(CodeTable, OnlyTheKnownPatternsRepeat) {
  for (const CodeForm form : {CodeForm::American, CodeForm::International}) {
    std::map<std::string_view, int> seen;
    for (const CodeEntry& entry : codeTable(form)) ++seen[entry.pattern];
    std::map<std::string_view, int> repeated;
    // Keeping just the patterns seen more than once lets one comparison catch both a new repeat
    // and a lost one.
    for (const auto& [pattern, times] : seen) {
      if (times > 1) repeated[pattern] = times;
    }
    const std::map<std::string_view, int> expected = form == CodeForm::American
                                                         ? std::map<std::string_view, int>{}
                                                         : std::map<std::string_view, int>{{"-.--.", 2}, {".--.-", 2}};
    EXPECT_EQ(repeated, expected);
  }
  // The sizes catch an entry dropped or added, which the search for repeats would not notice.
  EXPECT_EQ(codeTable(CodeForm::American).size(), 52u);
  EXPECT_EQ(codeTable(CodeForm::International).size(), 66u);
}

TEST(CodeTable, PatternsUseTheSymbolsOfTheirForm) {
  for (const CodeEntry& entry : codeTable(CodeForm::International)) {
    EXPECT_EQ(std::string(entry.pattern).find_first_not_of(".-"), std::string::npos) << entry.pattern;
  }
  for (const CodeEntry& entry : codeTable(CodeForm::American)) {
    const std::string pattern(entry.pattern);
    EXPECT_EQ(pattern.find_first_not_of(".-_ "), std::string::npos) << pattern;
    // A blank inside an American pattern stands for the long space, so one at a time is enough.
    // Since lookups don't trim, a doubled blank or one at either end would make an entry that a
    // normally built pattern never matches.
    EXPECT_EQ(pattern.find("  "), std::string::npos) << pattern;
    EXPECT_NE(pattern.front(), ' ') << pattern;
    EXPECT_NE(pattern.back(), ' ') << pattern;
  }
}

}  // namespace
}  // namespace morse
