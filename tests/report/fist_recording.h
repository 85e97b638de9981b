// Recordings with known faults: a text keyed by the fist generator with no jitter,
// some elements set to other widths, recorded by the kit's own recorder on the
// headless machine and saved.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "morse/code_form.h"

namespace report {

// Keys `text` at 20 WPM with every element its nominal width, shaped by the fist's
// `habits` (fist-events options; by default none and no jitter), except the elements of
// `setElements` ("N=ELEMENTS" as fist-events takes them), and saves it as `name` in
// `directory`, which also receives the kit's settings and send text. Returns the file.
std::filesystem::path recordWithFist(const std::filesystem::path& directory, morse::CodeForm form,
                                     const std::string& text, const std::vector<std::string>& setElements,
                                     const std::string& name, const std::string& habits = "--jitter 0");

}  // namespace report
