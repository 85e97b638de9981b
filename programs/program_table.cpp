/*
 * Answers look-ups in the static program list by linear search; names match exactly, including
 * case.
 */
#include "programs/program_table.h"

#include "programs/program_entries.h"

namespace programs {

std::span<const ProgramEntry> all_programs() { return program_list; }

const ProgramEntry* find_program(std::string_view name) {
  for (const ProgramEntry& entry : program_list) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::string program_names() {
  std::string names;
  // The blank goes before each name but the first.
  for (const ProgramEntry& entry : program_list) names += (names.empty() ? "" : " ") + std::string(entry.name);
  return names;
}

}  // namespace programs
