// Where the emulated PC meets the world. The PC knows only this interface;
// SdlHost (a real window, sound, microphone and key) and HeadlessHost (virtual
// time and scripts) implement it.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/screen.h"

namespace pc {

class Pc;

// Machine operations that cost time on the headless machine.
enum class Operation { PortAccess, ClockRead, KeyPoll, DelayStep, ScreenWrite };

// The speaker as the timer and port 0x61 drive it.
struct SpeakerState {
  bool sounding = false;          // port 0x61 bits 0 and 1 both set
  std::uint32_t divisor = 65536;  // timer channel 2; the tone is pit_input_hz / divisor
};

class Host {
 public:
  virtual ~Host() = default;

  // Monotonic machine time in nanoseconds since the PC was switched on.
  virtual std::uint64_t now_ns() = 0;
  // `count` machine operations of one kind were done (a busy delay of n steps is one
  // charge of n). The headless host advances its virtual time by their fixed cost;
  // the real host may pace itself or look at its events.
  virtual void charge(Operation operation, std::uint64_t count) = 0;
  // Deliver the keys that are due by now into the PC's keyboard buffer, and ask for a
  // break (Ctrl-C, Ctrl-Break, window closed, script at its end) with Pc::request_break.
  virtual void poll_input(Pc& pc) = 0;
  // Whether the hand key was closed at the given machine time (not later than now).
  virtual bool hand_key_down(std::uint64_t at_ns) = 0;
  // The processor has nothing to do until the given machine time (it halted until the
  // next timer interrupt). The headless host jumps its virtual time there; a real host
  // may sleep. By default the time is spent as delay steps.
  virtual void idle_until(std::uint64_t at_ns) {
    while (now_ns() < at_ns) charge(Operation::DelayStep, 1);
  }
  // The program read the tick count again, with nothing else done since it read the
  // same count: it can see no other until the next tick, at the given machine time.
  // The headless host jumps its virtual time there; a real host lets the time pass.
  virtual void clock_unchanged_until(std::uint64_t /*at_ns*/) {}
  // Every timer tick and every device change up to the given machine time has been
  // reported (the real host's sound output renders no further than this).
  virtual void caught_up(std::uint64_t /*at_ns*/) {}
  // The speaker changed at the given machine time.
  virtual void speaker_changed(std::uint64_t at_ns, SpeakerState state) = 0;
  // The microphone signal at the given machine time, 8-bit unsigned, 128 for silence.
  virtual std::uint8_t microphone_sample(std::uint64_t at_ns) = 0;
  // Whether a sound card is fitted at all.
  virtual bool has_sound_card() const = 0;
  // The program starts waiting for a typed reply (the headless host captures the
  // screen and types its next scripted reply).
  virtual void reply_wanted(Pc& pc) = 0;
  // Text the console wrote to the screen, in order: "\n" where a new line starts, "\f"
  // at each clear_screen and "\b" where a typed character was rubbed out (the headless
  // host keeps it as the transcript).
  virtual void text_output(std::string_view text) = 0;
  // Show the screen (called often; the real host throttles to its frame rate).
  virtual void present(const Screen& screen) = 0;
  // A line for the terminal the kit was started from, beside the screen: where a file
  // went, what an error number means. The window's host prints it; by default it is
  // dropped.
  virtual void tell_user(std::string_view /*line*/) {}
};

}  // namespace pc
