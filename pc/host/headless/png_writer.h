// A small PNG encoder for screen captures: 8-bit palette images in the 16 colours,
// compressed with zlib at a fixed level, so equal pictures give equal bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/screen.h"

namespace pc {

std::vector<std::uint8_t> encode_png(const Picture& picture);

}  // namespace pc
