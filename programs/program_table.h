// The six programs of the kit, by the names the command lines use.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/program_run.h"

namespace programs {

// The sound devices a program uses, so the window opens no other: an open microphone
// lights the desktop's indicator and an open output keeps an audio thread running.
struct SoundDevices {
  bool speaker = false;     // it sounds the PC speaker (a sidetone, a beep)
  bool sound_card = false;  // it reads the sound card's microphone input
};

struct ProgramEntry {
  std::string_view name;     // keldrin, varnost, ostbrook, quenlow, tillamar, marrowby
  std::string_view title;    // Keldrin, Varnost, ...
  std::string_view summary;  // what it is, for the command lines' help
  console::ProgramMain main;
  SoundDevices sound;
  std::string_view analyzer = "";  // for a recorder, the program that analyses what it saves
};

std::span<const ProgramEntry> all_programs();
// nullptr for a name that is none of the six.
const ProgramEntry* find_program(std::string_view name);
// The six names, one blank between them, for the command lines' help.
std::string program_names();

}  // namespace programs
