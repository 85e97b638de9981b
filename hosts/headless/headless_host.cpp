#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "hosts/headless/png_writer.h"
#include "hosts/headless/screen_text.h"
#include "pc/pc.h"

namespace pc {
namespace {

constexpr std::uint64_t never = std::numeric_limits<std::uint64_t>::max();
// About 31 years of virtual time: a longer limit is no limit, and stays within 64-bit nanoseconds.
constexpr double longest_limit_seconds = 1e9;

}  // namespace

HeadlessHost::HeadlessHost(HeadlessScript script, OperationCosts costs)
    : script_(std::move(script)), costs_(costs), microphone_(std::move(script_.microphone)) {
  limit_ns_ = script_.max_seconds > 0
                  ? static_cast<std::uint64_t>(std::llround(std::min(script_.max_seconds, longest_limit_seconds) * 1e9))
                  : 0;
  sort_by_time(script_.events);
  for (const ScriptEvent& event : script_.events) {
    if (event.kind == ScriptEvent::Kind::HandKeyDown)
      scripted_key_changes_.push_back({.at_ns = event.at_ns, .state = KeyState::Down});
    if (event.kind == ScriptEvent::Kind::HandKeyUp)
      scripted_key_changes_.push_back({.at_ns = event.at_ns, .state = KeyState::Up});
  }
  if (script_.audio_key) {
    AudioHandKey heard = audio_hand_key(microphone_.source(), scripted_key_changes_, *script_.audio_key);
    hand_key_changes_ = std::move(heard.changes);
    audio_key_report_ = std::move(heard.report);
  } else if (!script_.live_key) {
    hand_key_changes_ = scripted_key_changes_;
  }
  update_next_due();
  // Last, so that the machine's time starts once the host is ready.
  if (script_.live_key) {
    live_key_ = script_.live_key(costs_);
    now_ns_ = live_key_->machine_ns();
  }
}

void HeadlessHost::charge(Operation operation, std::uint64_t count) {
  if (live_key_ != nullptr) {
    // A program that is only waiting rests until its next tick or the next scripted event.
    if (live_key_->charge(operation, count))
      live_key_->wait_until(std::min(next_due_ns_, pc_ != nullptr ? pc_->next_tick_ns() : now_ns_));
    now_ns_ = live_key_->machine_ns();
  } else {
    now_ns_ += costs_.of(operation) * count;
  }
  if (now_ns_ >= next_due_ns_ && pc_ != nullptr) poll_input(*pc_);
  if (script_.stop_signal != nullptr && *script_.stop_signal != 0 && pc_ != nullptr) stop(*pc_, StopCause::Signal);
  // Halt once, and never while unwinding: destructors that put devices back charge too.
  if (stop_cause_ != StopCause::None && !halted_ && now_ns_ - stopped_at_ns_ > halt_grace_ns &&
      std::uncaught_exceptions() == 0) {
    halted_ = true;
    throw HeadlessHalt{};
  }
}

void HeadlessHost::idle_until(std::uint64_t at_ns) {
  // Scripted events between now and then are taken at the wake-up, as an idle
  // processor would see them at its next interrupt.
  if (live_key_ != nullptr) {
    live_key_->idle_until(at_ns);
  } else if (at_ns > now_ns_) {
    now_ns_ = at_ns;
  }
  charge(Operation::DelayStep, 1);
}

void HeadlessHost::clock_unchanged_until(std::uint64_t at_ns) {
  // In real time the time passes on its own, and the pacer lets such a program rest.
  if (live_key_ != nullptr) return;
  // No further than the next scripted event or the time limit, so that they come
  // when they are due.
  const std::uint64_t until = std::min(at_ns, next_due_ns_);
  if (until > now_ns_) now_ns_ = until;
  charge(Operation::ClockRead, 1);
}

void HeadlessHost::poll_input(Pc& pc) {
  take_live_notices();
  for (; next_event_ < script_.events.size() && script_.events[next_event_].at_ns <= now_ns_; ++next_event_) {
    const ScriptEvent& event = script_.events[next_event_];
    if (event.kind == ScriptEvent::Kind::Press) pc.push_key(event.key);
    if (event.kind == ScriptEvent::Kind::Break) stop(pc, StopCause::BreakEvent);
    if (event.kind == ScriptEvent::Kind::Capture && script_.capture_screens) capture(pc.screen());
  }
  if (now_ns_ >= limit_ns_) stop(pc, StopCause::TimeLimit);
  update_next_due();
}

void HeadlessHost::update_next_due() {
  next_due_ns_ = stop_cause_ == StopCause::None ? limit_ns_ : never;
  if (next_event_ < script_.events.size()) next_due_ns_ = std::min(next_due_ns_, script_.events[next_event_].at_ns);
}

void HeadlessHost::stop(Pc& pc, StopCause cause) {
  pc.request_break();
  if (stop_cause_ != StopCause::None) return;
  stop_cause_ = cause;
  stopped_at_ns_ = now_ns_;
}

bool HeadlessHost::hand_key_down(std::uint64_t at_ns) {
  return key_down_at(hand_key_changes_, at_ns) || (live_key_ != nullptr && live_key_->down_at(at_ns));
}

void HeadlessHost::take_live_notices() {
  if (live_key_ == nullptr) return;
  for (std::string& line : live_key_->take_notices()) told_user_.push_back(std::move(line));
}

void HeadlessHost::close_live_key() {
  if (live_key_ == nullptr) return;
  live_key_->close();
  take_live_notices();
  live_key_.reset();
}

void HeadlessHost::speaker_changed(std::uint64_t at_ns, SpeakerState state) { speaker_log_.push_back({at_ns, state}); }

std::uint8_t HeadlessHost::microphone_sample(std::uint64_t at_ns) {
  return microphone_.sample_at(at_ns, key_down_at(scripted_key_changes_, at_ns));
}

bool HeadlessHost::has_sound_card() const { return microphone_.source().kind != MicrophoneSource::Kind::NoCard; }

void HeadlessHost::reply_wanted(Pc& pc) {
  if (script_.capture_screens) capture(pc.screen());
  if (next_reply_ >= script_.replies.size()) {
    stop(pc, StopCause::RepliesExhausted);
    return;
  }
  for (char c : script_.replies[next_reply_]) pc.push_key(key_for_character(static_cast<std::uint8_t>(c)));
  pc.push_key(key_enter);
  ++next_reply_;
}

void HeadlessHost::text_output(std::string_view text) { transcript_ += text; }

void HeadlessHost::present(const Screen&) {}

void HeadlessHost::capture(const Screen& screen) {
  captures_.push_back({encode_png(render_picture(screen)), screen_text(screen)});
}

}  // namespace pc
