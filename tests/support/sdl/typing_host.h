// The SDL host with a user at the keyboard, for the tests and benchmarks of the real
// machine: at each reply the caller may look at the window, then the next reply is
// typed as key and text events into SDL's own queue.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "pc/pc.h"
#include "tests/support/sdl/forwarding_host.h"
#include "tests/support/sdl/sdl_events.h"

namespace fistlab_test {

// Every call goes to the SDL host; only the reply entry is the typing user's, and
// the text the program writes is kept.
class TypingHost final : public ForwardingHost {
 public:
  TypingHost(pc::SdlHost& sdl, std::vector<std::string> replies, std::function<void(const pc::Screen&)> look)
      : ForwardingHost(sdl), replies_(std::move(replies)), look_(std::move(look)) {}

  std::string transcript;

  void text_output(std::string_view text) override {
    transcript += text;
    sdl_.text_output(text);
  }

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

  std::vector<std::string> replies_;
  std::function<void(const pc::Screen&)> look_;
  std::size_t next_ = 0;
};

}  // namespace fistlab_test
