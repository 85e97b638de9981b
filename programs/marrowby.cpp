#include "programs/marrowby.h"

#include "scope/marrowby.h"

namespace programs {

void marrowbyMain(console::Console& console) { scope::run_marrowby(console); }

}  // namespace programs
