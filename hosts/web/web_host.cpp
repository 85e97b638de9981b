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
// A program that only reads the clock or polls the keyboard this many times in a row
// is waiting: for the next tick or a key, since nothing else changes what it sees.
constexpr int idle_operations_before_rest = 16;
constexpr std::uint64_t frame_interval_ns = 1'000'000'000 / 60;
constexpr std::uint64_t cursor_blink_ns = 266'000'000;  // each half of the blink
// How far operations may fall behind their schedule and still catch it up.
constexpr std::uint64_t schedule_slack_ns = 20'000;
// How far the machine may fall behind: further, and its sound would be out of place.
constexpr std::uint64_t longest_lag_ns = 50'000'000;

std::uint32_t rgba_of(std::uint32_t rgb) {
  // The canvas's byte order is R, G, B, A: little-endian 0xAABBGGRR.
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

WebHost::WebHost() : start_ms_(browser::now_ms()), has_microphone_(browser::has_microphone()) {}

std::uint64_t WebHost::clock_ns_at(double browser_ms) const {
  const double elapsed_ms = browser_ms - start_ms_;
  return elapsed_ms > 0 ? static_cast<std::uint64_t>(elapsed_ms * 1e6) : 0;
}

std::uint64_t WebHost::clock_ns() const { return clock_ns_at(browser::now_ms()); }

std::uint64_t WebHost::now_ns() {
  const std::uint64_t behind_ns = input_delay_ns + lag_ns_;
  const std::uint64_t clock = clock_ns();
  return clock > behind_ns ? clock - behind_ns : 0;
}

double WebHost::browser_ms(std::uint64_t machine_ns) const {
  return start_ms_ + static_cast<double>(machine_ns + input_delay_ns + lag_ns_) / 1e6;
}

void WebHost::charge(Operation operation) {
  yield_if_due();
  // As on the window's machine: operations follow one another on the schedule of their
  // costs, never ahead of it; after the page held the program up, a timer tick that
  // came due meanwhile is met at its own time, the machine falling behind to it, so the
  // ticks come one by one with the program's own steps between them. The machine
  // catches up when it next waits.
  const std::uint64_t now = now_ns();
  if (now > busy_until_ns_ + schedule_slack_ns) {
    const std::uint64_t tick_ns = pc_ != nullptr ? pc_->next_tick_ns() : now;
    const std::uint64_t back_ns =
        operating_ && tick_ns + schedule_slack_ns < now ? std::min(now - tick_ns, longest_lag_ns - lag_ns_) : 0;
    lag_ns_ += back_ns;
    busy_until_ns_ = now - back_ns;
  }
  operating_ = true;
  busy_until_ns_ += costs_.of(operation);
  while (now_ns() < busy_until_ns_) {
  }
  if (operation != Operation::ClockRead && operation != Operation::KeyPoll) {
    idle_operations_ = 0;
    return;
  }
  if (++idle_operations_ < idle_operations_before_rest) return;
  idle_operations_ = 0;
  draw_if_due();
  std::uint64_t wake_ns = pc_ != nullptr ? pc_->next_tick_ns() : now_ns() + yield_interval_ns;
  if (typing_reply()) {
    const std::uint64_t next_blink_ns = (clock_ns() / cursor_blink_ns + 1) * cursor_blink_ns;
    wake_ns = std::min(wake_ns, next_blink_ns > input_delay_ns ? next_blink_ns - input_delay_ns : 0);
  }
  wait_until(wake_ns, WaitEnd::AtKeyOrBreak);
}

void WebHost::yield_if_due() {
  if (clock_ns() - last_yield_ns_ < yield_interval_ns) return;
  browser::yield();
  last_yield_ns_ = clock_ns();
}

void WebHost::wait_until(std::uint64_t at_ns, WaitEnd end) {
  // Time passes unseen while the machine waits: a machine behind catches up here, and a
  // wait that ends late ends at its own time, like the tick it waits for.
  if (at_ns <= busy_until_ns_) return;
  lag_ns_ = 0;
  const bool wake_on_input = end == WaitEnd::AtKeyOrBreak;
  const auto woken = [&] {
    return wake_on_input && ((!keys_.empty() && keys_.front().at_ns <= now_ns()) || break_wanted_ ||
                             (pc_ != nullptr && pc_->break_requested()));
  };
  for (std::uint64_t now = now_ns(); now < at_ns && !woken(); now = now_ns()) {
    const std::uint64_t until_ns = wake_on_input && !keys_.empty() ? std::min(at_ns, keys_.front().at_ns) : at_ns;
    browser::sleep_until(browser_ms(until_ns), wake_on_input);
    take_input();
    draw_if_due();
  }
  last_yield_ns_ = clock_ns();
  const std::uint64_t now = now_ns();
  if (now > at_ns) lag_ns_ = std::min(longest_lag_ns, now - at_ns);
  busy_until_ns_ = std::max(busy_until_ns_, now_ns());
}

void WebHost::idle_until(std::uint64_t at_ns) {
  idle_operations_ = 0;
  draw_if_due();
  wait_until(at_ns, WaitEnd::AtTime);
}

void WebHost::take_input() {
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
  for (; !keys_.empty() && keys_.front().at_ns <= now_ns(); keys_.pop_front()) pc.push_key(keys_.front().stroke);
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

void WebHost::tell_user(std::string_view line) { browser::tell_user(line); }

void WebHost::show_now(const Screen& screen) {
  screen_ = &screen;
  next_frame_ns_ = 0;
  draw_if_due();
}

void WebHost::draw_if_due() {
  if (screen_ == nullptr) return;
  const std::uint64_t now = clock_ns();
  if (now < next_frame_ns_) return;
  const bool lit = screen_->cursor_visible && (now / cursor_blink_ns) % 2 == 0;
  if (drawn_once_ && lit == drawn_lit_ && same_picture(*screen_, drawn_)) return;
  drawn_ = *screen_;
  drawn_lit_ = lit;
  drawn_once_ = true;
  Screen shown = drawn_;
  shown.cursor_visible = lit;
  const Picture picture = render_picture(shown);
  rgba_.resize(picture.pixels.size());
  std::transform(picture.pixels.begin(), picture.pixels.end(), rgba_.begin(),
                 [](std::uint8_t colour) { return rgba_of(palette_rgb[colour]); });
  browser::show(rgba_, picture.width, picture.height);
  next_frame_ns_ = now + frame_interval_ns;
}

}  // namespace pc
