// Comparing a screen picture with a stored PNG under tests/data/, whole and pixel for
// pixel. On a difference the actual picture and a difference image are written beside
// the test binary and named in the failure. FISTLAB_UPDATE_EXPECTED=1 writes the
// stored picture from the programs as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/screen.h"

namespace test_support {

// A PNG as the headless machine writes it (8-bit palette of the 16 colours, rows
// unfiltered); nothing for one it cannot read so.
std::optional<pc::Picture> decode_capture_png(const std::vector<std::uint8_t>& bytes);

void expect_same_picture(const pc::Picture& actual, const std::string& name);

}  // namespace test_support
