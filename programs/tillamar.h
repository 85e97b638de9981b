// Tillamar: the filtered microphone scope.
#pragma once

#include "console/console.h"

namespace programs {

void tillamar_main(console::Console& console);

}  // namespace programs
