// The SDL host under SDL's own dummy video and disk audio drivers: the real host
// code path, with events pushed into SDL's queue and sound in files.
#pragma once

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "pc/operation_costs.h"
#include "pc/pc.h"
#include "pc/ports.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/sdl/sdl_events.h"

namespace fistlab_test {

inline bool game_port_key_down(pc::Pc& machine) {
  return (machine.port_in(pc::port::game_port) & pc::game_port_button_1) == 0;
}

class SdlHostTest : public ::testing::Test {
 public:
  SdlHostTest() {
    // Without a driver named, SDL falls back to one that fails here: name them all.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", sound_out_path().c_str(), 1);
    ::setenv("SDL_DISKAUDIOFILEIN", microphone_in_path().c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  }
  ~SdlHostTest() override {
    machine_.reset();
    host_.reset();
  }

  std::string sound_out_path() const { return (dir_ / "speaker.raw").string(); }
  std::string microphone_in_path() const { return (dir_ / "microphone.raw").string(); }

  // The microphone file must be written before the host starts.
  void start(pc::SdlHostConfig config = {}) {
    // The disk driver asks at once; every sample must reach the file in its time.
    config.audio_pacing = pc::AudioPacing::HeldToProgram;
    if (!std::filesystem::exists(microphone_in_path())) std::ofstream(microphone_in_path(), std::ios::binary);
    host_ = std::make_unique<pc::SdlHost>(config);
    machine_ = std::make_unique<pc::Pc>(*host_, pc::PcConfig{dir_});
    host_->attach(*machine_);
  }

  pc::SdlHost& host() { return *host_; }
  pc::Pc& machine() { return *machine_; }

  // Runs the PC's clock for a while, as a program waiting in its loop does.
  void run_for_ns(std::uint64_t duration_ns) {
    const std::uint64_t end_ns = machine().now_ns() + duration_ns;
    while (machine().now_ns() < end_ns) machine().tick_count();
  }

  // The machine's time brought up to the host's clock, as a program's next operations
  // bring it after the host's own work: what happened before now is seen.
  void catch_up() {
    const std::uint64_t host_ns = host().host_ns();
    machine().charge(pc::Operation::DelayStep);
    const std::uint64_t now_ns = machine().now_ns();
    if (host_ns > now_ns)
      machine().charge(pc::Operation::DelayStep, (host_ns - now_ns) / pc::OperationCosts{}.delay_step_ns + 1);
  }
  // Whether the game port shows the key down once the machine has caught up.
  bool key_down_now() {
    catch_up();
    return game_port_key_down(machine());
  }

  // Timer channel 0 at the recorders' fast rate (about 500 ticks a second).
  void speed_up_timer() {
    machine().port_out(pc::port::pit_mode, 0x36);
    machine().port_out(pc::port::pit_channel_0, 2386 & 0xFF);
    machine().port_out(pc::port::pit_channel_0, 2386 >> 8);
  }

  void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  void push_key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 modifiers = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
    push(key_event(host().window().id(), scancode, sym, modifiers, type));
  }

  void push_text(const std::string& text) { push(text_event(host().window().id(), text)); }

  void push_mouse_button(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = host().window().id();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(event);
  }

  test_support::ScratchDirectory scratch_;
  const std::filesystem::path& dir_ = scratch_.path();
  std::unique_ptr<pc::SdlHost> host_;
  std::unique_ptr<pc::Pc> machine_;
};

// A virtual gamepad, SDL's stand-in for a joystick on the game port.
class VirtualJoystick {
 public:
  VirtualJoystick() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    index_ = index;
  }
  ~VirtualJoystick() {
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(index_);
  }
  VirtualJoystick(const VirtualJoystick&) = delete;
  VirtualJoystick& operator=(const VirtualJoystick&) = delete;

  void set_button(int button, bool down) {
    EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0), 0) << SDL_GetError();
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  int index_ = -1;
};

}  // namespace fistlab_test
