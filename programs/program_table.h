// The six programs of the kit, by the names the command lines use.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/program_run.h"

namespace programs {

struct ProgramEntry {
  std::string_view name;      // keldrin, varnost, ostbrook, quenlow, tillamar, marrowby
  std::string_view title;     // Keldrin, Varnost, ...
  console::ProgramMain main;  // nullptr while the program is not built yet
};

std::span<const ProgramEntry> all_programs();
// nullptr for a name that is none of the six.
const ProgramEntry* find_program(std::string_view name);
// The six names, one blank between them, for the command lines' help.
std::string program_names();

}  // namespace programs
