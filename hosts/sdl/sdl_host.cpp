#include "hosts/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include "hosts/keys/quiet_audio_libraries.h"
#include "hosts/sdl/audio_key_source.h"
#include "hosts/sdl/joystick_key_source.h"
#include "hosts/sdl/keyboard_key_source.h"
#include "hosts/sdl/mouse_button_key_source.h"
#include "hosts/sdl/pulse_speaker_output.h"
#include "hosts/sdl/sdl_failure.h"
#include "hosts/sdl/sdl_keyboard.h"
#include "hosts/sdl/x11_event_time.h"
#include "pc/pc.h"

namespace pc {
namespace {

// SDL's events are looked at this often while the program runs, so a change that
// carries no time of its own is timestamped within a small part of a timer tick
// (about 2 ms at the recorders' rate).
constexpr std::uint64_t pump_interval_ns = 250'000;
constexpr std::uint64_t frame_interval_ns = 1'000'000'000 / 60;
constexpr std::uint64_t cursor_blink_ns = 266'000'000;  // each half of the blink
// The X server's clock is asked for at most this often, while the program waits.
constexpr std::uint64_t x_probe_interval_ns = 1'000'000'000;

bool is_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// With no display SDL would try every video driver it has, and the Wayland library
// prints its own complaint (XDG_RUNTIME_DIR) on the way, before the program could say
// a word. A driver asked for by name is left to SDL.
void ask_for_a_display() {
  if (is_set("SDL_VIDEODRIVER")) return;
  const bool wayland = is_set("WAYLAND_DISPLAY");
  if (!wayland && !is_set("DISPLAY")) throw std::runtime_error("cannot open a window: no display");
  if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

// What SDL's video needs to know before it starts.
Uint32 video_flags(const SdlHostConfig& config) {
  ask_for_a_display();
  // The desktop matches the window to its menu entry by this class (X11's WM_CLASS,
  // Wayland's app id); SDL reads it when its video starts.
  if (!config.window_class.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", config.window_class.c_str(), 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", config.window_class.c_str(), 1);
  }
  // The game port works whichever window has the focus, and so does the hand key.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  return SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK;
}

// The sound output for the sidetone: at the low latency on a PulseAudio server a stream
// of the window's own that the server can take back, else SDL's; none when neither opens.
std::unique_ptr<SpeakerOutput> open_speaker(const MonotonicClock& clock, const SdlHostConfig& config) {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (config.speaker.latency == AudioLatency::Low && config.audio_pacing == AudioPacing::Device && driver != nullptr &&
      std::string_view(driver) == "pulseaudio") {
    auto pulse = std::make_unique<PulseSpeakerOutput>(clock, config.speaker);
    if (pulse->is_open()) return pulse;
  }
  auto sdl = std::make_unique<SdlSpeakerOutput>(clock, config.speaker, config.audio_pacing);
  if (!sdl->is_open()) return nullptr;
  return sdl;
}

}  // namespace

SdlHost::SdlHost(const SdlHostConfig& config)
    : video_(video_flags(config)),
      tell_user_(config.tell_user),
      stop_signal_(config.stop_signal),
      typed_replies_(config.typed_replies) {
  // With no display SDL quietly falls back to a driver that shows nothing, and the
  // program would wait for a user who cannot see it; only a driver asked for by name
  // (as the tests do) may be one of those.
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (!is_set("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    throw std::runtime_error("cannot open a window: no display");
  }
  title_ = config.title;
  window_ = std::make_unique<SdlWindow>(config.title, config.scale);
  std::string audio_failure;
  if (config.sound || config.microphone || config.hand_keys.audio) {
    const QuietAudioLibraries quiet;
    try {
      audio_.emplace(SDL_INIT_AUDIO);
    } catch (const std::runtime_error& failure) {
      audio_failure = failure.what();
    }
    if (audio_ && config.sound) speaker_ = open_speaker(clock_, config);
    if (audio_ && config.microphone) {
      microphone_ = std::make_unique<SdlMicrophone>(clock_, config.audio_pacing);
      if (!microphone_->is_open()) {
        audio_failure = microphone_->error();
        microphone_.reset();
      }
    }
  }
  // One line each, whatever the sound libraries had to say about it.
  if (config.sound && speaker_ == nullptr) warnings_ += "no sound output: the sidetone is silent\n";
  if (config.microphone && microphone_ == nullptr) warnings_ += "no microphone: " + audio_failure + "\n";
  open_hand_keys(config);
  // The raw X events carry the server's time of each key and button change.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  x_probe_.emplace(window_->sdl_window());
  probe_x_time();
  SDL_StartTextInput();
  // The machine is switched on now, not when SDL began to start.
  pacer_ = Pacer(clock_.now_ns());
}

SdlHost::~SdlHost() = default;

void SdlHost::open_hand_keys(const SdlHostConfig& config) {
  const HandKeyInputs& keys = config.hand_keys;
  keyboard_is_hand_key_ = keys.keyboard;
  if (keys.keyboard) event_key_sources_.push_back(std::make_unique<KeyboardKeySource>(hand_key_));
  if (keys.mouse) event_key_sources_.push_back(std::make_unique<MouseButtonKeySource>(hand_key_));
  if (keys.joystick) event_key_sources_.push_back(std::make_unique<JoystickKeySource>(hand_key_));
  // A source that cannot be opened is named with the reason; the others still work.
  WiredKeySources wired = open_wired_key_sources(keys.wired, hand_key_, clock_, key_notices_);
  for (auto& source : wired.sources) key_sources_.push_back(std::move(source));
  for (const std::string& failure : wired.failures) warnings_ += failure + "\n";
  if (keys.audio) {
    if (!audio_) {
      warnings_ += "no audio key: the sound system could not start\n";
      return;
    }
    std::unique_ptr<AudioKeySource> source;
    {
      const QuietAudioLibraries quiet;
      source =
          std::make_unique<AudioKeySource>(hand_key_, clock_, keys.audio_tone_hz, config.audio_pacing, key_notices_);
    }
    if (source->is_open()) {
      key_sources_.push_back(std::move(source));
    } else {
      warnings_ += "no audio key: " + source->error() + "\n";
    }
  }
}

void SdlHost::charge(Operation operation, std::uint64_t count) {
  // One read of the clock for most operations: it is not cheap everywhere.
  const std::uint64_t host_ns = clock_.now_ns();
  pump_if_due(host_ns);
  const Pacer::Pace pace = pacer_.charge(operation, count, host_ns);
  // The machine is ahead of the host's clock: the thread sleeps, and the time it wakes
  // late by is caught up by the operations that follow.
  if (pace.until_host_ns > host_ns)
    clock_.sleep_until(std::max(pace.until_host_ns, host_ns + Pacer::shortest_sleep_ns));
  if (!pace.rest) return;
  draw_if_due();
  std::uint64_t wake_ns = pc_ != nullptr ? pc_->next_tick_ns() : now_ns() + pump_interval_ns;
  if (screen_ != nullptr && screen_->cursor_visible) {
    wake_ns = std::min(wake_ns, (clock_.now_ns() / cursor_blink_ns + 1) * cursor_blink_ns);
  }
  wait_until(wake_ns, WaitEnd::AtKeyOrBreak);
}

void SdlHost::probe_x_time() {
  x_probed_ns_ = clock_.now_ns();
  x_probe_->ask();
}

void SdlHost::wait_until(std::uint64_t at_ns, WaitEnd end) {
  // The answer comes while the thread waits, so it shows a quick delivery.
  if (clock_.now_ns() - x_probed_ns_ >= x_probe_interval_ns) probe_x_time();
  if (!pacer_.wait_begins(at_ns)) return;
  const auto woken = [&] {
    return end == WaitEnd::AtKeyOrBreak &&
           (!keys_.empty() || (pc_ != nullptr && pc_->break_requested()) || stop_signalled());
  };
  for (std::uint64_t now = clock_.now_ns(); now < at_ns && !woken(); now = clock_.now_ns()) {
    const std::uint64_t left_ns = at_ns - now;
    constexpr std::uint64_t ms_ns = 1'000'000;
    SDL_Event event;
    if (left_ns >= ms_ns && SDL_WaitEventTimeout(&event, static_cast<int>(left_ns / ms_ns)) != 0) {
      const std::uint64_t received_ns = clock_.now_ns();
      handle(event, received_ns);
      pump_events();
    } else if (left_ns < ms_ns) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(left_ns));
    }
    draw_if_due();
  }
  pacer_.waited(at_ns, clock_.now_ns());
}

