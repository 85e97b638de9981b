// How closely found key changes follow the true ones, for the tests and benchmarks of
// the tone key: each true mark and space is found when both its edges have a found
// edge of the same kind nearby and nothing between them.
#pragma once

#include <cstddef>
#include <span>

#include "tone/key_edge.h"

namespace tone {

struct KeyingScore {
  std::size_t elements = 0;  // true marks and spaces
  std::size_t found = 0;
  bool exact = false;       // every element found, and nothing more
  double p95_ms = 0;        // duration error over the found, both rounded to whole ms
  double mark_bias_ms = 0;  // mean found minus true mark length
  double worst_ms = 0;      // the largest duration error, unrounded

  double found_share() const { return elements == 0 ? 0 : static_cast<double>(found) / static_cast<double>(elements); }
};

// `tolerance_seconds`: how far a found edge may lie from the true one.
KeyingScore score_keying(std::span<const KeyEdge> truth, std::span<const KeyEdge> found,
                         double tolerance_seconds = 0.015);

}  // namespace tone
