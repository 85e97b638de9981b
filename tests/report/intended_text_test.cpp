// The text that was meant, read as the code form's letters: either case, the accented
// capitals as the table's small letters, words apart at blanks and line breaks.
#include "report/intended_text.h"

#include <gtest/gtest.h>

#include "morse/code_table.h"

namespace report {
namespace {

std::string lettersOf(morse::CodeForm form, const std::string& bytes) {
  const TextReading reading = readIntendedText(morse::codeTable(form), bytes);
  if (const TextRefusal* refusal = std::get_if<TextRefusal>(&reading)) return "refused: " + refusal->reason;
  std::string letters;
  int word = 0;
  for (const TextCharacter& c : std::get<IntendedText>(reading).characters) {
    if (c.word != word) letters += " ";
    word = c.word;
    letters += c.text;
  }
  return letters;
}

TEST(IntendedText, ReadsEitherCaseAndTheAccentedLettersOfTheTable) {
  using morse::CodeForm;
  const std::vector<std::tuple<CodeForm, std::string, std::string>> cases = {
      {CodeForm::International, "p\xC3\xA4ris PARIS", "P\x84RIS PARIS"},  // ä
      {CodeForm::International, "P\xC3\x84RIS", "P\x84RIS"},              // Ä
      {CodeForm::International, "\xC3\x96L \xC3\xBC\xC3\x9C", "\x94L \x81\x81"},
      {CodeForm::International, "SE\xC3\x91OR", "SE\xA4OR"},  // Ñ as ñ
      {CodeForm::International, " cq\r\n\tde  k ", "CQ DE K"},
      {CodeForm::International, "599?", "599?"},
      {CodeForm::American, "order & co.", "ORDER & CO."},
      {CodeForm::American, "P\xC3\x84RIS",
       "refused: the text holds characters the code form cannot send: \"\xC3\x84\" at line 1, column 2"},
      {CodeForm::International,
       "A\xFF"
       "B",
       "refused: the text holds characters the code form cannot send: the byte 0xFF at "
       "line 1, column 2"},
  };
  for (const auto& [form, bytes, letters] : cases) EXPECT_EQ(lettersOf(form, bytes), letters) << bytes;
}

// A text far longer than any recording would make the alignment's work without end.
TEST(IntendedText, RefusesMoreCharactersThanAreScored) {
  const std::string longest(mostTextCharacters, 'E');
  EXPECT_EQ(lettersOf(morse::CodeForm::International, longest), longest);
  EXPECT_EQ(lettersOf(morse::CodeForm::International, longest + "E"),
            "refused: the text has 50001 characters; at most 50000 are scored");
}

}  // namespace
}  // namespace report
