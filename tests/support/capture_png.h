// The PNG captures the headless machine writes, read back, and pictures written so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "pc/screen.h"

namespace test_support {

// A PNG as the headless machine writes it (8-bit palette of the 16 colours, rows
// unfiltered); nothing for one it cannot read so.
std::optional<pc::Picture> decode_capture_png(const std::vector<std::uint8_t>& bytes);

// Writes the picture as such a PNG, creating its folder.
void write_capture_png(const std::filesystem::path& file, const pc::Picture& picture);

}  // namespace test_support
