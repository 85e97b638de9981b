// The zlib stream in the page, which has no zlib of its own: pako, zlib's deflate ported
// to JavaScript (loaded ahead of the program), gives the same bytes for the same settings.
#include "hosts/headless/zlib_stream.h"

#include <emscripten.h>

namespace pc {
namespace {

// zlib's numbers for the levels and strategies, which pako takes.
constexpr int fastest_level = 1;
constexpr int smallest_level = 9;
constexpr int default_strategy = 0;
constexpr int rle_strategy = 3;

// The stream is kept on the JavaScript side until it is copied out.
EM_JS(std::size_t, pako_deflate, (const std::uint8_t* bytes, std::size_t size, int level, int strategy), {
  Module.pakoDeflated =
      pako.deflate(HEAPU8.subarray(bytes, bytes + size), {level, strategy, windowBits : 15, memLevel : 8});
  return Module.pakoDeflated.length;
});

EM_JS(void, take_pako_deflated, (std::uint8_t * to), {
  HEAPU8.set(Module.pakoDeflated, to);
  Module.pakoDeflated = null;
});

}  // namespace

std::vector<std::uint8_t> zlib_stream(const std::vector<std::uint8_t>& bytes, PngCompression compression) {
  const bool fastest = compression == PngCompression::Fastest;
  std::vector<std::uint8_t> compressed(pako_deflate(
      bytes.data(), bytes.size(), fastest ? fastest_level : smallest_level, fastest ? rle_strategy : default_strategy));
  take_pako_deflated(compressed.data());
  return compressed;
}

}  // namespace pc
