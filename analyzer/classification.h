// Splitting a range of a recording into marks and spaces, sorting both, and cutting
// each sorted list into element classes by the element length or by the gaps.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "morse/code_form.h"
#include "morse/element_class.h"

namespace analyzer {

using morse::ElementClass;
using morse::PerClass;

// Durations of one kind in positive milliseconds at positions 1..count; position 0
// holds 0. Positions beyond count keep what an earlier pass left there.
struct DurationList {
  std::vector<int> values{0};
  int count = 0;
};

// Appends the marks of `durations` to `marks` and the negated spaces to `spaces`,
// both from position 1; zeros belong to neither.
void splitDurations(std::span<const std::int16_t> durations, DurationList& marks, DurationList& spaces);

// Positions 1..count in ascending order.
void sortDurations(DurationList& list);

inline constexpr int borderTableSize = 10;

// Positions in a sorted list at which a class begins; `listed` is how many the
// border report shows.
struct BorderTable {
  std::array<int, borderTableSize> borders{};
  int listed = 0;

  int at(int position) const { return borders[static_cast<std::size_t>(position - 1)]; }
};

// How a code form turns the gaps of a sorted list into borders.
enum class GapRule {
  FirstThree,      // both lists of Keldrin: three borders, missing ones past the end
  AllFound,        // marks of Varnost: every gap found
  AllFoundClosed,  // spaces of Varnost: every gap found, then one past the end
};

// A border wherever ratio x value(p - 1) < value(p).
BorderTable gapBorders(const DurationList& list, float ratio, GapRule rule);

// Border i is the first position whose value is at least limitsMs[i], or one past the
// end; each is searched from the start on its own.
BorderTable lengthBorders(const DurationList& list, std::span<const float> limitsMs);

// Positions first..last of one class in its sorted list; empty when last < first.
struct ClassRange {
  int first = 1;
  int last = 0;

  int size() const { return last < first ? 0 : last - first + 1; }
};

// The ranges of all eight classes; those the code form lacks are empty. The classes of
// each kind take the borders in order, the longest running to the end of its list.
PerClass<ClassRange> classRanges(morse::CodeForm form, const BorderTable& markBorders, int markCount,
                                 const BorderTable& spaceBorders, int spaceCount);

}  // namespace analyzer
