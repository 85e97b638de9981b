// Marrowby: the plain microphone oscilloscope and envelope.
#pragma once

#include "console/console.h"

namespace programs {

void marrowbyMain(console::Console& console);

}  // namespace programs
