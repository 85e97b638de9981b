// Varnost: the analyzer of International Morse recordings.
#pragma once

#include "console/console.h"

namespace programs {

void varnostMain(console::Console& console);

}  // namespace programs
