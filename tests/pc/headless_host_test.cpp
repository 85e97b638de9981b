#include "hosts/headless/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hosts/headless/input_error.h"
#include "hosts/headless/png_writer.h"
#include "hosts/headless/screen_text.h"
#include "pc/pc.h"
#include "pc/ports.h"
#include "tests/support/capture_png.h"
#include "tests/support/scratch_directory.h"

namespace pc {
namespace {

constexpr std::uint64_t second = 1'000'000'000;

// Gives the parser's message for a bad script. A script that parses gives a text with none of the
// expected beginnings, so wrongly accepted input still fails the check.
std::string error_of(std::string_view script) {
  try {
    parse_event_script(script, "events.txt");
  } catch (const HeadlessInputError& error) {
    return error.what();
  }
  return "";
}

// Events come out by time, not by line: key-up at 2.5 s is written before key-down at 1 s but
// becomes events[1]. Events with equal times keep their script order, as the three keys at 3 s
// show. The comment and the blank line yield nothing, so eleven lines give nine events.
TEST(EventScript, ReadsEveryKindOfEventInTimeOrder) {
  const auto events = parse_event_script(
      "# a comment\n"
      "\n"
      "2.5 key-up\r\n"
      "  1 key-down\n"
      "3 press Esc\n"
      "3 press f10\n"
      "3 press Left\n"
      "3.000000001 press a\n"
      "4 press #\n"
      "5 press Ctrl-Break\n"
      "5 press ctrl-c\n",
      "events.txt");
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].kind, ScriptEvent::Kind::HandKeyDown);
  EXPECT_EQ(events[0].at_ns, 1 * second);
  EXPECT_EQ(events[1].kind, ScriptEvent::Kind::HandKeyUp);
  EXPECT_EQ(events[1].at_ns, 2'500'000'000u);
  EXPECT_EQ(events[2].key.scan_code, scan::esc);
  EXPECT_EQ(events[3].key.scan_code, scan::f10);
  EXPECT_EQ(events[4].key.scan_code, scan::left);
  EXPECT_EQ(events[5].key.character, 'a');
  EXPECT_EQ(events[5].key.scan_code, 30);
  EXPECT_EQ(events[5].at_ns, 3 * second + 1);
  EXPECT_EQ(events[6].key.character, '#');
  EXPECT_EQ(events[7].kind, ScriptEvent::Kind::Break);
  EXPECT_EQ(events[8].kind, ScriptEvent::Kind::Break);
}

TEST(EventScript, MalformedLinesNameFileAndLine) {
  struct Case {
    std::string_view script;
    std::string_view message_start;
  };
  for (Case c : std::vector<Case>{
           {"1 key-down\nx key-up\n", "events.txt:2: \"x\" is not a time"},
           {"-1 key-down\n", "events.txt:1: \"-1\" is not a time"},
           {"1e3 key-down\n", "events.txt:1: \"1e3\" is not a time"},
           {"\n\n1.5\n", "events.txt:3: unknown event \"\""},
           {"1 key-dn\n", "events.txt:1: unknown event \"key-dn\""},
           {"1 key-down now\n", "events.txt:1: nothing may follow key-down"},
           {"1 capture 2\n", "events.txt:1: nothing may follow capture"},
           {"1 press\n", "events.txt:1: unknown key \"\""},
           {"1 press F11\n", "events.txt:1: unknown key \"F11\""},
           {"1 press ab\n", "events.txt:1: unknown key \"ab\""},
           {"1 press \x01\n", "events.txt:1: unknown key"},
       }) {
    EXPECT_EQ(error_of(c.script).rfind(c.message_start, 0), 0u) << c.script << " -> " << error_of(c.script);
  }
}

// The answer depends on the time asked for, not on the host's clock, which no call here advances.
// An event takes effect at its own nanosecond, so the key is still down at 2 s less 1 ns and up at
// 2 s. The last state holds for good, hence down at 100 s.
TEST(HeadlessHost, HandKeyFollowsTheTimelineAtTheAskedTime) {
  HeadlessHost host({.events = parse_event_script("1 key-down\n2 key-up\n3 key-down\n", "e")});
  struct Case {
    std::uint64_t at_ns;
    bool down;
  };
  for (Case c : std::vector<Case>{{0, false},
                                  {second - 1, false},
                                  {second, true},
                                  {2 * second - 1, true},
                                  {2 * second, false},
                                  {3 * second, true},
                                  {100 * second, true}}) {
    EXPECT_EQ(host.hand_key_down(c.at_ns), c.down) << c.at_ns;
  }
}

TEST(HeadlessHost, RepliesAreTypedThenTheRunIsStopped) {
  HeadlessHost host({.replies = {"ab", ""}});
  Pc pc(host, {});
  host.attach(pc);
  // Empties the key buffer, so each check sees just the keys of the latest reply.
  const auto typed = [&] {
    std::string keys;
    while (auto key = pc.pop_key()) keys.push_back(static_cast<char>(key->character));
    return keys;
  };
  host.reply_wanted(pc);
  EXPECT_EQ(typed(), "ab\r");
  host.reply_wanted(pc);
  EXPECT_EQ(typed(), "\r");
  EXPECT_FALSE(pc.break_requested());
  // Both replies are used, so this request types nothing and asks for a break instead; otherwise a
  // program waiting for input would hang the run. It does not raise replies_used.
  host.reply_wanted(pc);
  EXPECT_TRUE(pc.break_requested());
  EXPECT_EQ(host.stop_cause(), StopCause::RepliesExhausted);
  EXPECT_EQ(host.replies_used(), 2u);
}

TEST(HeadlessHost, ATimeLimitBeyondAnyRunIsNoLimit) {
  const OperationCosts costs{.delay_step_ns = 1'000'000'000};
  // 1e30 s is 1e39 ns, while 64 bits hold about 1.8e19. The limit must not wrap to a small value,
  // or the 100 virtual seconds charged below would end in a break.
  HeadlessHost host({.max_seconds = 1e30}, costs);
  Pc pc(host, {});
  host.attach(pc);
  for (int step = 0; step < 100; ++step) pc.charge(Operation::DelayStep);
  EXPECT_FALSE(pc.break_requested());
  EXPECT_EQ(host.stop_cause(), StopCause::None);
}

TEST(HeadlessHost, EventsAndTheTimeLimitReachABusyProgram) {
  const OperationCosts costs{.delay_step_ns = 10'000};
  HeadlessHost host({.events = parse_event_script("0.5 press x\n", "e"), .max_seconds = 2}, costs);
  Pc pc(host, {});
  host.attach(pc);
  // The program only counts: it never polls the keyboard.
  std::uint64_t steps = 0;
  while (!pc.break_requested()) {
    pc.charge(Operation::DelayStep);
    ++steps;
  }
  // 2 s in steps of 10,000 ns is 200,000 steps: the break shows on the very step that reaches the
  // limit.
  EXPECT_EQ(steps, 2 * second / costs.delay_step_ns);
  EXPECT_EQ(host.stop_cause(), StopCause::TimeLimit);
  const auto key = pc.pop_key();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->character, 'x');

  // A program that ignores the break is halted some virtual seconds later.
  EXPECT_THROW(for (;;) pc.charge(Operation::DelayStep), HeadlessHalt);
  const std::uint64_t halt_due = 2 * second + HeadlessHost::halt_grace_ns;
  // The exception comes from the first charge that takes the clock past the due time, so the
  // overshoot is above zero and at most one step.
  EXPECT_GT(host.now_ns(), halt_due);
  EXPECT_LE(host.now_ns(), halt_due + costs.delay_step_ns);
  EXPECT_NO_THROW(pc.port_out(port::speaker_gate, 0));  // the program's clean-up still runs
}

TEST(HeadlessHost, HaltJumpsToTheNextTickAndTakesTheEventsOnTheWay) {
  HeadlessHost host({.events = parse_event_script("0.0101 press x\n", "e")});
  Pc pc(host, {.start_seconds_since_midnight = 0});
  host.attach(pc);
  std::vector<std::uint64_t> ticks;
  pc.set_timer_tick_handler([&] { ticks.push_back(pc.now_ns()); });
  pc.halt();
  // At the standard rate the first tick comes 65536 cycles (54.9 ms) after power-on.
  ASSERT_EQ(ticks.size(), 1u);
  // 65536 cycles at 1,193,180 per second are 54,925,493.2 ns; the tick lands on the next whole
  // nanosecond.
  EXPECT_EQ(ticks[0], 54'925'494u);
  EXPECT_EQ(host.now_ns(), ticks[0] + OperationCosts{}.delay_step_ns);
  // The key was due at 10.1 ms, inside the jump to the tick, and must not be lost on the way.
  const auto key = pc.pop_key();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->character, 'x');
  pc.halt();
  EXPECT_EQ(ticks.size(), 2u);
  // ticks is declared after pc and so destroyed before it; the handler that refers to it has to go
  // first.
  pc.set_timer_tick_handler({});
}

// A busy wait on the clock: the second read of the same count in a row goes straight
// to the next tick, but never past a scripted event; anything else in between (a key
// poll) keeps every read at its own cost.
TEST(HeadlessHost, RepeatedClockReadsSkipToTheNextTick) {
  HeadlessHost host({.events = parse_event_script("0.1 press x\n", "e")});
  Pc pc(host, {.start_seconds_since_midnight = 0});
  host.attach(pc);
  constexpr std::uint64_t first_tick_ns = 54'925'494;
  const std::uint64_t read_ns = OperationCosts{}.clock_read_ns;
  EXPECT_EQ(pc.tick_count(), 0u);
  EXPECT_EQ(pc.tick_count(), 1u);
  EXPECT_EQ(host.now_ns(), first_tick_ns + read_ns);

  pc.pop_key();
  const std::uint64_t before = host.now_ns();
  EXPECT_EQ(pc.tick_count(), 1u);
  pc.pop_key();
  EXPECT_EQ(pc.tick_count(), 1u);
  EXPECT_EQ(host.now_ns(), before + 2 * read_ns + OperationCosts{}.key_poll_ns);

  // The key of 0.1 s lies before the next tick (0.1099 s): the skip stops there.
  EXPECT_EQ(pc.tick_count(), 1u);
  EXPECT_EQ(host.now_ns(), 100'000'000u + read_ns);
  const auto key = pc.pop_key();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->character, 'x');

