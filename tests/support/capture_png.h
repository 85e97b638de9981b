// Reading back the PNG captures the headless machine writes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/screen.h"

namespace test_support {

// A PNG as the headless machine writes it (8-bit palette of the 16 colours, rows
// unfiltered); nothing for one it cannot read so.
std::optional<pc::Picture> decode_capture_png(const std::vector<std::uint8_t>& bytes);

}  // namespace test_support
