// A sorted duration list from plain values, for the tests of the pure parts.
#pragma once

#include <vector>

#include "analyzer/classification.h"

namespace analyzer {

inline DurationList durationListOf(const std::vector<int>& values) {
  DurationList list;
  list.count = static_cast<int>(values.size());
  list.values.insert(list.values.end(), values.begin(), values.end());
  return list;
}

}  // namespace analyzer
