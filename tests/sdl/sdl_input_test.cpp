#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "hosts/realtime/pacer.h"
#include "tests/sdl/sdl_fixture.h"

namespace fistlab_test {
namespace {

using pc::KeyStroke;

// Popping empties the buffer, so a second call returns only the keys that came after the first.
std::vector<KeyStroke> typed_keys(pc::Pc& machine) {
  std::vector<KeyStroke> keys;
  while (const auto key = machine.pop_key()) keys.push_back(*key);
  return keys;
}

MATCHER_P2(IsKey, character, scan_code, "") { return arg.character == character && arg.scan_code == scan_code; }

TEST_F(SdlHostTest, KeysArriveWithTheirPcScanCodes) {
  start();
  push_key(SDL_SCANCODE_F1, SDLK_F1);
  push_key(SDL_SCANCODE_F10, SDLK_F10);
  push_key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  push_key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  push_key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER);
  push_key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  push_key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  // A printable key gives its character with the text input that follows it, as the
  // user's layout typed it: here a German keyboard's Z position typing "y".
  push_key(SDL_SCANCODE_Z, SDLK_y);
  push_text("y");
  push_key(SDL_SCANCODE_7, SDLK_7, KMOD_SHIFT);
  push_text("/");
  push_key(SDL_SCANCODE_E, SDLK_e);
  push_text("\xC3\xA9");      // é, code page 437 character 130
  push_text("\xE2\x82\xAC");  // €, which code page 437 lacks
  push_key(SDL_SCANCODE_A, SDLK_a, KMOD_NONE, SDL_KEYUP);
  host().pump_events();
  EXPECT_THAT(typed_keys(machine()),
              ::testing::ElementsAre(IsKey(0, 59), IsKey(0, 68), IsKey(0, 75), IsKey(13, 28), IsKey(13, 28),
                                     IsKey(27, 1), IsKey(8, 14), IsKey('y', 44), IsKey('/', 8), IsKey(130, 18)));
}

TEST_F(SdlHostTest, AltEnterTogglesFullscreenAndTypesNothing) {
  start();
  const auto fullscreen = [&] {
    return (SDL_GetWindowFlags(host().window().sdl_window()) & SDL_WINDOW_FULLSCREEN) != 0;
  };
  push_key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  host().pump_events();
  EXPECT_TRUE(fullscreen());
  push_key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT);
  host().pump_events();
  EXPECT_FALSE(fullscreen());
  EXPECT_TRUE(typed_keys(machine()).empty());
}

TEST_F(SdlHostTest, KeypadGivesCursorKeysOnlyWithNumLockOff) {
  start();
  // Keypad 4 has the same scan code as Left, 75. Without Num Lock it gives character 0 at once;
  // with it, the character comes from the text "4" that follows.
  push_key(SDL_SCANCODE_KP_4, SDLK_KP_4);
  push_key(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM);
  push_text("4");
  host().pump_events();
  EXPECT_THAT(typed_keys(machine()), ::testing::ElementsAre(IsKey(0, 75), IsKey('4', 75)));
}

TEST_F(SdlHostTest, SpaceTypesABlankOnlyDuringReplyEntry) {
  start();
  // While no reply is being entered, neither the press nor the text " " may leave a key in the
  // buffer.
  push_key(SDL_SCANCODE_SPACE, SDLK_SPACE);
  push_text(" ");
  push_key(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, SDL_KEYUP);
  host().pump_events();
  EXPECT_TRUE(typed_keys(machine()).empty());

  // The visible cursor marks reply entry. It is set on the machine's screen and then presented,
  // before the next space is pushed.
  machine().screen().cursor_visible = true;
  machine().present();
  push_key(SDL_SCANCODE_SPACE, SDLK_SPACE);
  push_text(" ");
  host().pump_events();
  EXPECT_THAT(typed_keys(machine()), ::testing::ElementsAre(IsKey(' ', 57)));
}

struct BreakCase {
  // The name becomes part of the test's name, so it may hold only letters and digits.
  const char* name;
  // A plain function pointer is enough, since the lambdas below capture nothing.
  void (*send)(SdlHostTest&);
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const BreakCase& value, std::ostream* out) { *out << value.name; }

