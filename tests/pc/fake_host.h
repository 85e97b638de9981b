// A host for PC tests: time moves only when a test moves it or by a fixed cost per
// operation; the hand key follows a list of closed intervals.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/host.h"
#include "pc/pc.h"

namespace pc::testing {

class FakeHost : public Host {
 public:
  std::uint64_t time_ns = 0;
  std::uint64_t cost_ns = 1000;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> key_closed;  // [down, up) in ns
  std::vector<std::uint64_t> key_asked_at;
  std::vector<std::pair<std::uint64_t, SpeakerState>> speaker_log;
  std::vector<KeyStroke> keys_to_deliver;
  int polls = 0;

  std::uint64_t now_ns() override { return time_ns; }
  void charge(Operation) override { time_ns += cost_ns; }
  void poll_input(Pc& pc) override {
    ++polls;
    for (KeyStroke key : keys_to_deliver) pc.push_key(key);
    keys_to_deliver.clear();
  }
  bool hand_key_down(std::uint64_t at_ns) override {
    key_asked_at.push_back(at_ns);
    for (auto [down, up] : key_closed) {
      if (at_ns >= down && at_ns < up) return true;
    }
    return false;
  }
  void speaker_changed(std::uint64_t at_ns, SpeakerState state) override { speaker_log.emplace_back(at_ns, state); }
  std::uint8_t microphone_sample(std::uint64_t) override { return 128; }
  bool has_sound_card() const override { return false; }
  void reply_wanted(Pc&) override {}
  void text_output(std::string_view) override {}
  void present(const Screen&) override {}
};

}  // namespace pc::testing
