// Prompted value entry: the question is printed by the caller, the routine shows the
// current value as the default in brackets, and Enter alone keeps it.
#pragma once

#include <string>

#include "console/console.h"

namespace console {

void prompt_number(Console& console, float& value);
void prompt_number_rounded(Console& console, float& value, int decimals);
void prompt_text(Console& console, std::string& text);
void wait_for_enter(Console& console);

}  // namespace console
