// The serial and MIDI keys among the sources a --key option names, as the hosts open
// them: the window's and the headless machine's command lines take them alike.
#pragma once

#include <vector>

#include "command_line/key_source_choice.h"
#include "hosts/keys/wired_key_sources.h"

namespace programs {

// The serial and MIDI sources, in order; the others are left out.
pc::WiredKeyChoices wired_key_choices(const std::vector<command_line::KeySourceChoice>& choices);

}  // namespace programs
