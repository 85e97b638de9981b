// Quenlow: the recorder of International Morse.
#pragma once

#include "console/console.h"

namespace programs {

void quenlow_main(console::Console& console);

}  // namespace programs
