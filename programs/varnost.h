// Varnost: the analyzer of International Morse recordings.
#pragma once

#include "console/console.h"

namespace programs {

void varnost_main(console::Console& console);

}  // namespace programs