  // Counted in reads, a wait of a virtual second is a few per tick.
  int reads = 0;
  const std::uint32_t start = pc.tick_count();
  while (pc.tick_count() < start + 18) ++reads;
  EXPECT_LE(reads, 2 * 18);
}

TEST(HeadlessHost, ScriptedBreakStopsTheRun) {
  HeadlessHost host({.events = parse_event_script("0.001 press Ctrl-C\n", "e")});
  Pc pc(host, {});
  host.attach(pc);
  while (!pc.break_requested()) pc.port_in(port::game_port);
  EXPECT_EQ(host.stop_cause(), StopCause::BreakEvent);
  // The loop moves time by the cost of a port read. An exact match needs 1,000,000 ns to be a
  // whole multiple of that cost; another cost could end the loop a little later.
  EXPECT_EQ(host.now_ns(), 1'000'000u);
}

TEST(HeadlessHost, KeepsTranscriptSpeakerChangesAndCaptures) {
  HeadlessHost host({.replies = {"1"}, .capture_screens = true});
  Pc pc(host, {});
  host.attach(pc);
  host.text_output("HELLO\n");
  host.text_output("\f");
  EXPECT_EQ(host.transcript(), "HELLO\n\f");

  pc.port_out(port::speaker_gate, 0x03);
  ASSERT_EQ(host.speaker_log().size(), 1u);
  // The port write is charged before the change is logged, so the first entry carries the cost of
  // one access, not 0.
  EXPECT_EQ(host.speaker_log()[0].at_ns, OperationCosts{}.port_access_ns);
  EXPECT_TRUE(host.speaker_log()[0].state.sounding);

  pc.screen().cell(1, 1) = {'O', 7};
  pc.screen().cell(1, 2) = {'K', 7};
  pc.screen().cell(3, 5) = {'!', 7};
  host.reply_wanted(pc);
  ASSERT_EQ(host.captures().size(), 1u);
  // Row 2 is empty, row 3 keeps the four blanks before column 5, and trailing blanks are dropped.
  // The 3 line ends here and the 22 added below make one for each of the 25 rows.
  std::string expected = "OK\n\n    !\n";
  expected.append(22, '\n');
  EXPECT_EQ(host.captures()[0].text, expected);
}