void SdlHost::poll_input(Pc& pc) {
  pump_if_due(clock_.now_ns());
  while (!keys_.empty()) {
    pc.push_key(keys_.front());
    keys_.pop_front();
  }
  deliver_break(pc);
}

bool SdlHost::stop_signalled() const { return stop_signal_ != nullptr && *stop_signal_ != 0; }

void SdlHost::deliver_break(Pc& pc) {
  if (stop_signalled()) break_wanted_ = true;
  if (!break_wanted_) return;
  break_wanted_ = false;
  pc.request_break();
}

bool SdlHost::hand_key_down(std::uint64_t at_ns) {
  // Everything that happened up to the asked time must be in the timeline first. A
  // machine behind the host's clock asks about a time SDL's events were looked at
  // after, but a change of that time may have been delivered since (a busy X server
  // or machine delivers late): those are looked at again too.
  if (at_ns > last_pump_ns_) {
    pump_events();
  } else {
    pump_if_due(clock_.now_ns());
  }
  return hand_key_.down_at(at_ns);
}

void SdlHost::idle_until(std::uint64_t at_ns) {
  pacer_.halted();
  draw_if_due();
  // The events that come meanwhile are taken as they come; their timestamps do not
  // depend on when.
  wait_until(at_ns, WaitEnd::AtTime);
}

