#include "hosts/web/web_host.h"

#include <algorithm>

#include "hosts/web/browser.h"
#include "pc/pc.h"

namespace pc {
namespace {

// Inputs reach the page's queue only when the program gives the browser its turn, so the
// machine runs this far behind the browser's clock: every change stamped before a tick
// is in by the time the tick asks for the key (a turn comes at least every
// yield_interval_ns, and a sleeping page wakes late by a few milliseconds).
constexpr std::uint64_t input_delay_ns = 16'000'000;
constexpr std::uint64_t yield_interval_ns = 5'000'000;
// The browser's clock is read again after this many operations (a few microseconds of
// them), or at once after one that ends further ahead of it than this.
constexpr int operations_per_clock_check = 32;
constexpr std::uint64_t clock_check_ahead_ns = 50'000;
constexpr std::uint64_t frame_interval_ns = 1'000'000'000 / 60;
constexpr std::uint64_t cursor_blink_ns = 266'000'000;  // each half of the blink

std::uint32_t rgba_of(std::uint32_t rgb) {
  // The canvas's byte order is R, G, B, A: little-endian 0xAABBGGRR.
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

WebHost::WebHost() : start_ms_(browser::now_ms()), has_microphone_(browser::has_microphone()) {
  const std::optional<double> tone_hz = browser::audio_key_tone_hz();
  if (tone_hz && has_microphone_) {
    audio_key_.emplace(browser::microphone_rate_hz(), *tone_hz > 0 ? tone_hz : std::nullopt);
  }
}

std::uint64_t WebHost::clock_ns_at(double browser_ms) const {
  const double elapsed_ms = browser_ms - start_ms_;
  return elapsed_ms > 0 ? static_cast<std::uint64_t>(elapsed_ms * 1e6) : 0;
}

std::uint64_t WebHost::clock_ns() const { return clock_ns_at(browser::now_ms()); }

std::uint64_t WebHost::delayed_clock_ns() const {
  const std::uint64_t clock = clock_ns();
  return clock > input_delay_ns ? clock - input_delay_ns : 0;
}

double WebHost::browser_ms(std::uint64_t machine_ns) const {
  return start_ms_ + static_cast<double>(machine_ns + input_delay_ns) / 1e6;
}

void WebHost::charge(Operation operation, std::uint64_t count) {
  const Pacer::Pace pace = pacer_.charge(operation, count, clock_read_ns_);
  if (pace.until_host_ns > clock_read_ns_ + clock_check_ahead_ns ||
      ++operations_unchecked_ >= operations_per_clock_check) {
    keep_to_clock(pace.until_host_ns);
  }
  if (!pace.rest) return;
  draw_if_due();
  const std::uint64_t now = now_ns();
  std::uint64_t wake_ns = pc_ != nullptr ? pc_->next_tick_ns() : now + yield_interval_ns;
  if (typing_reply()) wake_ns = std::min(wake_ns, (now / cursor_blink_ns + 1) * cursor_blink_ns);
  wait_until(wake_ns, WaitEnd::AtKeyOrBreak);
}

void WebHost::keep_to_clock(std::uint64_t until_ns) {
  operations_unchecked_ = 0;
  clock_read_ns_ = delayed_clock_ns();
  // A long busy delay sleeps, giving the browser its turn; a short one is spun out.
  if (until_ns > clock_read_ns_ + yield_interval_ns) {
    browser::sleep_until(browser_ms(until_ns), false);
    last_yield_ns_ = clock_ns();
  }
  while (clock_read_ns_ < until_ns) clock_read_ns_ = delayed_clock_ns();
  if (clock_ns() - last_yield_ns_ >= yield_interval_ns) {
    browser::yield();
    last_yield_ns_ = clock_ns();
    clock_read_ns_ = delayed_clock_ns();
  }
}

void WebHost::wait_until(std::uint64_t at_ns, WaitEnd end) {
  if (!pacer_.wait_begins(at_ns)) return;
  const bool wake_on_input = end == WaitEnd::AtKeyOrBreak;
  const auto woken = [&](std::uint64_t now) {
    return wake_on_input && ((!keys_.empty() && keys_.front().at_ns <= now) || break_wanted_ ||
                             (pc_ != nullptr && pc_->break_requested()));
  };
  std::uint64_t clock = delayed_clock_ns();
  while (clock < at_ns && !woken(clock)) {
    const std::uint64_t until_ns = wake_on_input && !keys_.empty() ? std::min(at_ns, keys_.front().at_ns) : at_ns;
    browser::sleep_until(browser_ms(until_ns), wake_on_input);
    take_input();
    draw_if_due();
    clock = delayed_clock_ns();
  }
  last_yield_ns_ = clock_ns();
  operations_unchecked_ = 0;
  clock_read_ns_ = clock;
  pacer_.waited(at_ns, clock);
}

void WebHost::idle_until(std::uint64_t at_ns) {
  pacer_.halted();
  draw_if_due();
  wait_until(at_ns, WaitEnd::AtTime);
}

void WebHost::take_input() {
  if (audio_key_) audio_key_->listen();
  while (const auto change = browser::take_hand_key_change()) hand_key_.add(clock_ns_at(change->at_ms), change->down);
  // A hand key types only while a reply is typed, so keying never fills the keyboard buffer.
  while (const auto key = browser::take_typed_key()) {
    if (!key->hand_key || typing_reply()) keys_.push_back({key->stroke, clock_ns_at(key->at_ms)});
  }
  if (browser::take_break()) break_wanted_ = true;
}

void WebHost::poll_input(Pc& pc) {
  take_input();
  // A key reaches the program at its own time, in its order with the hand key's changes:
  // Esc pressed just after the last mark ends the recording after that mark.
  const std::uint64_t now = now_ns();
  for (; !keys_.empty() && keys_.front().at_ns <= now; keys_.pop_front()) pc.push_key(keys_.front().stroke);
  if (break_wanted_) {
    break_wanted_ = false;
    pc.request_break();
  }
}

bool WebHost::hand_key_down(std::uint64_t at_ns) {
  take_input();
  return hand_key_.down_at(at_ns);
}

void WebHost::speaker_changed(std::uint64_t at_ns, SpeakerState state) {
  browser::speaker(start_ms_ + static_cast<double>(at_ns + input_delay_ns) / 1e6, state);
}

std::uint8_t WebHost::microphone_sample(std::uint64_t at_ns) {
  return browser::microphone_sample(start_ms_ + static_cast<double>(at_ns) / 1e6);
}

void WebHost::reply_wanted(Pc& pc) {
  screen_ = &pc.screen();
  next_frame_ns_ = 0;
  draw_if_due();
  browser::reply_wanted();
}

void WebHost::present(const Screen& screen) {
  screen_ = &screen;
  draw_if_due();
}

void WebHost::tell_user(std::string_view line) {
  told_user_.emplace_back(line);
  browser::tell_user(line);
}

void WebHost::show_now(const Screen& screen) {
  screen_ = &screen;
  next_frame_ns_ = 0;
  draw_if_due();
}

void WebHost::draw_if_due() {
  if (screen_ == nullptr) return;
  const std::uint64_t now = now_ns();
  if (now < next_frame_ns_) return;
  const bool lit = screen_->cursor_visible && (now / cursor_blink_ns) % 2 == 0;
  const bool changed = !drawn_once_ || !same_picture(*screen_, drawn_);
  if (!changed && lit == drawn_lit_) return;
  // The two halves of the cursor's blink are drawn once each for a screen that stays.
  if (changed) {
    drawn_ = *screen_;
    for (Frame& frame : frames_) frame.valid = false;
  }
  Frame& frame = frames_[lit ? 1 : 0];
  if (!frame.valid) {
    Screen shown = drawn_;
    shown.cursor_visible = lit;
    const Picture picture = render_picture(shown);
    frame.rgba.resize(picture.pixels.size());
    std::transform(picture.pixels.begin(), picture.pixels.end(), frame.rgba.begin(),
                   [](std::uint8_t colour) { return rgba_of(palette_rgb[colour]); });
    frame.width = picture.width;
    frame.height = picture.height;
    frame.valid = true;
  }
  browser::show(frame.rgba, frame.width, frame.height);
  drawn_lit_ = lit;
  drawn_once_ = true;
  next_frame_ns_ = now + frame_interval_ns;
}

}  // namespace pc
