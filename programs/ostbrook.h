// Ostbrook: the recorder of American Morse.
#pragma once

#include "console/console.h"

namespace programs {

void ostbrook_main(console::Console& console);

}  // namespace programs
