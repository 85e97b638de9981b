/*
 * Supplies the report's wording and keys for element classes and the boundaries between them, and
 * works out which boundary a misread duration crossed. The names come from one constant table
 * indexed by class, and a boundary is looked up through the class above it. The two functions that
 * take a code form depend on which classes that form has and on their order.
 */
#include "report/class_names.h"

#include <algorithm>
#include <array>

namespace report {
namespace {

using C = morse::ElementClass;

struct ClassNames {
  std::string_view name;
  std::string_view key;
  std::string_view boundaryName;  // of the boundary below the class; "" for the shortest ones
  std::string_view boundaryKey;
};

// In the order of the classes.
constexpr std::array<ClassNames, morse::elementClassCount> names{{
    {"dot", "dot", "", ""},
    {"dash", "dash", "dot-dash boundary", "dotDash"},
    {"long dash", "longDash", "long-dash boundary", "dashLongDash"},
    {"longest dash", "longestDash", "longest-dash boundary", "longDashLongestDash"},
    {"element space", "elementSpace", "", ""},
    {"element long space", "elementLongSpace", "element-long-space boundary", "elementLongSpace"},
    {"letter space", "letterSpace", "letter-space boundary", "letterSpace"},
    {"word space", "wordSpace", "word-space boundary", "wordSpace"},
}};

// The lookup is unchecked, so the rows must stay in step with morse::index: a class added or moved
// in the enum needs the same change in the table.
const ClassNames& namesOf(C c) { return names[morse::index(c)]; }

}  // namespace

std::string_view className(C c) { return namesOf(c).name; }
std::string_view classKey(C c) { return namesOf(c).key; }
std::string_view boundaryName(C upper) { return namesOf(upper).boundaryName; }
std::string_view boundaryKey(C upper) { return namesOf(upper).boundaryKey; }

// classBelow giving back the class itself means there is nothing shorter of its kind in the form.
bool hasBoundaryBelow(morse::CodeForm form, C c) { return morse::hasClass(form, c) && morse::classBelow(form, c) != c; }

std::optional<C> boundaryCrossed(morse::CodeForm form, C intended, C read) {
  if (intended == read || morse::isMark(intended) != morse::isMark(read)) return std::nullopt;
  // A duration read as too long last crossed the boundary below the class it landed in: a letter
  // space read as a word space crossed the word-space boundary.
  if (read > intended) return read;
  const auto classes = morse::isMark(read) ? morse::marksOf(form) : morse::spacesOf(form);
  const auto found = std::find_if(classes.begin(), classes.end(),
                                  [&](const morse::ClassDescription& d) { return d.elementClass == read; });
  // Read as too short, it crossed the boundary just above the class it landed in, which goes by
  // the next entry of the form's list: a word space read as a letter space gives word space again.
  // This relies on the list running from short to long. A class that is absent or last has no such
  // entry.
  if (found == classes.end() || found + 1 == classes.end()) return std::nullopt;
  return (found + 1)->elementClass;
}

}  // namespace report
