#include "hosts/headless/zlib_stream.h"

#include <zlib.h>

#include <stdexcept>

namespace pc {
namespace {

constexpr int smallest_level = 9;
constexpr int zlib_window_bits = 15;
constexpr int zlib_memory_level = 8;

}  // namespace

// The fastest form codes runs of one colour only, which is most of what a screen holds.
std::vector<std::uint8_t> zlib_stream(const std::vector<std::uint8_t>& bytes, PngCompression compression) {
  const bool fastest = compression == PngCompression::Fastest;
  z_stream stream{};
  if (deflateInit2(&stream, fastest ? Z_BEST_SPEED : smallest_level, Z_DEFLATED, zlib_window_bits, zlib_memory_level,
                   fastest ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib could not start compressing a screen capture");
  }
  std::vector<std::uint8_t> compressed(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  // zlib reads through a pointer to non-const, but does not write there.
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = compressed.data();
  stream.avail_out = static_cast<uInt>(compressed.size());
  const int status = deflate(&stream, Z_FINISH);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("zlib could not compress a screen capture");
  return compressed;
}

}  // namespace pc
