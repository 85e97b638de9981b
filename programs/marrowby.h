// Marrowby: the plain microphone oscilloscope and envelope.
#pragma once

#include "console/console.h"

namespace programs {

void marrowby_main(console::Console& console);

}  // namespace programs
