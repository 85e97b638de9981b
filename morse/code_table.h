// The built-in code tables: element patterns to characters. A pattern has one
// symbol per element: "." dot, "-" dash, "_" long dash, "__" longest dash, " "
// element long space; the ordinary element space has no symbol.
#pragma once

#include <string_view>

#include "morse/code_form.h"

namespace morse {

// The American table has 52 entries, the International table 66, in a fixed order.
CodeTable codeTable(CodeForm form);

// The character of the first entry whose pattern equals `pattern` exactly, or "\"
// when none does.
std::string_view lookupCharacter(CodeTable table, std::string_view pattern);

// The pattern of the first entry for `character`, or "" when there is none; for
// keying a text.
std::string_view lookupPattern(CodeTable table, std::string_view character);

}  // namespace morse
