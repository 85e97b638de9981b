// The speaker's changes handed from the program thread to the audio callback without a
// lock: a program thread held up (a busy machine) never holds up the callback, which
// runs at real-time priority and must feed a small block in time.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "pc/host.h"

namespace pc {

class SpeakerChangeQueue {
 public:
  struct Entry {
    std::uint64_t at_ns = 0;  // machine time of the change
    SpeakerState state;
    std::uint64_t reported_ns = 0;  // host time it was handed over
  };

  // The program thread only. A change that finds the ring full waits on this side
  // and goes in with the next one.
  void push(const Entry& entry) {
    waiting_.push_back(entry);
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    std::size_t head = head_.load(std::memory_order_relaxed);
    while (!waiting_.empty() && head - tail < capacity) {
      ring_[head % capacity] = waiting_.front();
      waiting_.pop_front();
      head_.store(++head, std::memory_order_release);
    }
  }

  // The callback only: every change handed over so far, in order.
  template <typename Take>
  void take_all(Take take) {
    std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t head = head_.load(std::memory_order_acquire);
    for (; tail != head; ++tail) take(ring_[tail % capacity]);
    tail_.store(tail, std::memory_order_release);
  }

 private:
  static constexpr std::size_t capacity = 4096;
  std::array<Entry, capacity> ring_{};
  std::atomic<std::size_t> head_{0};  // the next entry the program writes
  std::atomic<std::size_t> tail_{0};  // the next entry the callback reads
  std::deque<Entry> waiting_;         // the program's own
};

}  // namespace pc
