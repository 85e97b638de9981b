// The headless machine keyed from the real world: the window's serial and MIDI key
// sources, opened when the run starts, each change stamped on the host's monotonic
// clock as in the window, and the machine's time kept to that clock through the
// pacer, so that a key closed by a person or a test's thread reaches the program at
// its own time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/headless/live_key.h"
#include "hosts/keys/hand_key_timeline.h"
#include "hosts/keys/key_source.h"
#include "hosts/keys/monotonic_clock.h"
#include "hosts/keys/user_notices.h"
#include "hosts/keys/wired_key_sources.h"
#include "hosts/realtime/pacer.h"
#include "pc/operation_costs.h"

namespace programs {

class LiveHandKey final : public pc::LiveKey {
 public:
  // Throws pc::KeySourceError naming every source that cannot be opened: a run asked
  // to be keyed from a port is not started without it.
  LiveHandKey(const pc::WiredKeyChoices& choices, const pc::KeyPortOpeners& openers, pc::OperationCosts costs);

  std::uint64_t machine_ns() const override { return pacer_.machine_ns(); }
  bool charge(pc::Operation operation, std::uint64_t count) override;
  void wait_until(std::uint64_t at_ns) override;
  void idle_until(std::uint64_t at_ns) override;
  bool down_at(std::uint64_t at_ns) override { return timeline_.down_at(at_ns); }
  std::vector<std::string> take_notices() override;
  void close() override { sources_.clear(); }

 private:
  pc::MonotonicClock clock_;
  pc::HandKeyTimeline timeline_;
  pc::UserNotices notices_;
  std::vector<std::unique_ptr<pc::KeySource>> sources_;  // stopped before what they report to
  pc::Pacer pacer_;
};

}  // namespace programs
