// Keldrin: the analyzer of American Morse recordings.
#pragma once

#include "console/console.h"

namespace programs {

void keldrin_main(console::Console& console);

}  // namespace programs
