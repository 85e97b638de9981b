/*
 * Moves machine time forward and turns it into timer ticks, port traffic and speaker reports. Port
 * accesses, clock reads and key polls pay their cost through charge, which advances the host and
 * then runs the ticks that have come due. Device callbacks lead back into the Pc object, so a port
 * write can restart the tick clock or report a new speaker state. While the tick handler runs,
 * devices see its tick's time, and nested operations spend host time without starting further
 * ticks.
 */
#include "pc/pc.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "pc/game_port.h"
#include "pc/interval_timer.h"
#include "pc/io_bus.h"
#include "pc/ports.h"
#include "pc/sound_card.h"
#include "pc/speaker_gate.h"
#include "pc/tick_clock.h"

namespace pc {

struct Pc::Devices {
  // Runs before pc.devices_ is set, so start-up values come straight from pc.host_ and pc.config_;
  // pc.now_ns() goes through that pointer and has to wait inside the lambdas.
  explicit Devices(Pc& pc)
      : timer([&pc] { return pc.now_ns(); }, [&pc](int channel) { pc.timer_reloaded(channel); }),
        speaker_gate([&pc] { pc.speaker_may_have_changed(); }),
        game_port([&pc] { return pc.host_.hand_key_down(pc.now_ns()); }),
        sound_card(
            pc.config_.sound_card_base, [&pc] { return pc.now_ns(); },
            [&pc](std::uint64_t at_ns) { return pc.host_.microphone_sample(at_ns); }),
        tick_clock(ticks_for_seconds_since_midnight(pc.config_.start_seconds_since_midnight), pc.host_.now_ns()) {
    bus.claim(port::pit_channel_0, port::pit_mode, timer);
    bus.claim(port::speaker_gate, port::speaker_gate, speaker_gate);
    bus.claim(port::game_port, port::game_port, game_port);
    if (pc.host_.has_sound_card()) {
      const std::uint16_t base = pc.config_.sound_card_base;
      if (!is_sound_card_base(base))
        throw std::invalid_argument("no sound card can sit at port " + std::to_string(base));
      bus.claim(base, static_cast<std::uint16_t>(base + sound_card_port::count - 1), sound_card);
    }
  }

  IoBus bus;
  IntervalTimer timer;
  SpeakerGate speaker_gate;
  GamePort game_port;
  SoundCard sound_card;
  TickClock tick_clock;
  SpeakerState reported_speaker;

