#include "hosts/keys/serial_key_source.h"

#include <chrono>
#include <utility>

namespace pc {

SerialKeySource::SerialKeySource(HandKeyTimeline& timeline, const MonotonicClock& clock,
                                 std::unique_ptr<SerialLines> lines, SerialInput input, std::string name,
                                 UserNotices& notices)
    : KeySource(timeline),
      clock_(clock),
      lines_(std::move(lines)),
      input_(input),
      name_(std::move(name)),
      notices_(notices) {
  lines_->raise_outputs();
  // A line that reads badly now is named by the caller, before the thread starts.
  lines_->read_inputs();
  poller_ = std::jthread([this](const std::stop_token& stop) { poll(stop); });
}

void SerialKeySource::poll(const std::stop_token& stop) {
  bool down = false;
  auto next = std::chrono::steady_clock::now();
  while (!stop.stop_requested()) {
    bool now_down = false;
    try {
      now_down = lines_->read_inputs().on(input_);
    } catch (const SerialLinesError& failure) {
      if (down) report(KeyState::Up, clock_.now_ns());
      notices_.post({"the " + name_ + " key stopped: " + failure.what()});
      // Closed at once, so a port that comes back under the same name is free for others.
      lines_.reset();
      return;
    }
    if (now_down != down) {
      down = now_down;
      report(down ? KeyState::Down : KeyState::Up, clock_.now_ns());
    }
    // Paced from the start, so a slow read does not stretch the interval for good.
    next += std::chrono::nanoseconds(poll_interval_ns);
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace pc
