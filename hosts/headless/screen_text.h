// The text grid of a screen as text: one line per row (25 in text mode, 30 in
// graphics mode), trailing blanks trimmed, each line ended by "\n". Characters are
// the code page 437 bytes as written.
#pragma once

#include <string>

#include "pc/screen.h"

namespace pc {

std::string screen_text(const Screen& screen);

}  // namespace pc
