// The recorder program, one flow for both code forms: settings, prompts, the send
// text, the recording loop, the closing space, playback, saving and the clock.
#pragma once

#include "console/console.h"
#include "morse/code_form.h"

namespace recorder {

// What sets Ostbrook (American) and Quenlow (International) apart beyond the code form.
struct RecorderForm {
  morse::CodeForm codeForm = morse::CodeForm::International;
  bool asksSidetone = false;  // tone or click; International always has the tone
  int spaceLineRow = 11;      // row of the "SPACE:" line
  int sendTextRow = 12;       // row of "SEND THE FOLLOWING TEXT:"
};

inline constexpr RecorderForm ostbrookForm{
    .codeForm = morse::CodeForm::American, .asksSidetone = true, .spaceLineRow = 12, .sendTextRow = 13};
inline constexpr RecorderForm quenlowForm{
    .codeForm = morse::CodeForm::International, .asksSidetone = false, .spaceLineRow = 11, .sendTextRow = 12};

void runRecorder(console::Console& console, const RecorderForm& form);

}  // namespace recorder
