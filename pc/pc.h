// The emulated PC: screen memory, keyboard buffer, tick clock with its time of day,
// and the I/O bus with its devices (timer, speaker gate, game port, sound card). It owns every
// device; a test builds a fresh Pc on the stack over a host.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "pc/host.h"
#include "pc/key_stroke.h"
#include "pc/ports.h"
#include "pc/screen.h"

namespace pc {

struct PcConfig {
  // The emulated disk: the current directory of the programs.
  std::filesystem::path current_directory = ".";
  // Time of day at power-on, in seconds since midnight.
  double start_seconds_since_midnight = 12 * 3600.0;
  // Bytes free reported for the disk; 0 asks the host file system.
  std::uint64_t bytes_free = 0;
  // Where the sound card sits when the host has one (0x210 to 0x280 in steps of 0x10;
  // another base is std::invalid_argument).
  std::uint16_t sound_card_base = sound_card_default_base;
};

class Pc {
 public:
  Pc(Host& host, PcConfig config);
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Host& host() { return host_; }
  const PcConfig& config() const { return config_; }

  // I/O bus. A port no device claims reads 0xFF. Each access costs one PortAccess.
  std::uint8_t port_in(std::uint16_t port);
  void port_out(std::uint16_t port, std::uint8_t value);

  // Machine time: charges `count` operations of one kind, then brings the tick counter
  // up to the host's time, running the timer-tick handler once for every tick that
  // passed.
  void charge(Operation operation, std::uint64_t count = 1);
  // The machine time the devices see: the host's time, or while the timer-tick handler
  // runs, the time of its tick.
  std::uint64_t now_ns() const;

  // BIOS tick counter since midnight (0 .. ticks_per_day - 1); ticks at
  // pit_input_hz / (channel 0 divisor). Reading it costs one ClockRead.
  std::uint32_t tick_count();
  // Sets the count (taken modulo ticks_per_day); the timer's phase runs on.
  void set_tick_count(std::uint32_t ticks);

  // Machine time of the next tick of the timer.
  std::uint64_t next_tick_ns() const;

  // Halts the processor until the next tick of the timer, which then runs (the HLT
  // instruction; any other interrupt the machine has is handled at that tick too).
  void halt();

  // The user's hook on the timer interrupt (INT 1Ch): called at every tick, at that
  // tick's machine time, never re-entered; machine operations inside it cost time but
  // run no further ticks. A tick that comes while the previous call is still running
  // is counted without a call. An empty function removes the hook.
  void set_timer_tick_handler(std::function<void()> handler);

  // Keyboard buffer, filled by the host.
  void push_key(KeyStroke key);
  std::optional<KeyStroke> pop_key();  // charges one KeyPoll and polls the host first
  void clear_keys();

  // Ctrl-C, Ctrl-Break, the window closed or the script ended: the console ends the
  // program at its next call.
  void request_break();
  bool break_requested() const { return break_requested_; }

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  void present();

  // The speaker as timer channel 2 and port 0x61 now drive it.
  SpeakerState speaker() const;

 private:
  struct Devices;
  void run_due_ticks();
  void run_tick_handler(std::uint64_t tick_ns);
  void timer_reloaded(int channel);
  void speaker_may_have_changed();

  Host& host_;
  PcConfig config_;
  Screen screen_;
  std::deque<KeyStroke> keys_;
  bool break_requested_ = false;
  std::unique_ptr<Devices> devices_;
};

}  // namespace pc
