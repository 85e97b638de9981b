// The element classes and the boundaries between them as the report names them.
#pragma once

#include <span>
#include <string_view>

#include "analyzer/element_class.h"
#include "morse/code_form.h"
#include "morse/timing_model.h"

namespace report {

// "dot", "element long space", ...
std::string_view className(analyzer::ElementClass c);
// "dot", "elementLongSpace", ...: the keys of the JSON file.
std::string_view classKey(analyzer::ElementClass c);

// The classes of the code form, marks from the shortest, then the spaces.
std::span<const analyzer::ElementClass> classesOf(morse::CodeForm form);

// A boundary the word decoder compares with, between one class and the next longer
// one of its scale.
struct DecodingBoundary {
  analyzer::ElementClass below;
  analyzer::ElementClass above;
  std::string_view name;  // "letter-space boundary"
  std::string_view key;   // "letterSpace"
  const morse::Boundary morse::Boundaries::*boundary;
};

std::span<const DecodingBoundary> decodingBoundaries(morse::CodeForm form);

// The boundary that put a duration of the class `intended` into the class `read`:
// the one next to `read` on the side of `intended`. Nullptr when the two are equal
// or on different scales.
const DecodingBoundary* boundaryCrossed(morse::CodeForm form, analyzer::ElementClass intended,
                                        analyzer::ElementClass read);

}  // namespace report
