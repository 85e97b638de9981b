// A small PNG encoder for screen captures: 8-bit palette images in the 16 colours,
// compressed at a fixed level, so equal pictures give equal bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/screen.h"

namespace pc {

// Smallest for captures kept as test references; Fastest where many pictures are
// written at once and a few more bytes do not matter.
enum class PngCompression { Smallest, Fastest };

std::vector<std::uint8_t> encode_png(const Picture& picture, PngCompression compression = PngCompression::Smallest);

}  // namespace pc
