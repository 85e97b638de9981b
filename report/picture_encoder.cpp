#include "report/picture_encoder.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "hosts/headless/png_writer.h"

namespace report {

PictureEncoder::PictureEncoder() : limit_(std::max(1u, std::thread::hardware_concurrency())) {}

void PictureEncoder::add(pc::Picture picture) {
  if (running_.size() >= limit_) collectOldest();
  running_.push_back(std::async(std::launch::async, [picture = std::move(picture)] {
    return pc::encode_png(picture, pc::PngCompression::Fastest);
  }));
}

std::vector<std::vector<std::uint8_t>> PictureEncoder::finish() {
  while (!running_.empty()) collectOldest();
  return std::exchange(done_, {});
}

void PictureEncoder::collectOldest() {
  done_.push_back(running_.front().get());
  running_.pop_front();
}

}  // namespace report
