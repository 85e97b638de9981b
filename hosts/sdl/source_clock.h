// A source's own clock (the X server's event time, a MIDI port's, a sound device's
// sample count) mapped onto the machine clock. The offset is that of the quickest
// delivery seen, allowed to creep by as much as two clocks may drift apart: a mapped
// time is never later than the event's arrival, and a delivery held up (the program
// drawing, the machine busy) does not move it. Only a source whose every delivery has
// come far later for a while has jumped (a capture device that lost samples): its
// offset starts again from the quickest of those.
#pragma once

#include <cstdint>

namespace pc {

class SourceClock {
 public:
  // `tick_ns`: the length of one unit of the source's time stamps.
  explicit SourceClock(double tick_ns) : tick_ns_(tick_ns) {}

  // The machine time of an event stamped `source_ticks` that arrived at `received_ns`.
  std::uint64_t machine_ns(std::uint64_t source_ticks, std::uint64_t received_ns);

  // A delivery of what the source stamped `source_ticks`, seen at `received_ns`.
  void delivered(std::uint64_t source_ticks, std::uint64_t received_ns);
  bool started() const { return started_; }
  // The machine time of `source_ticks` by the deliveries so far (0 before the first).
  double placed_ns(std::uint64_t source_ticks) const {
    return static_cast<double>(source_ticks) * tick_ns_ + offset_ns_;
  }

 private:
  double tick_ns_;
  bool started_ = false;
  double offset_ns_ = 0;  // machine time minus source time
  std::uint64_t last_received_ns_ = 0;
  // Deliveries that came far later than the offset, since when, and the quickest.
  bool late_ = false;
  std::uint64_t late_since_ns_ = 0;
  double quickest_late_offset_ns_ = 0;
};

// A 32-bit source time that wraps (the X server's milliseconds, every 49 days) as a
// count that does not.
class UnwrappedTime {
 public:
  std::uint64_t operator()(std::uint32_t time) {
    if (started_ && time < last_ && last_ - time > 0x8000'0000u) high_ += 0x1'0000'0000ULL;
    started_ = true;
    last_ = time;
    return high_ + time;
  }

 private:
  bool started_ = false;
  std::uint32_t last_ = 0;
  std::uint64_t high_ = 0;
};

// A source that stamps its events in milliseconds of a 32-bit count (the X server's
// time, SDL's ticks), on the machine clock.
class MillisecondSourceClock {
 public:
  std::uint64_t machine_ns(std::uint32_t source_ms, std::uint64_t received_ns) {
    return clock_.machine_ns(unwrap_(source_ms), received_ns);
  }

 private:
  UnwrappedTime unwrap_;
  SourceClock clock_{1'000'000};
};

}  // namespace pc
