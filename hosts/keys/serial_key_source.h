// A key on a serial port's modem lines: DTR and RTS are raised to feed it, and a
// thread of its own reads the chosen input line every millisecond, stamping each
// change with the machine time it was seen. A port that stops answering (a USB
// adapter pulled out) opens the key, is said once on the terminal and is closed.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "hosts/keys/key_source.h"
#include "hosts/keys/monotonic_clock.h"
#include "hosts/keys/serial_lines.h"
#include "hosts/keys/user_notices.h"

namespace pc {

class SerialKeySource final : public KeySource {
 public:
  // `name`: how the source is named in a message; `notices`: where it goes.
  SerialKeySource(HandKeyTimeline& timeline, const MonotonicClock& clock, std::unique_ptr<SerialLines> lines,
                  SerialInput input, std::string name, UserNotices& notices);

  static constexpr std::uint64_t poll_interval_ns = 1'000'000;

 private:
  void poll(const std::stop_token& stop);

  const MonotonicClock& clock_;
  std::unique_ptr<SerialLines> lines_;
  SerialInput input_;
  std::string name_;
  UserNotices& notices_;
  std::jthread poller_;
};

}  // namespace pc
