// The recorder program, one flow for both code forms: settings, prompts, the send
// text, the recording loop, the closing space, playback, saving and the clock.
#pragma once

#include <string_view>

#include "console/console.h"
#include "morse/code_form.h"

namespace recorder {

// What sets Ostbrook (American) and Quenlow (International) apart beyond the code form.
struct RecorderForm {
  morse::CodeForm codeForm = morse::CodeForm::International;
  std::string_view title;        // first banner line
  std::string_view description;  // second banner line
  bool asksSidetone = false;     // tone or click; International always has the tone
  int spaceLineRow = 11;         // row of the "SPACE:" line
  int sendTextRow = 12;          // row of "SEND THE FOLLOWING TEXT:"
};

inline constexpr RecorderForm ostbrookForm{
    morse::CodeForm::American, " OSTBROOK v1.1, 11 February 2004", " AMERICAN MORSE RECORDER", true, 12, 13};
inline constexpr RecorderForm quenlowForm{
    morse::CodeForm::International, " QUENLOW v1.1, 11 February 2004", " INTERNATIONAL MORSE RECORDER", false, 11, 12};

void runRecorder(console::Console& console, const RecorderForm& form);

}  // namespace recorder
