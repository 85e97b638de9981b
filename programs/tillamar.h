// Tillamar: the filtered microphone scope.
#pragma once

#include "console/console.h"

namespace programs {

void tillamarMain(console::Console& console);

}  // namespace programs
