// The names an analyzer gives each element class in its report and its time lists.
#pragma once

#include <span>
#include <string_view>

#include "analyzer/element_class.h"
#include "morse/code_form.h"

namespace analyzer {

struct ClassLabels {
  ElementClass elementClass;
  std::string_view average;    // "DOT AVG ="
  std::string_view deviation;  // "DOT STADARD DEVIATION = "
  std::string_view timeList;   // "< DOT"
};

// The classes of the code form, marks from the shortest then spaces likewise.
std::span<const ClassLabels> classesOf(morse::CodeForm form);

}  // namespace analyzer
