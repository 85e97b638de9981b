// The browser's machine: the emulated PC in a page, on the browser's clock
// (performance.now()), with its canvas, keyboard, key sources, sound and microphone
// reached through the page's glue. The program runs on the page's own thread: each
// wait, and every few milliseconds of work, gives the browser its turn (Asyncify
// unwinds the program and comes back), so the page stays alive while the program
// computes exactly what it computes elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hosts/realtime/pacer.h"
#include "hosts/web/hand_key_changes.h"
#include "hosts/web/web_audio_key.h"
#include "pc/host.h"
#include "pc/key_stroke.h"

namespace pc {

class WebHost final : public Host {
 public:
  WebHost();

  // The PC whose break request the page's stop reaches between its key polls.
  void attach(Pc& pc) { pc_ = &pc; }

  // Machine time: the browser's clock since the host began, a fixed delay behind so that
  // every input stamped before a tick is in the queue by the time the tick asks, and a
  // little further behind after the page held the program up (see charge).
  std::uint64_t now_ns() override { return pacer_.machine_ns(); }
  void charge(Operation operation, std::uint64_t count) override;
  void poll_input(Pc& pc) override;
  bool hand_key_down(std::uint64_t at_ns) override;
  void idle_until(std::uint64_t at_ns) override;
  void speaker_changed(std::uint64_t at_ns, SpeakerState state) override;
  std::uint8_t microphone_sample(std::uint64_t at_ns) override;
  bool has_sound_card() const override { return has_microphone_; }
  void reply_wanted(Pc& pc) override;
  void text_output(std::string_view) override {}
  void present(const Screen& screen) override;
  void tell_user(std::string_view line) override;

  // The lines the program told the user (a file saved, a recording kept), in order.
  const std::vector<std::string>& told_user() const { return told_user_; }

  // Shows the screen now, whatever the frame rate (the program's last picture).
  void show_now(const Screen& screen);

 private:
  enum class WaitEnd { AtTime, AtKeyOrBreak };
  std::uint64_t clock_ns() const;
  std::uint64_t clock_ns_at(double browser_ms) const;
  // The browser's clock as the machine's time: the fixed delay behind.
  std::uint64_t delayed_clock_ns() const;
  double browser_ms(std::uint64_t machine_ns) const;
  // Reads the clock again, waits until it reaches the end of the operations, and gives
  // the browser its turn when one is due.
  void keep_to_clock(std::uint64_t until_ns);
  void take_input();
  void wait_until(std::uint64_t at_ns, WaitEnd end);
  void draw_if_due();
  bool typing_reply() const { return screen_ != nullptr && screen_->cursor_visible; }

  double start_ms_ = 0;
  bool has_microphone_ = false;
  Pc* pc_ = nullptr;
  HandKeyChanges hand_key_;
  std::optional<WebAudioKey> audio_key_;
  struct TimedKey {
    KeyStroke stroke;
    std::uint64_t at_ns = 0;
  };
  std::deque<TimedKey> keys_;  // typed, for the keyboard buffer once the machine reaches their time
  bool break_wanted_ = false;

  Pacer pacer_;
  // The delayed clock as last read: asking the browser's clock costs more than an
  // operation, so it is read again only every few operations, or when one ends ahead.
  std::uint64_t clock_read_ns_ = 0;
  int operations_unchecked_ = 0;
  std::uint64_t last_yield_ns_ = 0;

  const Screen* screen_ = nullptr;
  Screen drawn_;
  bool drawn_lit_ = false;
  bool drawn_once_ = false;
  std::uint64_t next_frame_ns_ = 0;
  struct Frame {
    std::vector<std::uint32_t> rgba;
    int width = 0;
    int height = 0;
    bool valid = false;
  };
  std::array<Frame, 2> frames_;  // the screen drawn, with the cursor dark and lit
  std::vector<std::string> told_user_;
};

}  // namespace pc
