/*
 * Holds the two code tables and searches them in both directions. codeTable picks the table for a
 * form, and its result is handed to lookupCharacter for decoding or lookupPattern for keying. Both
 * searches run from the front and stop at the first match, so the order of entries decides
 * wherever a pattern or a character occurs twice.
 */
#include "morse/code_table.h"

#include <algorithm>
#include <array>

namespace morse {

namespace {

// The quotation mark has two patterns: both decode, but keying uses the first. The blanks inside
// patterns count, as ".. ." is C and "..." is S. The array size must match the list, since a
// missing entry would be left with an empty pattern that an empty search then finds.
constexpr std::array<CodeEntry, 52> americanTable{{
    {".-", "A"},       {"-...", "B"},       {".. .", "C"},      {"-..", "D"},      {".", "E"},
    {".-.", "F"},      {"--.", "G"},        {"....", "H"},      {"..", "I"},       {"-.-.", "J"},
    {"-.-", "K"},      {"_", "L"},          {"--", "M"},        {"-.", "N"},       {". .", "O"},
    {".....", "P"},    {"..-.", "Q"},       {". ..", "R"},      {"...", "S"},      {"-", "T"},
    {"..-", "U"},      {"...-", "V"},       {".--", "W"},       {".-..", "X"},     {".. ..", "Y"},
    {"... .", "Z"},    {"__", "0"},         {".--.", "1"},      {"..-..", "2"},    {"...-.", "3"},
    {"....-", "4"},    {"---", "5"},        {"......", "6"},    {"--..", "7"},     {"-....", "8"},
    {"-..-", "9"},     {"..--..", "."},     {".-.-", ","},      {"-..-.", "?"},    {"..- -", "/"},
    {"-.- . .", ":"},  {"..-. .-..", "'"},  {".... .-..", "-"}, {"..... -.", "("}, {"..... .. ..", ")"},
    {"... ..", ";"},   {". ...", "&"},      {"---.", "!"},      {"----", "="},     {"... .-..", "$"},
    {"..-. -.", "\""}, {"..-. -.-.", "\""},
}};

// The accented letters are code page 437 bytes: 132 a-umlaut, 133 a-grave,
// 134 a-ring, 130 e-acute, 164 n-tilde, 148 o-umlaut, 129 u-umlaut.
constexpr std::array<CodeEntry, 66> internationalTable{{
    {".-", "A"},       {"-...", "B"},     {"-.-.", "C"},     {"-..", "D"},      {".", "E"},       {"..-.", "F"},
    {"--.", "G"},      {"....", "H"},     {"..", "I"},       {".---", "J"},     {"-.-", "K"},     {".-..", "L"},
    {"--", "M"},       {"-.", "N"},       {"---", "O"},      {".--.", "P"},     {"--.-", "Q"},    {".-.", "R"},
    {"...", "S"},      {"-", "T"},        {"..-", "U"},      {"...-", "V"},     {".--", "W"},     {"-..-", "X"},
    {"-.--", "Y"},     {"--..", "Z"},     {"-----", "0"},    {".----", "1"},    {"..---", "2"},   {"...--", "3"},
    {"....-", "4"},    {".....", "5"},    {"-....", "6"},    {"--...", "7"},    {"---..", "8"},   {"----.", "9"},
    {".-.-.-", "."},   {"--..--", ","},   {"..--..", "?"},   {"-..-.", "/"},    {"-...-", "="},   {".-.-.", "+"},
    {"...-.-", "*"},   {"-.-.-", ">"},    {".-...", "@"},    {"........", "~"}, {"-.--.", "^"},   {"-...-.-", "#"},
    {"...-.", "%"},    {"---...", ":"},   {".----.", "'"},   {"-....-", "-"},   {"-.--.", "("},   {"-.--.-", ")"},
    {"..--.-", "_"},   {"-.-.-.", ";"},   {"...-..-", "$"},  {".-..-.", "\""},  {".-.-", "\x84"}, {".--.-", "\x85"},
    {".--.-", "\x86"}, {"..-..", "\x82"}, {"--.--", "\xA4"}, {"---.", "\x94"},  {"..--", "\x81"}, {"----", "CH"},
}};

}  // namespace

// The span refers to a constant table with static lifetime, so callers can keep it and the views
// taken from it.
CodeTable codeTable(CodeForm form) {
  if (form == CodeForm::American) return americanTable;
  return internationalTable;
}

// The same pattern can differ by table: "..-." is Q in the American and F in the International
// one. Two International patterns occur twice, and the earlier entry wins: "-.--." decodes as "^"
// and not "(", ".--.-" as byte 133 and not 134.
std::string_view lookupCharacter(CodeTable table, std::string_view pattern) {
  const auto found =
      std::find_if(table.begin(), table.end(), [pattern](const CodeEntry& entry) { return entry.pattern == pattern; });
  // Neither table has a backslash as a character, so this result cannot be mistaken for a decoded
  // one.
  return found == table.end() ? std::string_view{"\\"} : found->character;
}

// The comparison is exact and the tables hold capitals only, so "a" finds nothing. "CH" is found
// only when both letters are passed together.
std::string_view lookupPattern(CodeTable table, std::string_view character) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [character](const CodeEntry& entry) { return entry.character == character; });
  return found == table.end() ? std::string_view{} : found->pattern;
}

}  // namespace morse
