// Saving a finished recording: asked for, written through a temporary file in the
// target's folder and moved over the target in one step, and asked again when it
// fails, so that neither the recording nor an existing file is lost.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "morse/code_form.h"

namespace recorder {

// "SAVE FILE OF MORSE CODE (Y/N)", the file name, "*** SAVING FILE ***"; a file that
// cannot be written is reported with its name and the question comes again, now
// with "N" as the default.
void offerSave(console::Console& console, morse::CodeForm form, float characterSpeed, float wordSpeed,
               std::span<const std::int16_t> values);

}  // namespace recorder