TEST(HeadlessHost, MicrophoneSources) {
  EXPECT_FALSE(HeadlessHost({.microphone = {.kind = MicrophoneSource::Kind::NoCard}}).has_sound_card());
  HeadlessHost silent({});
  EXPECT_TRUE(silent.has_sound_card());
  EXPECT_EQ(silent.microphone_sample(12345), 128);

  MicrophoneSource tone{.kind = MicrophoneSource::Kind::KeyedTone, .tone_hz = 1000};
  // A 1000 Hz period is 1,000,000 ns, and the tone swings 100 either side of 128, so three
  // quarters of a period in gives 28. Key-down at 1 s falls on a whole number of periods, so the
  // phase is the same counted from the key or from time 0.
  HeadlessHost keyed({.events = parse_event_script("1 key-down\n2 key-up\n", "e"), .microphone = tone});
  EXPECT_EQ(keyed.microphone_sample(second / 2), 128);
  EXPECT_EQ(keyed.microphone_sample(second + 250'000), 228);  // a quarter period in: the crest
  EXPECT_EQ(keyed.microphone_sample(second + 750'000), 28);
  EXPECT_EQ(keyed.microphone_sample(2 * second + 250'000), 128);
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A minimal WAV file: RIFF header, a 16-byte format chunk, then the data chunk.
std::vector<std::uint8_t> wav_bytes(std::uint16_t channels, std::uint16_t bits, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  // WAV numbers go lowest byte first: 8000 is 0x1F40, so put(8000, 4) appends 40 1F 00 00.
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto tag = [&](std::string_view t) { out.insert(out.end(), t.begin(), t.end()); };
  tag("RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the data. Three
  // data bytes give 39.
  put(static_cast<std::uint32_t>(36 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(channels, 2);
  put(8000, 4);
  put(8000u * channels * bits / 8, 4);
  put(static_cast<std::uint32_t>(channels * bits / 8), 2);
  put(bits, 2);
  tag("data");
  put(static_cast<std::uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// The card's samples of a file, read at the given times from one reader.
std::vector<std::uint8_t> card_samples(const std::filesystem::path& file, const std::vector<std::uint64_t>& times_ns) {
  MicrophoneReader reader(load_wav_microphone(file));
  std::vector<std::uint8_t> samples;
  for (const std::uint64_t at_ns : times_ns) samples.push_back(reader.sample_at(at_ns, false));
  return samples;
}

TEST(HeadlessHost, WavMicrophoneReadsTheFirstChannelAndRejectsWhatIsNoSound) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path& dir = scratch.path();

  write_file(dir / "eight.wav", wav_bytes(1, 8, {10, 20, 30}));
  EXPECT_EQ(load_wav_microphone(dir / "eight.wav").sample_rate_hz, 8000u);
  // 1/8000 s apart, past the end silence, and back to the start again.
  EXPECT_EQ(card_samples(dir / "eight.wav", {0, 125'000, 249'999, 375'000, 0}),
            (std::vector<std::uint8_t>{10, 20, 20, 128, 10}));

  write_file(dir / "sixteen.wav", wav_bytes(1, 16, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00}));
  EXPECT_EQ(card_samples(dir / "sixteen.wav", {0, 125'000, 250'000}), (std::vector<std::uint8_t>{0, 255, 128}));

  write_file(dir / "stereo.wav", wav_bytes(2, 16, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0x00, 0x00}));
  EXPECT_EQ(card_samples(dir / "stereo.wav", {0, 125'000}), (std::vector<std::uint8_t>{0, 192}));

  write_file(dir / "text.wav", {'h', 'e', 'l', 'l', 'o'});
  for (const char* name : {"text.wav", "missing.wav"}) {
    try {
      load_wav_microphone(dir / name);
      ADD_FAILURE() << name << " was accepted";
    } catch (const HeadlessInputError& error) {
      EXPECT_NE(std::string(error.what()).find((dir / name).string()), std::string::npos) << error.what();
    }
  }
}

TEST(PngWriter, WritesThePaletteImageExactly) {
  Screen screen;
  screen.cell(1, 1) = {'#', 12};
  const Picture picture = render_picture(screen);
  const std::vector<std::uint8_t> png = encode_png(picture);
  EXPECT_EQ(png, encode_png(picture));
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10}));
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&png[12]), 4), "IHDR");
  EXPECT_EQ(png[16 + 2] << 8 | png[16 + 3], 640);
  EXPECT_EQ(png[20 + 2] << 8 | png[20 + 3], 400);
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 3);  // palette colour
  // Read back (unfiltered rows only), the same pixels.
  const std::optional<Picture> decoded = test_support::decode_capture_png(png);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->pixels, picture.pixels);
}

}  // namespace
}  // namespace pc
