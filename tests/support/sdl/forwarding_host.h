// The SDL host seen through another host that hands every call on to it, for the
// tests and benchmarks of the real machine that watch or stand in for a part of it.
#pragma once

#include <cstdint>
#include <string_view>

#include "hosts/sdl/sdl_host.h"
#include "pc/host.h"
#include "pc/pc.h"

namespace fistlab_test {

class ForwardingHost : public pc::Host {
 public:
  explicit ForwardingHost(pc::SdlHost& sdl) : sdl_(sdl) {}

  std::uint64_t now_ns() override { return sdl_.now_ns(); }
  void charge(pc::Operation operation, std::uint64_t count) override { sdl_.charge(operation, count); }
  void idle_until(std::uint64_t at_ns) override { sdl_.idle_until(at_ns); }
  void caught_up(std::uint64_t at_ns) override { sdl_.caught_up(at_ns); }
  void poll_input(pc::Pc& machine) override { sdl_.poll_input(machine); }
  bool hand_key_down(std::uint64_t at_ns) override { return sdl_.hand_key_down(at_ns); }
  void speaker_changed(std::uint64_t at_ns, pc::SpeakerState state) override { sdl_.speaker_changed(at_ns, state); }
  std::uint8_t microphone_sample(std::uint64_t at_ns) override { return sdl_.microphone_sample(at_ns); }
  bool has_sound_card() const override { return sdl_.has_sound_card(); }
  void reply_wanted(pc::Pc& machine) override { sdl_.reply_wanted(machine); }
  void text_output(std::string_view text) override { sdl_.text_output(text); }
  void present(const pc::Screen& screen) override { sdl_.present(screen); }
  void tell_user(std::string_view line) override { sdl_.tell_user(line); }

 protected:
  pc::SdlHost& sdl_;
};

}  // namespace fistlab_test
