// The SDL host with a user at the keyboard, for the tests and benchmarks of the real
// machine: at each reply the caller may look at the window, then the next reply is
// typed as key and text events into SDL's own queue.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "pc/host.h"
#include "pc/pc.h"
#include "tests/support/sdl/sdl_events.h"

namespace fistlab_test {

// Every call goes to the SDL host; only the reply entry is the typing user's, and
// the text the program writes is kept.
class TypingHost final : public pc::Host {
 public:
  TypingHost(pc::SdlHost& sdl, std::vector<std::string> replies, std::function<void(const pc::Screen&)> look)
      : sdl_(sdl), replies_(std::move(replies)), look_(std::move(look)) {}

  std::string transcript;

  std::uint64_t now_ns() override { return sdl_.now_ns(); }
  void charge(pc::Operation operation, std::uint64_t count) override { sdl_.charge(operation, count); }
  void idle_until(std::uint64_t at_ns) override { sdl_.idle_until(at_ns); }
  void caught_up(std::uint64_t at_ns) override { sdl_.caught_up(at_ns); }
  void poll_input(pc::Pc& machine) override { sdl_.poll_input(machine); }
  bool hand_key_down(std::uint64_t at_ns) override { return sdl_.hand_key_down(at_ns); }
  void speaker_changed(std::uint64_t at_ns, pc::SpeakerState state) override { sdl_.speaker_changed(at_ns, state); }
  std::uint8_t microphone_sample(std::uint64_t at_ns) override { return sdl_.microphone_sample(at_ns); }
  bool has_sound_card() const override { return sdl_.has_sound_card(); }
  void text_output(std::string_view text) override {
    transcript += text;
    sdl_.text_output(text);
  }
  void present(const pc::Screen& screen) override { sdl_.present(screen); }

  void reply_wanted(pc::Pc& machine) override {
    sdl_.reply_wanted(machine);
    look_(machine.screen());
    if (next_ >= replies_.size()) {
      machine.request_break();
      return;
    }
    for (char c : replies_[next_]) type(c);
    push_key(SDL_SCANCODE_RETURN);
    ++next_;
  }

 private:
  void push_key(SDL_Scancode scancode) {
    SDL_Event event = key_event(sdl_.window().id(), scancode);
    SDL_PushEvent(&event);
  }
  void type(char c) {
    const SDL_Scancode scancode =
        c >= 'A' && c <= 'Z' ? static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A')) : SDL_SCANCODE_UNKNOWN;
    push_key(scancode);
    SDL_Event event = text_event(sdl_.window().id(), std::string_view(&c, 1));
    SDL_PushEvent(&event);
  }

  pc::SdlHost& sdl_;
  std::vector<std::string> replies_;
  std::function<void(const pc::Screen&)> look_;
  std::size_t next_ = 0;
};

}  // namespace fistlab_test
