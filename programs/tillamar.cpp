#include "programs/tillamar.h"

#include "scope/tillamar.h"

namespace programs {

void tillamarMain(console::Console& console) { scope::run_tillamar(console); }

}  // namespace programs
