/*
 * Turns raw durations into class ranges in three stages: splitting by sign, sorting, and finding
 * the positions where classes begin. Borders come either from jumps between neighbouring values or
 * from given limits in ms, and both kinds fill the same `BorderTable`. classRanges then cuts the
 * lists without knowing which method was used. Positions count from 1 throughout, and a border of
 * count + 1 means that nothing is left for the class.
 */
#include "analyzer/classification.h"

#include <algorithm>

#include "console/single_result.h"

namespace analyzer {
namespace {

void append(DurationList& list, int value) {
  ++list.count;
  const auto position = static_cast<std::size_t>(list.count);
  if (list.values.size() <= position) list.values.resize(position + 1, 0);
  list.values[position] = value;
}

// `found` keeps counting when the table is full: with 12 gaps it reaches 12, but only the first 10
// are stored.
void record(BorderTable& table, int& found, int border) {
  if (found < borderTableSize) table.borders[static_cast<std::size_t>(found)] = border;
  ++found;
}

}  // namespace

void splitDurations(std::span<const std::int16_t> durations, DurationList& marks, DurationList& spaces) {
  marks.count = 0;
  spaces.count = 0;
  marks.values[0] = 0;
  spaces.values[0] = 0;
  for (const std::int16_t d : durations) {
    if (d > 0) append(marks, d);
    if (d < 0) append(spaces, -d);
  }
}

// Leaves out position 0 and the stale values beyond `count`.
void sortDurations(DurationList& list) { std::sort(list.values.begin() + 1, list.values.begin() + 1 + list.count); }

BorderTable gapBorders(const DurationList& list, float ratio, GapRule rule) {
  const int n = list.count;
  const int pastEnd = n + 1;
  BorderTable table;
  int found = 0;
  for (int p = 2; p <= n; ++p) {
    if (rule == GapRule::FirstThree && found == 3) break;
    const auto before = static_cast<float>(list.values[static_cast<std::size_t>(p - 1)]);
    // The comparison is strict. With ratio 1.25, the values 50, 52, 150, 155 give one border at 3,
    // as 65 < 150, while 40 followed by 50 gives none.
    if (console::single_result(ratio * before) < static_cast<float>(list.values[static_cast<std::size_t>(p)]))
      record(table, found, p);
  }
  const int kept = std::min(found, borderTableSize);
  switch (rule) {
    case GapRule::FirstThree:
      for (int i = kept; i < 3; ++i) table.borders[static_cast<std::size_t>(i)] = pastEnd;
      table.listed = 3;
      break;
    case GapRule::AllFound:
      // Without a gap every mark is a dot.
      if (kept == 0) table.borders[0] = pastEnd;
      table.listed = kept;
      break;
    case GapRule::AllFoundClosed:
      // The closing border past the end; a list without any gap is all element spaces.
      for (int i = kept; i < 2; ++i) table.borders[static_cast<std::size_t>(i)] = pastEnd;
      // With 20 spaces and gaps at 8 and 15 the table holds 8, 15, 21. A full table has no room
      // for the closing border.
      if (kept < borderTableSize) table.borders[static_cast<std::size_t>(kept)] = pastEnd;
      table.listed = 2;
      break;
  }
  return table;
}

BorderTable lengthBorders(const DurationList& list, std::span<const float> limitsMs) {
  BorderTable table;
  for (const float limit : limitsMs) {
    int border = list.count + 1;
    for (int p = 1; p <= list.count; ++p) {
      if (static_cast<float>(list.values[static_cast<std::size_t>(p)]) >= limit) {
        border = p;
        break;
      }
    }
    table.borders[static_cast<std::size_t>(table.listed++)] = border;
  }
  return table;
}

PerClass<ClassRange> classRanges(morse::CodeForm form, const BorderTable& markBorders, int markCount,
                                 const BorderTable& spaceBorders, int spaceCount) {
  PerClass<ClassRange> ranges{};
  auto cut = [&ranges](std::span<const morse::ClassDescription> scale, const BorderTable& borders, int count) {
    for (std::size_t i = 0; i < scale.size(); ++i) {
      const int position = static_cast<int>(i);
      const int first = i == 0 ? 1 : borders.at(position);
      // A class ends just before the next border: 4 marks with border 3 give 1..2 and 3..4, and
      // border 5 gives 1..4 and the empty 5..4.
      const int last = i + 1 == scale.size() ? count : borders.at(position + 1) - 1;
      ranges[scale[i].elementClass] = ClassRange{first, last};
    }
  };
  cut(morse::marksOf(form), markBorders, markCount);
  cut(morse::spacesOf(form), spaceBorders, spaceCount);
  return ranges;
}

}  // namespace analyzer
