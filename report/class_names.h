// The element classes and the boundaries between them as the report names them.
#pragma once

#include <optional>
#include <string_view>

#include "morse/code_form.h"
#include "morse/element_class.h"

namespace report {

// "dot", "element long space", ...
std::string_view className(morse::ElementClass c);
// "dot", "elementLongSpace", ...: the keys of the JSON file.
std::string_view classKey(morse::ElementClass c);

// A boundary of the word decoder goes by the class above it: "letter-space boundary",
// with the JSON key "letterSpace".
std::string_view boundaryName(morse::ElementClass upper);
std::string_view boundaryKey(morse::ElementClass upper);

// Whether the class has a boundary below it in the form: not the shortest mark or space.
bool hasBoundaryBelow(morse::CodeForm form, morse::ElementClass c);

// The class above the boundary that put a duration of the class `intended` into the
// class `read`: the one next to `read` on the side of `intended`. Nothing when the two
// are equal or of different kinds.
std::optional<morse::ElementClass> boundaryCrossed(morse::CodeForm form, morse::ElementClass intended,
                                                   morse::ElementClass read);

}  // namespace report
