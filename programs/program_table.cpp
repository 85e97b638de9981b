#include "programs/program_table.h"

#include <array>

#include "programs/keldrin.h"
#include "programs/marrowby.h"
#include "programs/ostbrook.h"
#include "programs/quenlow.h"
#include "programs/tillamar.h"
#include "programs/varnost.h"

namespace programs {
namespace {

constexpr std::array<ProgramEntry, 6> table{{
    {"keldrin", "Keldrin", "American Morse analyzer", keldrin_main, {.speaker = true}},
    {"varnost", "Varnost", "International Morse analyzer", varnost_main, {.speaker = true}},
    {"ostbrook", "Ostbrook", "American Morse recorder", ostbrook_main, {.speaker = true}, "keldrin"},
    {"quenlow", "Quenlow", "International Morse recorder", quenlow_main, {.speaker = true}, "varnost"},
    {"tillamar", "Tillamar", "filtered microphone scope", tillamar_main, {.speaker = true, .sound_card = true}},
    {"marrowby", "Marrowby", "microphone oscilloscope", marrowby_main, {.sound_card = true}},
}};

}  // namespace

std::span<const ProgramEntry> all_programs() { return table; }

const ProgramEntry* find_program(std::string_view name) {
  for (const ProgramEntry& entry : table) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::string program_names() {
  std::string names;
  for (const ProgramEntry& entry : table) names += (names.empty() ? "" : " ") + std::string(entry.name);
  return names;
}

}  // namespace programs
