// The real machine: the emulated PC in an SDL2 window, with the keyboard, the hand
// key from the sources chosen (keyboard, mouse, joystick, serial line, MIDI, a keyed
// tone), the speaker on the sound output and the microphone as the sound card's
// input. Every SDL call but the audio callbacks is made on the thread that runs the
// program; the serial, MIDI and tone keys report from threads of their own.
#pragma once

#include <SDL2/SDL_events.h>

#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/keys/hand_key_timeline.h"
#include "hosts/keys/key_source.h"
#include "hosts/keys/monotonic_clock.h"
#include "hosts/keys/user_notices.h"
#include "hosts/keys/wired_key_sources.h"
#include "hosts/realtime/pacer.h"
#include "hosts/sdl/audio_pacing.h"
#include "hosts/sdl/sdl_event_key_source.h"
#include "hosts/sdl/sdl_microphone.h"
#include "hosts/sdl/sdl_owned.h"
#include "hosts/sdl/sdl_speaker_output.h"
#include "hosts/sdl/sdl_window.h"
#include "hosts/sdl/source_clock.h"
#include "hosts/sdl/x11_event_time.h"
#include "pc/host.h"
#include "pc/key_stroke.h"

namespace pc {

// The inputs that close the hand key; any of them does.
struct HandKeyInputs {
  bool keyboard = true;     // Space, Left Ctrl, Right Ctrl, [ and ]
  bool mouse = true;        // the left button
  bool joystick = true;     // button 1 of the first joystick or gamepad
  WiredKeyChoices wired{};  // serial and MIDI ports
  bool audio = false;       // a keyed tone heard through the microphone
  std::optional<double> audio_tone_hz{};
};

struct SdlHostConfig {
  std::string title = "fistlab";
  // The window's class, by which the desktop tells the programs apart; empty: SDL's.
  std::string window_class;
  int scale = 0;  // 0: the largest integer scale that fits the display
  bool sound = true;
  bool microphone = true;
  AudioPacing audio_pacing = AudioPacing::Device;
  SpeakerOutputConfig speaker;
  HandKeyInputs hand_keys{};
  // Where the lines for the user's terminal go (see Host::tell_user); none: dropped.
  std::function<void(std::string_view)> tell_user;
  // Replies typed for the user, one each time the program asks, before the keyboard's.
  std::deque<std::string> typed_replies{};
  // A signal number that a handler sets (SIGTERM, SIGHUP, SIGINT): once it is not 0
  // the program ends as when the window is closed. None: SDL's own handling.
  const volatile std::sig_atomic_t* stop_signal = nullptr;
};

class SdlHost final : public Host {
 public:
  // Starts SDL and opens the window; throws std::runtime_error when there is no
  // display. Missing sound output or microphone are not fatal: see warnings().
  explicit SdlHost(const SdlHostConfig& config = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Machine time: the schedule of the program's operations on the host's clock, a
  // little behind that clock after the program thread was held up (see Pacer).
  std::uint64_t now_ns() override { return pacer_.machine_ns(); }
  void charge(Operation operation, std::uint64_t count) override;
  void poll_input(Pc& pc) override;
  bool hand_key_down(std::uint64_t at_ns) override;
  void idle_until(std::uint64_t at_ns) override;
  void caught_up(std::uint64_t at_ns) override;
  void speaker_changed(std::uint64_t at_ns, SpeakerState state) override;
  std::uint8_t microphone_sample(std::uint64_t at_ns) override;
  bool has_sound_card() const override { return microphone_ != nullptr; }
  void reply_wanted(Pc& pc) override;
  void text_output(std::string_view) override {}
  void present(const Screen& screen) override;
  void tell_user(std::string_view line) override {
    if (tell_user_) tell_user_(line);
  }

  // A break (Ctrl-C, Ctrl-Break, the window closed) reaches this PC as soon as SDL
  // reports it, not only when the program next reads the keyboard.
  void attach(Pc& pc) { pc_ = &pc; }
  // What could not be opened (sound output, microphone, a hand-key source), one line
  // each, naming it and why.
  const std::string& warnings() const { return warnings_; }
  // Whether any of the hand-key sources asked for could be opened.
  bool has_hand_key() const { return !key_sources_.empty() || !event_key_sources_.empty(); }
  SdlWindow& window() { return *window_; }
  // Whether the window was closed (or the process asked to end), not the program
  // broken off from the keyboard.
  bool window_closed() const { return window_closed_ || stop_signalled(); }
  // Null when the sound output could not be opened.
  const SpeakerOutput* speaker_output() const { return speaker_.get(); }
  // Looks at SDL's events now, whatever the pacing.
  void pump_events();
  // The host's monotonic clock, the one the key sources' changes are placed on.
  std::uint64_t host_ns() const { return clock_.now_ns(); }

 private:
  void pump_if_due(std::uint64_t host_ns);
  // Asks the X server for its time, to place its clock on the machine clock.
  void probe_x_time();
  enum class WaitEnd { AtTime, AtKeyOrBreak };
  // Sleeps until the machine time, taking SDL's events as they come.
  void wait_until(std::uint64_t at_ns, WaitEnd end);
  // Hands a break the events asked for to the PC, once.
  void deliver_break(Pc& pc);
  bool stop_signalled() const;
  void handle(const SDL_Event& event, std::uint64_t received_ns);
  // When an event happened: at its source where the source stamps it (the X server),
  // else when SDL queued it.
  std::uint64_t happened_at(const SDL_Event& event, std::uint64_t received_ns);
  void open_hand_keys(const SdlHostConfig& config);
  void handle_key_down(const SDL_KeyboardEvent& key);
  void handle_text(const char* text);
  void draw_if_due();
  bool cursor_lit() const;

  MonotonicClock clock_;
  SdlSubsystems video_;
  std::unique_ptr<SdlWindow> window_;
  std::optional<SdlSubsystems> audio_;
  std::unique_ptr<SpeakerOutput> speaker_;
  std::unique_ptr<SdlMicrophone> microphone_;
  std::string warnings_;
  std::function<void(std::string_view)> tell_user_;
  const volatile std::sig_atomic_t* stop_signal_;

  Pc* pc_ = nullptr;
  HandKeyTimeline hand_key_;
  std::string title_;
  UserNotices key_notices_;                              // from the key sources' threads; outlives them
  std::vector<std::unique_ptr<KeySource>> key_sources_;  // with threads or callbacks of their own
  std::vector<std::unique_ptr<SdlEventKeySource>> event_key_sources_;
  std::optional<std::uint32_t> x_event_time_;  // of the raw X event just handed over
  MillisecondSourceClock x_clock_;
  MillisecondSourceClock sdl_clock_;
  std::optional<X11TimeProbe> x_probe_;  // once the window is there
  std::uint64_t x_probed_ns_ = 0;
  std::deque<KeyStroke> keys_;  // typed, not yet in the PC's keyboard buffer
  bool break_wanted_ = false;
  bool window_closed_ = false;
  std::deque<std::string> typed_replies_;
  std::uint8_t last_scan_code_ = 0;  // of the key whose text input comes next
  bool keyboard_is_hand_key_ = true;
  bool last_key_is_hand_key_ = false;  // its text is typed only while a reply is typed
  bool last_key_typed_ = false;        // its text input, if any comes, is typed already

  Pacer pacer_;
  std::uint64_t last_pump_ns_ = 0;

  const Screen* screen_ = nullptr;
  Screen drawn_;  // what the window shows
  bool redraw_wanted_ = true;
  bool cursor_was_lit_ = false;
  std::uint64_t next_frame_ns_ = 0;  // no frame is drawn before this time
};

}  // namespace pc