  std::function<void()> tick_handler;
  // A handler set from inside the running one takes over when that one returns.
  std::optional<std::function<void()>> handler_set_while_running;
  bool in_tick_handler = false;
  std::uint64_t tick_time_ns = 0;
  // A tick whose handler would start before the previous one has finished is counted
  // but its handler is skipped, as the interrupt controller would drop it.
  std::uint64_t handler_busy_until_ns = 0;
  // The count the last machine operation read, when that operation was a clock read.
  std::optional<std::uint32_t> count_read_last;
};

Pc::Pc(Host& host, PcConfig config)
    : host_(host), config_(std::move(config)), devices_(std::make_unique<Devices>(*this)) {}

Pc::~Pc() = default;

std::uint8_t Pc::port_in(std::uint16_t port) {
  charge(Operation::PortAccess);
  return devices_->bus.read(port);
}

void Pc::port_out(std::uint16_t port, std::uint8_t value) {
  charge(Operation::PortAccess);
  devices_->bus.write(port, value);
}

void Pc::charge(Operation operation, std::uint64_t count) {
  if (operation != Operation::ClockRead) devices_->count_read_last.reset();
  host_.charge(operation, count);
  run_due_ticks();
}

std::uint64_t Pc::now_ns() const { return devices_->in_tick_handler ? devices_->tick_time_ns : host_.now_ns(); }

void Pc::run_due_ticks() {
  Devices& d = *devices_;
  if (d.in_tick_handler) return;
  // Taken once, before the loop: ticks that fall due while a handler spends time wait for the next
  // call, so a slow handler cannot keep this loop going forever.
  const std::uint64_t now = host_.now_ns();
  while (d.tick_clock.next_tick_ns() <= now) {
    const std::uint64_t tick_ns = d.tick_clock.advance();
    // The tick has already been counted by advance(). After a handler for time 100 that took 30, a
    // tick at 120 gets no call and one at 130 does.
    if (!d.tick_handler || tick_ns < d.handler_busy_until_ns) continue;
    run_tick_handler(tick_ns);
  }
  host_.caught_up(now);
}

void Pc::run_tick_handler(std::uint64_t tick_ns) {
  Devices& d = *devices_;
  // The clean-up sits in a destructor so that a throwing handler also clears the flag; otherwise
  // no tick would run again. A replacement is moved in here because assigning tick_handler during
  // its own call would destroy the function being executed.
  struct Running {
    Devices& d;
    std::uint64_t host_start_ns;
    Host& host;
    ~Running() {
      d.in_tick_handler = false;
      d.handler_busy_until_ns = d.tick_time_ns + (host.now_ns() - host_start_ns);
      if (d.handler_set_while_running) {
        d.tick_handler = std::move(*d.handler_set_while_running);
        d.handler_set_while_running.reset();
      }
    }
  } running{d, host_.now_ns(), host_};
  d.in_tick_handler = true;
  d.tick_time_ns = tick_ns;
  d.tick_handler();
}

std::uint64_t Pc::next_tick_ns() const { return devices_->tick_clock.next_tick_ns(); }

void Pc::halt() {
  Devices& d = *devices_;
  // Inside the handler no further tick can run, so halting there returns at once.
  if (d.in_tick_handler) return;
  d.count_read_last.reset();
  host_.idle_until(d.tick_clock.next_tick_ns());
  run_due_ticks();
}

std::uint32_t Pc::tick_count() {
  charge(Operation::ClockRead);
  Devices& d = *devices_;
  // A busy wait reads the same count until the next tick; reading it a second time in
  // a row lets the host go straight to that tick.
  if (d.count_read_last == d.tick_clock.count() && !d.in_tick_handler) {
    host_.clock_unchanged_until(d.tick_clock.next_tick_ns());
    run_due_ticks();
  }
  d.count_read_last = d.tick_clock.count();
  return d.count_read_last.value();
}

void Pc::set_tick_count(std::uint32_t ticks) {
  devices_->count_read_last.reset();
  devices_->tick_clock.set_count(ticks);
}

void Pc::set_timer_tick_handler(std::function<void()> handler) {
  Devices& d = *devices_;
  if (d.in_tick_handler) {
    d.handler_set_while_running = std::move(handler);
  } else {
    d.tick_handler = std::move(handler);
  }
}

void Pc::push_key(KeyStroke key) { keys_.push_back(key); }

std::optional<KeyStroke> Pc::pop_key() {
  charge(Operation::KeyPoll);
  host_.poll_input(*this);
  if (keys_.empty()) return std::nullopt;
  const KeyStroke key = keys_.front();
  keys_.pop_front();
  return key;
}

void Pc::clear_keys() { keys_.clear(); }

void Pc::request_break() { break_requested_ = true; }

void Pc::present() { host_.present(screen_); }

SpeakerState Pc::speaker() const { return {devices_->speaker_gate.sounding(), devices_->timer.divisor(2)}; }

void Pc::timer_reloaded(int channel) {
  // Inside the tick handler now_ns() is the tick's time, so a divisor set there counts from the
  // tick, not from however late the handler ran.
  if (channel == 0) devices_->tick_clock.restart(now_ns(), devices_->timer.divisor(0));
  if (channel == 2) speaker_may_have_changed();
}

void Pc::speaker_may_have_changed() {
  const SpeakerState state = speaker();
  SpeakerState& reported = devices_->reported_speaker;
  // Gate changes and channel 2 reloads both end up here. Loading the same divisor again is not
  // reported, whereas a new divisor is, even while the speaker is silent.
  if (state.sounding == reported.sounding && state.divisor == reported.divisor) return;
  reported = state;
  host_.speaker_changed(now_ns(), state);
}

}  // namespace pc
