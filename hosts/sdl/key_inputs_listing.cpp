/*
 * Builds the listing as one string, section by section. Serial ports and MIDI inputs come straight
 * from their own functions, while joysticks and capture devices can be asked for only while an SDL
 * subsystem runs. list_from_sdl() therefore starts the subsystem around the query, and turns a
 * failure to start into a line of text so that the other sections still appear.
 */
#include "hosts/sdl/key_inputs_listing.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <vector>

#include "hosts/keys/midi_input.h"
#include "hosts/keys/quiet_audio_libraries.h"
#include "hosts/keys/serial_lines.h"
#include "hosts/sdl/sdl_owned.h"

namespace pc {
namespace {

void list(std::string& out, const std::string& heading, const std::vector<std::string>& entries) {
  out += heading + ":\n";
  if (entries.empty()) out += "  none\n";
  for (const std::string& entry : entries) out += "  " + entry + "\n";
}

std::vector<std::string> joystick_names() {
  std::vector<std::string> names;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    const char* name = SDL_JoystickNameForIndex(i);
    // The number is SDL's device index and starts at 0. SDL may give null for a name, which must
    // not reach a std::string.
    names.push_back(std::to_string(i) + ": " + (name != nullptr ? name : "(unnamed)"));
  }
  return names;
}

std::vector<std::string> capture_device_names() {
  std::vector<std::string> names;
  // The argument 1 asks for capture devices instead of playback ones. SDL may return -1 when it
  // cannot tell the number, and the loop then leaves the list empty.
  for (int i = 0; i < SDL_GetNumAudioDevices(1); ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 1);
    names.push_back(name != nullptr ? name : "(unnamed)");
  }
  return names;
}

// A list that SDL gives once its subsystem runs; a subsystem that cannot start is said.
void list_from_sdl(std::string& out, Uint32 flags, const std::string& heading, std::vector<std::string> (*names)()) {
  std::vector<std::string> entries;
  try {
    // Declared before `started`, so it is destroyed after it and is in place for the subsystem's
    // whole life.
    const QuietAudioLibraries quiet;
    const SdlSubsystems started(flags);
    // Called while `started` is alive; the names are copied into strings, so they remain valid
    // after it is gone.
    entries = names();
  } catch (const std::runtime_error& failure) {
    out += heading + ": cannot list them (" + failure.what() + ")\n";
    return;
  }
  list(out, heading, entries);
}

}  // namespace

std::string hand_key_inputs_listing() {
  std::string out;
  list(out, "serial ports (serial:DEVICE[:cts|dsr|dcd])", serial_port_descriptions());
  list(out, "MIDI inputs (midi:NUMBER or midi:NAME)", [] {
    std::vector<std::string> numbered;
    const std::vector<std::string> names = midi_input_names();
    for (std::size_t i = 0; i < names.size(); ++i) numbered.push_back(std::to_string(i) + ": " + names[i]);
    return numbered;
  }());
  // Set before the joystick subsystem starts, so that it holds from the first moment.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  list_from_sdl(out, SDL_INIT_JOYSTICK, "joysticks (joystick: button 1 of the first)", joystick_names);
  list_from_sdl(out, SDL_INIT_AUDIO, "sound capture devices (audio[:HZ]: the default one)", capture_device_names);
  return out;
}

}  // namespace pc
