// The programs of the kit (programs/programs.list), by the names the command lines use.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/program_run.h"
#include "morse/code_form.h"

namespace programs {

// The sound devices a program uses, so the window opens no other: an open microphone
// lights the desktop's indicator and an open output keeps an audio thread running.
struct SoundDevices {
  bool speaker = false;     // it sounds the PC speaker (a sidetone, a beep)
  bool sound_card = false;  // it reads the sound card's microphone input
};

enum class Family { Analyzer, Recorder, Scope };

struct ProgramEntry {
  std::string_view name;     // keldrin, varnost, ostbrook, quenlow, tillamar, marrowby
  std::string_view title;    // Keldrin, Varnost, ...
  std::string_view summary;  // what it is, for the command lines' help
  console::ProgramMain main;
  Family family;
  std::optional<morse::CodeForm> form;  // none for the scopes
  SoundDevices sound;
};

std::span<const ProgramEntry> all_programs();
// nullptr for a name that is none of the kit's.
const ProgramEntry* find_program(std::string_view name);
// The names, one blank between them, for the command lines' help.
std::string program_names();

}  // namespace programs
