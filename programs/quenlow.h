// Quenlow: the recorder of International Morse.
#pragma once

#include "console/console.h"

namespace programs {

void quenlowMain(console::Console& console);

}  // namespace programs
