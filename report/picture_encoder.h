// PNG encoding of many screen pictures beside the emulation that draws them: each
// picture is encoded on a thread of its own (where there are threads), at most a few at
// a time, and the PNGs come back in the order the pictures were given.
#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <vector>

#include "pc/screen.h"

namespace report {

class PictureEncoder {
 public:
  PictureEncoder();

  void add(pc::Picture picture);
  // Every PNG so far, in order; the encoder is empty after.
  std::vector<std::vector<std::uint8_t>> finish();

 private:
  void collectOldest();

  std::size_t limit_;
  // A future of std::async waits for its thread when it is destroyed, so none outlives
  // the encoder.
  std::deque<std::future<std::vector<std::uint8_t>>> running_;
  std::vector<std::vector<std::uint8_t>> done_;
};

}  // namespace report