void SdlHost::caught_up(std::uint64_t at_ns) {
  if (speaker_ != nullptr) speaker_->caught_up(at_ns);
}

void SdlHost::speaker_changed(std::uint64_t at_ns, SpeakerState state) {
  if (speaker_ != nullptr) speaker_->speaker_changed(at_ns, state);
}

std::uint8_t SdlHost::microphone_sample(std::uint64_t at_ns) {
  return microphone_ != nullptr ? microphone_->sample_at(at_ns) : 128;
}

void SdlHost::reply_wanted(Pc& pc) {
  if (!typed_replies_.empty()) {
    for (const char character : typed_replies_.front())
      keys_.push_back(KeyStroke{static_cast<std::uint8_t>(character)});
    keys_.push_back(key_enter);
    typed_replies_.pop_front();
  }
  screen_ = &pc.screen();
  redraw_wanted_ = true;
  next_frame_ns_ = 0;
  draw_if_due();
}

void SdlHost::present(const Screen& screen) {
  screen_ = &screen;
  draw_if_due();
}

bool SdlHost::cursor_lit() const {
  return screen_ != nullptr && screen_->cursor_visible && (clock_.now_ns() / cursor_blink_ns) % 2 == 0;
}

void SdlHost::draw_if_due() {
  if (screen_ == nullptr) return;
  const std::uint64_t now = clock_.now_ns();
  if (now < next_frame_ns_) return;
  const bool lit = cursor_lit();
  if (!redraw_wanted_ && lit == cursor_was_lit_ && same_picture(*screen_, drawn_)) return;
  window_->show(*screen_, lit);
  drawn_ = *screen_;
  redraw_wanted_ = false;
  cursor_was_lit_ = lit;
  // The ticks that came due meanwhile run after it, each reading the key as it was at
  // its own time, so the frame moves no timestamp. A slow renderer gets at most a
  // quarter of the time.
  const std::uint64_t drawn_ns = clock_.now_ns();
  next_frame_ns_ = drawn_ns + std::max(frame_interval_ns, 3 * (drawn_ns - now));
}

void SdlHost::pump_if_due(std::uint64_t host_ns) {
  if (host_ns - last_pump_ns_ >= pump_interval_ns) pump_events();
}

void SdlHost::pump_events() {
  const std::uint64_t at_ns = clock_.now_ns();
  last_pump_ns_ = at_ns;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event, at_ns);
  if (pc_ != nullptr) deliver_break(*pc_);
  for (const UserNotice& notice : key_notices_.take()) {
    tell_user(notice.line);
    if (!notice.title_note.empty()) window_->set_title(title_ + " (" + notice.title_note + ")");
  }
  if (speaker_ != nullptr) {
    if (const std::optional<std::string> line = speaker_->take_report()) tell_user(*line);
  }
}

