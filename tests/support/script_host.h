// A host for the PC and console tests: time moves only when a test moves it or by a
// fixed cost per operation, the hand key follows a list of closed intervals, replies
// are typed when the console asks for one (a break when they run out), keys can be
// queued for the next poll, and everything written to the screen is kept.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/host.h"
#include "pc/pc.h"

namespace test_support {

// The keys of a typed text, one per character.
inline std::vector<pc::KeyStroke> typed(std::string_view text) {
  std::vector<pc::KeyStroke> keys;
  for (char c : text) keys.push_back({static_cast<std::uint8_t>(c), 0});
  return keys;
}

class ScriptHost : public pc::Host {
 public:
  std::uint64_t time_ns = 0;
  std::uint64_t cost_ns = 1000;                                     // every machine operation
  std::vector<std::pair<std::uint64_t, std::uint64_t>> key_closed;  // [down, up) in ns
  std::vector<std::uint64_t> key_asked_at;
  std::deque<std::vector<pc::KeyStroke>> replies;  // Enter is added to each
  std::vector<pc::KeyStroke> keys_to_deliver;      // delivered at the next poll
  std::vector<std::pair<std::uint64_t, pc::SpeakerState>> speaker_log;
  std::string transcript;
  int replies_wanted = 0;
  int polls = 0;

  void reply(std::string_view text) { replies.push_back(typed(text)); }

  std::uint64_t now_ns() override { return time_ns; }
  void charge(pc::Operation, std::uint64_t count) override { time_ns += cost_ns * count; }
  void poll_input(pc::Pc& pc) override {
    ++polls;
    for (pc::KeyStroke key : keys_to_deliver) pc.push_key(key);
    keys_to_deliver.clear();
  }
  bool hand_key_down(std::uint64_t at_ns) override {
    key_asked_at.push_back(at_ns);
    for (auto [down, up] : key_closed) {
      if (at_ns >= down && at_ns < up) return true;
    }
    return false;
  }
  void speaker_changed(std::uint64_t at_ns, pc::SpeakerState state) override { speaker_log.emplace_back(at_ns, state); }
  std::uint8_t microphone_sample(std::uint64_t) override { return 128; }
  bool has_sound_card() const override { return false; }
  void reply_wanted(pc::Pc& pc) override {
    ++replies_wanted;
    if (replies.empty()) {
      pc.request_break();
      return;
    }
    for (pc::KeyStroke key : replies.front()) pc.push_key(key);
    pc.push_key(pc::key_enter);
    replies.pop_front();
  }
  void text_output(std::string_view text) override { transcript += text; }
  void present(const pc::Screen&) override {}
};

}  // namespace test_support
