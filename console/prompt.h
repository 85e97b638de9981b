// Prompted value entry: the question is printed by the caller, the routine shows the
// current value as the default in brackets, and Enter alone keeps it.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

void prompt_number(Console& console, float& value);
void prompt_number_rounded(Console& console, float& value, int decimals);
void prompt_text(Console& console, std::string& text);
void wait_for_enter(Console& console);

// A two-way choice: whether the reply is exactly `letter`, in upper or lower case
// ("Y" or "y"; " Y" has lost its blank in reply entry, "YES" and "Y " count as no).
bool is_answer(std::string_view reply, char letter);

}  // namespace console
