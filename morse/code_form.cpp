/*
 * Keeps what differs between American and International Morse as constant tables and answers
 * questions about the order of their element classes. Each description joins a form's names and
 * banners to spans over its class and code arrays; describe picks one, and the other functions
 * reach the tables through it. The class arrays must list marks first and then spaces, each from
 * the shortest, because the functions that split the scales or look for a neighbour go by position
 * alone. Everything has static storage, so the references, pointers and spans handed out stay
 * valid for the whole run.
 */
#include "morse/code_form.h"

#include <algorithm>

namespace morse {

namespace {

using C = ElementClass;

// The array size must match the number of entries: one too many fails to compile, but one too few
// leaves an entry with an empty pattern and an empty character, which an empty lookup would match.
// Order matters where a character occurs twice: the double quote has two patterns, both of which
// decode, while keying a text takes the first.
constexpr std::array<CodeEntry, 52> americanCodes{{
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
constexpr std::array<CodeEntry, 66> internationalCodes{{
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

// "MORSE": 9 dots, 2 dashes, 4 element spaces, 2 element long spaces; "PARIS": 10
// dots, 4 dashes, 9 element spaces; both 4 letter spaces and the word space. The
// widths last are those of the kit's settings files.
constexpr std::array<ClassDescription, 8> americanClasses{{
    {C::Dot, "DOT AVG =", "DOT STADARD DEVIATION = ", "< DOT", "", ".", 1, 9, 1},
    {C::Dash, "DASH AVG =", "DASH STADARD DEVIATION = ", "< DASH", "ENTER DOT TO DASH BOUNDARY (", "-", 2, 2, 3},
    {C::LongDash, "DASH LONG AVG =", "LONG DASH STADARD DEVIATION = ", "< LONG-DASH",
     "ENTER DOT TO LONG-DASH BOUNDARY (", "_", 3, 0, 6},
    {C::LongestDash, "DASH LONGEST AVG =", "LONGEST DASH STADARD DEVIATION = ", "< LONGEST-DASH",
     "ENTER DOT TO LONGEST-DASH BOUNDARY (", "__", 4, 0, 9},
    {C::ElementSpace, "ELEMENT SPACE AVG =", "ELEMENT SPACE STADARD DEVIATION = ", "< ELEMENT SPACE", "", "", 1, 4, 1},
    {C::ElementLongSpace, "ELEMENT LONG SPACE AVG =", "ELEMENT LONG SPACE STADARD DEVIATION = ", "< ELEMENT LONG SPACE",
     "ENTER ELEMENT TO ELEMENT LONG SPACE BOUNDARY (", " ", 2, 2, 2},
    {C::LetterSpace, "CHARACTER SPACE AVG =", "CHARACTER SPACE STADARD DEVIATION = ", "< LETTER SPACE",
     "ENTER ELEMENT LONG TO LETTER SPACE BOUNDARY (", "", 3, 4, 3},
    {C::WordSpace, "WORD SPACE AVG =", "WORD SPACE STADARD DEVIATION = ", "< WORD SPACE",
     "ENTER LETTER TO WORD SPACE BOUNDARY (", "", 4, 1, 6},
}};

// Long dashes and the element long space have no row, so the walks over this table pass them by.
// Count times width, summed over the rows, gives the length of PARIS in elements: 10 + 12 + 9 + 12
// + 7 = 50. The American rows give 9 + 6 + 4 + 4 + 12 + 6 = 41 for MORSE.
constexpr std::array<ClassDescription, 5> internationalClasses{{
    {C::Dot, "DOT AVG =", "DOT STADARD DEVIATION = ", "< DOT", "", ".", 1, 10, 1},
    {C::Dash, "DASH AVG =", "DASH STADARD DEVIATION = ", "< DASH", "ENTER DOT DASH BOUNDARY (", "-", 2, 4, 3},
    {C::ElementSpace, "ELEMENT SPACE AVG =", "ELEMENT SPACE STADARD DEVIATION = ", "< DOT_SPACE", "", "", 1, 9, 1},
    {C::LetterSpace, "CHARACTER SPACE AVG =", "CHARACTER SPACE STADARD DEVIATION = ", "< LETTER SPACE",
     "ENTER LETTER SPACE BOUNDARY (", "", 2, 4, 3},
    {C::WordSpace, "WORD SPACE AVG =", "WORD SPACE STADARD DEVIATION = ", "< WORD SPACE", "ENTER WORD SPACE BOUNDARY (",
     "", 4, 1, 7},
}};

// The prefix is written out again in each file name and pattern, so changing filePrefix alone
// renames nothing. The last line of the analyzer banner repeats the program name that opens the
// recorder banner; the two have to change together.
constexpr CodeFormDescription american{
    .names =
        {
            .filePrefix = "AM-",
            .settingsFile = "AM-UNITS.DTA",
            .sendTextFile = "AM-SEND.TXT",
            .recorderDefaultName = "AM-REC.DAT",
            .analyzerDefaultName = "AM-29.DAT",
            .listingPattern = "AM-*.DAT",
            .promptPattern = "AM-?????.DAT",
            .standardWord = "MORSE",
        },
    .classes = americanClasses,
    .codes = americanCodes,
    .analyzerBanner = {" KELDRIN v1.1, 12 February 2004", " AMERICAN MORSE HAND-SENDING ANALYZER",
                       " FOR THE RECORDINGS OF OSTBROOK"},
    .recorderBanner = {" OSTBROOK v1.1, 11 February 2004", " AMERICAN MORSE RECORDER"},
    .analyzerDifferenceRatio = 1.25f,
};

// Classes and codes must belong to the same form: the American patterns use "_", "__" and " ",
// symbols that no class in the International table has.
constexpr CodeFormDescription international{
    .names =
        {
            .filePrefix = "IM-",
            .settingsFile = "IM-UNITS.DTA",
            .sendTextFile = "IM-SEND.TXT",
            .recorderDefaultName = "IM-REC.DAT",
            .analyzerDefaultName = "IM-12.DAT",
            .listingPattern = "IM-*.DAT",
            .promptPattern = "IM-?????.DAT",
            .standardWord = "PARIS",
        },
    .classes = internationalClasses,
    .codes = internationalCodes,
    .analyzerBanner = {" VARNOST v1.1, 12 February 2004", " INTERNATIONAL MORSE HAND-SENDING ANALYZER",
                       " FOR THE RECORDINGS OF QUENLOW"},
    .recorderBanner = {" QUENLOW v1.1, 11 February 2004", " INTERNATIONAL MORSE RECORDER"},
    .analyzerDifferenceRatio = 1.5f,
};

}  // namespace

// A value other than American gives the International description, so a third form would need its
// own case here.
const CodeFormDescription& describe(CodeForm form) { return form == CodeForm::American ? american : international; }

const CodeFormNames& namesOf(CodeForm form) { return describe(form).names; }

const ClassDescription* findClass(CodeForm form, ElementClass c) {
  const auto classes = describe(form).classes;
  const auto found =
      std::find_if(classes.begin(), classes.end(), [c](const ClassDescription& d) { return d.elementClass == c; });
  // The span is a local copy, but the element it points to lies in the static table, so the
  // pointer outlives this call.
  return found == classes.end() ? nullptr : &*found;
}

bool hasClass(CodeForm form, ElementClass c) { return findClass(form, c) != nullptr; }

// The position of the first space is also the number of marks: 4 for American, 2 for
// International. A mark placed after a space in the table would be cut off here and counted among
// the spaces.
std::span<const ClassDescription> marksOf(CodeForm form) {
  const auto classes = describe(form).classes;
  const auto firstSpace =
      std::find_if(classes.begin(), classes.end(), [](const ClassDescription& d) { return !isMark(d.elementClass); });
  return classes.first(static_cast<std::size_t>(firstSpace - classes.begin()));
}

// Takes whatever follows the marks, so the two spans cover the table without gap or overlap: 8 - 4
// = 4 spaces for American, 5 - 2 = 3 for International.
std::span<const ClassDescription> spacesOf(CodeForm form) {
  return describe(form).classes.subspan(marksOf(form).size());
}

// Remembers the row before the one being looked at, so the answer depends on the form: below the
// letter space lies the element long space in American but the element space in International.
// Since the memory starts as c itself, the first row of a scale returns its own class, which
// callers test for to recognise the shortest.
ElementClass classBelow(CodeForm form, ElementClass c) {
  const auto scale = isMark(c) ? marksOf(form) : spacesOf(form);
  ElementClass below = c;
  for (const ClassDescription& d : scale) {
    if (d.elementClass == c) return below;
    below = d.elementClass;
  }
  // Reached only when the form lacks the class, such as the long dash in International. The result
  // then looks the same as for a shortest class; hasClass tells the two apart.
  return c;
}

}  // namespace morse
