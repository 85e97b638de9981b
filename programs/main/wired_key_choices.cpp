/*
 * Sorts the serial and MIDI sources out of a parsed key list into the form the hosts open,
 * translating the serial input line from the command line's enum to the hosts' own.
 */
#include "programs/main/wired_key_choices.h"

namespace programs {
namespace {

pc::SerialInput serial_input_of(command_line::SerialInput input) {
  switch (input) {
    case command_line::SerialInput::Cts:
      return pc::SerialInput::Cts;
    case command_line::SerialInput::Dsr:
      return pc::SerialInput::Dsr;
    case command_line::SerialInput::Dcd:
      return pc::SerialInput::Dcd;
  }
  // The switch returns for the three named lines; a value outside them would count as Cts.
  return pc::SerialInput::Cts;
}

}  // namespace

pc::WiredKeyChoices wired_key_choices(const std::vector<command_line::KeySourceChoice>& choices) {
  using Kind = command_line::KeySourceChoice::Kind;
  pc::WiredKeyChoices wired;
  for (const command_line::KeySourceChoice& choice : choices) {
    if (choice.kind == Kind::Serial)
      wired.serial.push_back({.device = choice.device, .input = serial_input_of(choice.serial_input)});
    if (choice.kind == Kind::Midi) wired.midi.push_back(choice.device);
  }
  return wired;
}

}  // namespace programs
