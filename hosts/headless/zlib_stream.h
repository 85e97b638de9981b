// The zlib stream a PNG's image data is, at the level of compression asked for. The
// same settings give the same bytes wherever the picture is encoded.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/headless/png_writer.h"

namespace pc {

std::vector<std::uint8_t> zlib_stream(const std::vector<std::uint8_t>& bytes, PngCompression compression);

}  // namespace pc
