#include "pc/pc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pc/pit_clock.h"
#include "pc/ports.h"
#include "tests/support/script_host.h"

namespace pc {
namespace {

using test_support::ScriptHost;

constexpr std::uint64_t ms = 1'000'000;

// Writes a channel 0 count the way the recorders do: mode byte 0x36, low byte, high byte.
void program_channel_0(Pc& pc, std::uint32_t divisor) {
  pc.port_out(port::pit_mode, 0x36);
  pc.port_out(port::pit_channel_0, static_cast<std::uint8_t>(divisor & 0xFF));
  pc.port_out(port::pit_channel_0, static_cast<std::uint8_t>((divisor >> 8) & 0xFF));
}

// Lets machine time run on by `ns` in steps of the host's operation cost.
void run_for(Pc& pc, ScriptHost& host, std::uint64_t ns) {
  const std::uint64_t end = host.time_ns + ns;
  while (host.time_ns < end) pc.charge(Operation::DelayStep);
}

TEST(PcBus, UnclaimedPortsReadOpenBusAndDevicesAnswer) {
  ScriptHost host;
  Pc pc(host, {});
  for (std::uint16_t port : std::vector<std::uint16_t>{0x00, 0x60, 0x200, 0x220, 0x22E, 0x3F8, 0xFFFF})
    EXPECT_EQ(pc.port_in(port), 0xFF) << port;
  pc.port_out(0x220, 0x12);  // ignored

  // Port 0x61 reads back every bit as written.
  for (std::uint8_t value : std::vector<std::uint8_t>{0x00, 0x03, 0xFC, 0x4D}) {
    pc.port_out(port::speaker_gate, value);
    EXPECT_EQ(pc.port_in(port::speaker_gate), value);
  }
  // Port 0x201: only bit 4 follows the hand key, and it reads 0 while the key is closed.
  EXPECT_EQ(pc.port_in(port::game_port), 0xFF);
  host.key_closed = {{0, 10 * ms}};
  EXPECT_EQ(pc.port_in(port::game_port), 0xEF);
  host.time_ns = 10 * ms;
  EXPECT_EQ(pc.port_in(port::game_port), 0xFF);
}

TEST(PcClock, StartsAtConfiguredTimeOfDay) {
  ScriptHost host;
  struct Case {
    double seconds;
    std::uint32_t ticks;
  };
  for (Case c : std::vector<Case>{{0, 0}, {12 * 3600.0, 786520}, {1, 18}, {86399.99, 0}}) {
    Pc pc(host, {.start_seconds_since_midnight = c.seconds});
    EXPECT_EQ(pc.tick_count(), c.ticks) << c.seconds;
  }
}

TEST(PcClock, Channel0DivisorSetsTickRate) {
  struct Case {
    std::uint32_t divisor_written;  // 0 stands for 65536
    std::uint64_t ticks_in_10_s;
  };
  // 10 s of 1193180 cycles per second, divided by the divisor.
  for (Case c : std::vector<Case>{{0, 182}, {65535, 182}, {2386, 5000}, {1193, 10001}}) {
    ScriptHost host;
    host.cost_ns = 20'000;
    Pc pc(host, {.start_seconds_since_midnight = 0});
    program_channel_0(pc, c.divisor_written);
    const std::uint32_t start = pc.tick_count();
    run_for(pc, host, 10'000 * ms);
    EXPECT_EQ(pc.tick_count() - start, c.ticks_in_10_s) << c.divisor_written;
  }
}

TEST(PcClock, CountTakesEffectOnlyWhenComplete) {
  ScriptHost host;
  Pc pc(host, {.start_seconds_since_midnight = 0});
  pc.port_out(port::pit_mode, 0x36);
  pc.port_out(port::pit_channel_0, 0x52);  // low byte alone: the old rate runs on
  run_for(pc, host, 1000 * ms);
  EXPECT_EQ(pc.tick_count(), 18u);
  pc.port_out(port::pit_channel_0, 0x09);
  const std::uint32_t start = pc.tick_count();
  run_for(pc, host, 1000 * ms);
  EXPECT_EQ(pc.tick_count() - start, 500u);

  // Access mode 1 (low byte only) loads at once.
  pc.port_out(port::pit_mode, 0x16);
  pc.port_out(port::pit_channel_0, 100);
  const std::uint32_t fast_start = pc.tick_count();
  run_for(pc, host, 10 * ms);
  EXPECT_EQ(pc.tick_count() - fast_start, 119u);
}

TEST(PcClock, WrapsAtMidnightAndSetCountKeepsRunning) {
  ScriptHost host;
  Pc pc(host, {.start_seconds_since_midnight = 0});
  pc.set_tick_count(ticks_per_day - 2);
  run_for(pc, host, 200 * ms);  // 3 ticks at 18.2 Hz
  EXPECT_EQ(pc.tick_count(), 1u);
  pc.set_tick_count(ticks_per_day + 5);
  EXPECT_EQ(pc.tick_count(), 5u);
}

TEST(PcTickHandler, RunsOncePerTickAtItsTimeAndSeesTheKeyThen) {
  ScriptHost host;
  host.cost_ns = 300'000;  // coarse steps: several ticks may fall due in one charge
  Pc pc(host, {.start_seconds_since_midnight = 0});
  program_channel_0(pc, 2386);
  const std::uint64_t loaded_at = host.time_ns;
  host.key_closed = {{loaded_at + 5 * ms, loaded_at + 9 * ms}};

  std::vector<std::uint64_t> handler_times;
  std::vector<bool> key_closed;
  int depth = 0;
  int deepest = 0;
  pc.set_timer_tick_handler([&] {
    ++depth;
    deepest = std::max(deepest, depth);
    handler_times.push_back(pc.now_ns());
    key_closed.push_back((pc.port_in(port::game_port) & game_port_button_1) == 0);
    run_for(pc, host, 3 * ms);  // a long handler: more ticks fall due, but nothing recurses
    --depth;
  });
  run_for(pc, host, 20 * ms);
  pc.set_timer_tick_handler({});

  EXPECT_EQ(deepest, 1);
  // Ticks are 2386 cycles apart; the tick that falls due while a 3 ms handler runs is
  // counted without a call, so the handler sees every second tick.
  ASSERT_EQ(handler_times.size(), 5u);
  for (std::size_t i = 0; i < handler_times.size(); ++i) {
    const std::uint64_t tick = loaded_at + pit_cycles_to_ns((2 * i + 1) * 2386);
    EXPECT_EQ(handler_times[i], tick) << i;
    EXPECT_EQ(key_closed[i], tick >= loaded_at + 5 * ms && tick < loaded_at + 9 * ms) << i;
  }
}

TEST(PcTickHandler, EveryTickCallsAShortHandler) {
  ScriptHost host;
  Pc pc(host, {.start_seconds_since_midnight = 0});
  program_channel_0(pc, 2386);
  int calls = 0;
  pc.set_timer_tick_handler([&] {
    ++calls;
    pc.port_in(port::game_port);
    if (calls == 50) pc.set_timer_tick_handler({});  // removing itself from inside is safe
  });
  const std::uint32_t start = pc.tick_count();
  run_for(pc, host, 1000 * ms);
  EXPECT_EQ(calls, 50);
  EXPECT_EQ(pc.tick_count() - start, 500u);
}

TEST(PcSpeaker, ReportsEveryChangeOnce) {
  ScriptHost host;
  Pc pc(host, {});
  pc.port_out(port::pit_mode, 0xB6);  // channel 2, low then high, mode 3
  pc.port_out(port::pit_channel_2, 0xD4);
  pc.port_out(port::pit_channel_2, 0x05);  // divisor 1492
  const std::uint64_t on_at = host.time_ns + host.cost_ns;
  pc.port_out(port::speaker_gate, 0x03);
  pc.port_out(port::speaker_gate, 0x03);  // no change, no report
  pc.port_out(port::speaker_gate, 0x01);  // the speaker is disconnected
  pc.port_out(port::speaker_gate, 0x02);  // gate closed
  pc.port_out(port::speaker_gate, 0x03);

  ASSERT_EQ(host.speaker_log.size(), 4u);
  EXPECT_EQ(host.speaker_log[0].second.divisor, 1492u);
  EXPECT_FALSE(host.speaker_log[0].second.sounding);
  EXPECT_EQ(host.speaker_log[1].first, on_at);
  EXPECT_TRUE(host.speaker_log[1].second.sounding);
  EXPECT_FALSE(host.speaker_log[2].second.sounding);
  EXPECT_TRUE(host.speaker_log[3].second.sounding);
  EXPECT_TRUE(pc.speaker().sounding);
  EXPECT_EQ(pc.speaker().divisor, 1492u);
}

TEST(PcTimer, CounterReadsRunDownAndLatchHolds) {
  ScriptHost host;
  host.cost_ns = 0;
  Pc pc(host, {});
  pc.port_out(port::pit_mode, 0xB6);
  pc.port_out(port::pit_channel_2, 0x00);
  pc.port_out(port::pit_channel_2, 0x10);  // 4096
  host.time_ns += 1'000'000;               // 1193 cycles
  pc.port_out(port::pit_mode, 0x80);       // latch channel 2
  host.time_ns += 1'000'000;
  const int low = pc.port_in(port::pit_channel_2);
  const int high = pc.port_in(port::pit_channel_2);
  EXPECT_EQ(high * 256 + low, 4096 - 1193);
  const int live_low = pc.port_in(port::pit_channel_2);
  const int live_high = pc.port_in(port::pit_channel_2);
  EXPECT_EQ(live_high * 256 + live_low, 4096 - 2386);
}

TEST(PcKeyboard, BufferKeepsOrderAndPollsTheHost) {
  ScriptHost host;
  Pc pc(host, {});
  pc.push_key({'a', 30});
  host.keys_to_deliver = {key_esc, function_key(1)};
  EXPECT_EQ(pc.pop_key()->character, 'a');
  EXPECT_EQ(host.polls, 1);
  EXPECT_EQ(pc.pop_key()->scan_code, scan::esc);
  const KeyStroke f1 = *pc.pop_key();
  EXPECT_EQ(f1.character, 0);
  EXPECT_EQ(f1.scan_code, 59);
  EXPECT_FALSE(pc.pop_key().has_value());
  pc.push_key(key_enter);
  pc.clear_keys();
  EXPECT_FALSE(pc.pop_key().has_value());
  EXPECT_FALSE(pc.break_requested());
  pc.request_break();
  EXPECT_TRUE(pc.break_requested());
}

}  // namespace
}  // namespace pc
