/*
 * Starts one future per added picture and collects the futures from the front of the queue, so a
 * slow picture delays the later ones but cannot change their order.
 */
#include "report/picture_encoder.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "hosts/headless/png_writer.h"

namespace report {
namespace {

// Without threads (the page) each picture is encoded when it is collected, in order.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch encoding = std::launch::deferred;
#else
constexpr std::launch encoding = std::launch::async;
#endif

}  // namespace

// hardware_concurrency may return 0, and with a limit of 0 add would collect from an empty queue.
PictureEncoder::PictureEncoder() : limit_(std::max(1u, std::thread::hardware_concurrency())) {}

void PictureEncoder::add(pc::Picture picture) {
  // At the limit, add waits for the oldest picture.
  if (running_.size() >= limit_) collectOldest();
  running_.push_back(std::async(
      encoding, [picture = std::move(picture)] { return pc::encode_png(picture, pc::PngCompression::Fastest); }));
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
