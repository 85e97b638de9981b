/*
 * Starts the scope's Marrowby under the signature the table expects.
 */
#include "programs/marrowby.h"

#include "scope/marrowby.h"

namespace programs {

void marrowby_main(console::Console& console) { scope::run_marrowby(console); }

}  // namespace programs
