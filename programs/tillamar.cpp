/*
 * Starts the scope's Tillamar under the signature the table expects.
 */
#include "programs/tillamar.h"

#include "scope/tillamar.h"

namespace programs {

void tillamar_main(console::Console& console) { scope::run_tillamar(console); }

}  // namespace programs