class BreakTest : public SdlHostTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakTest, EndsTheProgramWithoutAKeyInTheBuffer) {
  start();
  GetParam().send(*this);
  // A break reaches the PC at the next look at the events, not only at a key read.
  host().pump_events();
  EXPECT_TRUE(machine().break_requested());
  EXPECT_TRUE(typed_keys(machine()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, BreakTest,
    ::testing::Values(BreakCase{"CtrlC", [](SdlHostTest& test) { test.push_key(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL); }},
                      BreakCase{"CtrlBreak",
                                [](SdlHostTest& test) { test.push_key(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL); }},
                      BreakCase{"WindowClosed",
                                [](SdlHostTest& test) {
                                  SDL_Event event{};
                                  event.type = SDL_WINDOWEVENT;
                                  event.window.event = SDL_WINDOWEVENT_CLOSE;
                                  event.window.windowID = test.host().window().id();
                                  test.push(event);
                                }},
                      BreakCase{"Quit",
                                [](SdlHostTest& test) {
                                  SDL_Event event{};
                                  event.type = SDL_QUIT;
                                  test.push(event);
                                }}),
    [](const ::testing::TestParamInfo<BreakCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(SdlHostTest, AnyOfSpaceMouseAndJoystickClosesTheHandKey) {
  start();
  VirtualJoystick joystick;
  host().pump_events();
  EXPECT_FALSE(key_down_now());

  push_key(SDL_SCANCODE_SPACE, SDLK_SPACE);
  host().pump_events();
  EXPECT_TRUE(key_down_now());
  push_mouse_button(true);
  joystick.set_button(0, true);
  push_key(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, SDL_KEYUP);
  host().pump_events();
  EXPECT_TRUE(key_down_now());
  push_mouse_button(false);
  host().pump_events();
  EXPECT_TRUE(key_down_now()) << "the joystick button still holds it";
  joystick.set_button(1, true);
  joystick.set_button(0, false);
  host().pump_events();
  EXPECT_FALSE(key_down_now()) << "only button 1 is the key";
}

TEST_F(SdlHostTest, AutorepeatDoesNotReopenTheKey) {
  start();
  push_key(SDL_SCANCODE_SPACE, SDLK_SPACE);
  host().pump_events();
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.repeat = 1;
  repeat.key.keysym.scancode = SDL_SCANCODE_SPACE;
  push(repeat);
  host().pump_events();
  EXPECT_TRUE(key_down_now());
}

// Each timer tick reads the key as it was at the tick's own time, even when the
// program meets the tick late: after a change the tick did not see yet, or before.
TEST_F(SdlHostTest, TicksSeeTheKeyAsItWasAtTheirTime) {
  start();
  VirtualJoystick joystick;
  host().pump_events();
  speed_up_timer();
  std::vector<std::pair<std::uint64_t, bool>> samples;
  machine().set_timer_tick_handler([&] { samples.emplace_back(machine().now_ns(), game_port_key_down(machine())); });
  // The program thread held up: the host's clock runs on, the machine's stands.
  const auto busy_ns = [&](std::uint64_t duration_ns) {
    const std::uint64_t end_ns = host().host_ns() + duration_ns;
    while (host().host_ns() < end_ns) {
    }
  };

  std::vector<std::pair<std::uint64_t, std::uint64_t>> changes;  // set before / seen after
  for (int i = 0; i < 12; ++i) {
    run_for_ns(5'000'000 + static_cast<std::uint64_t>(i) * 1'300'000);
    busy_ns(3'000'000);  // ticks fall due that nobody runs yet
    const std::uint64_t set_ns = host().host_ns();
    joystick.set_button(0, i % 2 == 0);
    host().pump_events();
    changes.emplace_back(set_ns, host().host_ns());
    busy_ns(3'000'000);
  }
  run_for_ns(7'000'000);
  machine().set_timer_tick_handler({});

  // About 110 ticks fall due; a tick handler held up by the machine makes the PC skip
  // the ticks meanwhile, so only a floor far below that is asked for.
  ASSERT_GT(samples.size(), 2 * changes.size());
  // A joystick change carries SDL's millisecond stamp, so it may be placed up to a
  // millisecond before the moment it was set.
  constexpr std::uint64_t sdl_stamp_resolution_ns = 1'000'000;
  for (const auto& [tick_ns, down] : samples) {
    bool expected = false;
    bool uncertain = false;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      if (tick_ns >= changes[i].second) {
        expected = i % 2 == 0;
      } else if (tick_ns + sdl_stamp_resolution_ns >= changes[i].first) {
        uncertain = true;
      }
    }
    if (!uncertain) {
      EXPECT_EQ(down, expected) << "tick at " << tick_ns << " ns";
    }
  }
}

// Ticks that came due while the program thread was held up (a long frame drawn) come
// one by one, each at its own time, and the program's next step after each sees that
// tick's count and time: a recorder that reads the clock when a tick has posted the
// key's change stores that tick, not the last one of the hold, and sounds it there.
TEST_F(SdlHostTest, TicksHeldUpByAFrameComeOneByOneAtTheirTime) {
  start();
  speed_up_timer();
  std::uint64_t last_tick_ns = 0;
  machine().set_timer_tick_handler([&] { last_tick_ns = machine().now_ns(); });
  run_for_ns(5'000'000);
  std::uint32_t largest_step = 0;
  std::uint64_t latest_step_after_tick_ns = 0;
  for (int hold = 0; hold < 5; ++hold) {
    std::uint32_t count = machine().tick_count();
    const std::uint64_t held_until_ns = host().host_ns() + 7'000'000;  // three ticks fall due
    while (host().host_ns() < held_until_ns) {
    }
    // The program goes on until its machine has caught up with the host's clock (a
    // thread descheduled meanwhile, on a busy machine, held it up further).
    for (const std::uint64_t caught_up_ns = host().host_ns(); machine().now_ns() < caught_up_ns;) {
      // A program waits for the next tick by reading the clock or by halting.
      const std::uint64_t machine_before_ns = machine().now_ns();
      if (hold % 2 == 1) machine().halt();
      const std::uint32_t read = machine().tick_count();
      // Only a stall longer than the machine may lag (the thread descheduled that long
      // on a busy machine) drops time, and ticks with it.
      const bool dropped = host().host_ns() - machine_before_ns > pc::Pacer::longest_lag_ns;
      if (read != count && !dropped) {
        latest_step_after_tick_ns = std::max(latest_step_after_tick_ns, machine().now_ns() - last_tick_ns);
        largest_step = std::max(largest_step, read - count);
      }
      count = read;
    }
  }
  machine().set_timer_tick_handler({});
  EXPECT_EQ(largest_step, 1u);
  EXPECT_LT(latest_step_after_tick_ns, 100'000u);
}

// Counted delays keep the pace they have on the headless machine, a delay of many
// steps charged at once as one step at a time.
TEST_F(SdlHostTest, OperationsTakeAtLeastTheirHeadlessTime) {
  start();
  const pc::OperationCosts costs;
  machine().charge(pc::Operation::PortAccess);
  const std::uint64_t start_ns = host().now_ns();
  for (int i = 0; i < 4000; ++i) machine().charge(pc::Operation::DelayStep);
  machine().charge(pc::Operation::DelayStep, 4000);
  for (int i = 0; i < 1000; ++i) machine().charge(pc::Operation::PortAccess);
  const std::uint64_t expected_ns = 8000 * costs.delay_step_ns + 1000 * costs.port_access_ns;
  EXPECT_EQ(host().now_ns() - start_ns, expected_ns);
  // The machine never runs ahead of the host's clock.
  EXPECT_GE(host().host_ns(), start_ns + expected_ns);
}

// Each host holds SDL for itself: the end of one leaves the other's window, events
// and joystick working.
TEST_F(SdlHostTest, SecondHostDoesNotShutSdlDownUnderTheFirst) {
  start();
  {
    pc::SdlHostConfig config;
    config.sound = false;
    config.microphone = false;
    const pc::SdlHost second(config);
  }
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_AUDIO), 0u);
  EXPECT_NE(SDL_GetWindowFromID(host().window().id()), nullptr);
  VirtualJoystick joystick;
  host().pump_events();
  joystick.set_button(0, true);
  host().pump_events();
  EXPECT_TRUE(key_down_now());
}

// SDL would fall back to an invisible window; the host says there is no display.
TEST_F(SdlHostTest, NoDisplayIsAnErrorNotAnInvisibleWindow) {
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("DISPLAY", ":999", 1);
  // The fixture's constructor named the dummy driver, so the variables have to change before start
  // creates the host.
  EXPECT_THROW(start(), std::runtime_error);
}

}  // namespace
}  // namespace fistlab_test
