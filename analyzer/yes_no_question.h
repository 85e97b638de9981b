// A question of the analyzers answered yes or no, with "N" as the default.
#pragma once

#include <string_view>

#include "console/console.h"

namespace analyzer {

// Prints the question where the cursor stands; only "Y" or "y" is a yes.
bool askYesNo(console::Console& console, std::string_view question);

}  // namespace analyzer
