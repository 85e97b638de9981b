// The largest of the values seen over the last few seconds: two buckets of a fixed
// span, so that the peak of the last one to two spans is kept and an old one expires.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pc {

class RecentPeak {
 public:
  explicit RecentPeak(std::uint64_t span_ns) : span_ns_(span_ns) {}

  void add(double value, std::uint64_t at_ns) {
    if (!started_ || at_ns >= bucket_start_ns_ + span_ns_) {
      // A bucket older than two spans holds nothing of the last span.
      previous_ = started_ && at_ns < bucket_start_ns_ + 2 * span_ns_ ? current_ : value;
      current_ = value;
      bucket_start_ns_ = at_ns;
      started_ = true;
      return;
    }
    current_ = std::max(current_, value);
  }
  // The peak at `now_ns`: of the values of the last one to two spans; 0 when none.
  double peak(std::uint64_t now_ns) const {
    if (!started_ || now_ns >= bucket_start_ns_ + 2 * span_ns_) return 0;
    return now_ns >= bucket_start_ns_ + span_ns_ ? current_ : std::max(current_, previous_);
  }

 private:
  std::uint64_t span_ns_;
  bool started_ = false;
  std::uint64_t bucket_start_ns_ = 0;
  double current_ = 0;
  double previous_ = 0;
};

}  // namespace pc