void SdlHost::handle(const SDL_Event& event, std::uint64_t received_ns) {
  if (event.type == SDL_SYSWMEVENT) {
    if (event.syswm.msg == nullptr) return;
    if (const std::optional<std::uint32_t> server_ms = x_probe_->answer(*event.syswm.msg)) {
      x_clock_.machine_ns(*server_ms, received_ns);
      return;
    }
    x_event_time_ = x11_input_time(*event.syswm.msg);
    return;
  }
  const std::uint64_t at_ns = happened_at(event, received_ns);
  for (const auto& source : event_key_sources_) source->handle(event, at_ns);
  switch (event.type) {
    case SDL_QUIT:
      break_wanted_ = true;
      window_closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) break_wanted_ = window_closed_ = true;
      redraw_wanted_ = true;
      break;
    case SDL_KEYDOWN:
      handle_key_down(event.key);
      break;
    case SDL_TEXTINPUT:
      handle_text(event.text.text);
      break;
    default:
      break;
  }
}

std::uint64_t SdlHost::happened_at(const SDL_Event& event, std::uint64_t received_ns) {
  const std::optional<std::uint32_t> x_time = std::exchange(x_event_time_, std::nullopt);
  const bool stamped_by_x = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONDOWN ||
                            event.type == SDL_MOUSEBUTTONUP;
  if (stamped_by_x && x_time) return x_clock_.machine_ns(*x_time, received_ns);
  // Else when SDL queued it: for an event queued by a thread of its own, before the
  // program thread looked (SDL's clock counts whole milliseconds).
  return sdl_clock_.machine_ns(event.common.timestamp, received_ns);
}

void SdlHost::handle_key_down(const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  const auto modifiers = static_cast<SDL_Keymod>(key.keysym.mod);
  if ((modifiers & KMOD_CTRL) != 0 && (key.keysym.sym == SDLK_c || scancode == SDL_SCANCODE_PAUSE)) {
    break_wanted_ = true;
    return;
  }
  last_scan_code_ = pc_scan_code(scancode);
  last_key_typed_ = false;
  // A hand key's text, if it has one, comes with its text input.
  last_key_is_hand_key_ = keyboard_is_hand_key_ && is_hand_key(scancode);
  if (last_key_is_hand_key_) return;
  if (scancode == SDL_SCANCODE_F11) {
    if (key.repeat == 0) window_->next_size();
    redraw_wanted_ = true;
    return;
  }
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  if (enter && (modifiers & KMOD_ALT) != 0) {
    if (key.repeat == 0) window_->toggle_fullscreen();
    redraw_wanted_ = true;
    return;
  }
  if (const auto stroke = keystroke_for_key(scancode, modifiers)) {
    keys_.push_back(*stroke);
  } else if (keyboard_is_hand_key_ && (modifiers & KMOD_CTRL) != 0) {
    // A Ctrl key held as the hand key would make this a control character, which SDL
    // gives no text for: the key types what it would type without Ctrl.
    if (const auto character = plain_character(key.keysym)) {
      keys_.push_back(KeyStroke{*character, last_scan_code_});
      last_key_typed_ = true;
    }
  }
}

void SdlHost::handle_text(const char* text) {
  // A hand key types only while a reply is typed, so keying never fills the keyboard buffer.
  const bool typing_reply = screen_ != nullptr && screen_->cursor_visible;
  const bool hand_key = std::exchange(last_key_is_hand_key_, false);
  if (std::exchange(last_key_typed_, false) || (hand_key && !typing_reply)) return;
  std::uint8_t scan_code = last_scan_code_;
  for (char32_t code_point : decode_utf8(text)) {
    const auto character = cp437_from_unicode(code_point);
    if (!character) continue;
    keys_.push_back(KeyStroke{*character, scan_code});
    scan_code = 0;  // the rest of a composed text has no key of its own
  }
}

}  // namespace pc
