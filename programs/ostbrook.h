// Ostbrook: the recorder of American Morse.
#pragma once

#include "console/console.h"

namespace programs {

void ostbrookMain(console::Console& console);

}  // namespace programs
