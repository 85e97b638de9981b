/*
 * Small programs written against Console run on the headless machine, and what each run leaves
 * behind is checked. A test passes a program to run_headless with options that script replies, key
 * events, a time limit or a microphone. It then reads the returned MachineResult: outcome, stop
 * cause, transcript, captures and virtual time. The programs share no state; what a test expects
 * follows from its program's order of prints, reads and waits together with the scripted options.
 */
#include "programs/headless_machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "pc/ports.h"
#include "tests/support/scratch_directory.h"

namespace programs {
namespace {

using console::Console;

// Asks a name and a count, and answers.
void greeter(Console& c) {
  c.print_text("NAME");
  const std::string name = c.read_reply();
  c.print_text("HELLO " + name);
  c.new_line();
  c.print_text("HOW MANY");
  const std::string count = c.read_reply();
  c.print_text("COUNT " + count);
  c.new_line();
  c.end_program();
}

// Asks for ever.
void asker(Console& c) {
  // The reply is read while the argument is built, before anything is printed. The transcript
  // therefore opens with a bare prompt, and each REPLY text shares its line with the next prompt.
  for (;;) c.print_text("REPLY " + c.read_reply() + " ");
}

// Waits for ever on the clock.
void sleeper(Console& c) {
  c.print_text("SLEEPING");
  // The loop has no exit of its own, so the run can end only from inside a console call.
  for (;;) c.wait_seconds(1);
}

// Opens a file that is not there, with no handler.
void opener(Console& c) {
  c.print_text("OPENING");
  c.new_line();
  c.open_input("NOFILE.DAT");
}

// Polls the keyboard until Esc and reports what came before.
void key_watcher(Console& c) {
  std::string seen;
  for (;;) {
    const std::string key = c.poll_key();
    if (key == "\x1b") break;
    // A two-character key is an extended one, whose second character holds the code. The cast
    // keeps codes above 127 from turning negative where char is signed. An empty poll would go to
    // the else branch and add nothing.
    if (key.size() == 2)
      seen += "<" + std::to_string(static_cast<unsigned char>(key[1])) + ">";
    else
      seen += key;
  }
  c.print_text("KEYS " + seen);
  c.new_line();
}

// Counts the ticks of a 500 Hz timer that find the hand key closed, until Esc.
void key_sampler(Console& c) {
  int closed_ticks = 0;
  // The mode byte goes first, then the divisor, low byte before high: 0x0952 is 2386, and 1193182
  // / 2386 gives about 500.08 ticks a second.
  c.port_out(pc::port::pit_mode, 0x36);
  c.port_out(pc::port::pit_channel_0, 0x52);
  c.port_out(pc::port::pit_channel_0, 0x09);
  c.on_timer_tick([&] {
    // The button bit reads 0 while the key is closed.
    if ((c.port_in(pc::port::game_port) & pc::game_port_button_1) == 0) ++closed_ticks;
  });
  while (c.poll_key() != "\x1b") {
  }
  // The handler holds a reference to closed_ticks, so it is taken off before that local goes out
  // of scope.
  c.on_timer_tick({});
  c.print_number(static_cast<float>(closed_ticks));
  c.new_line();
}

// Writes A, B and C a second apart, asking nothing.
void slow_writer(Console& c) {
  for (const char* letter : {"A", "B", "C"}) {
    c.print_text(letter);
    // The wait follows C as well, so the run lasts about three seconds and a capture at 1.5 s
    // falls between B and C.
    c.wait_seconds(1);
  }
}

// Resets the DSP at every base a sound card may have and prints those that answered,
// then the first sample at the last of them.
void card_prober(Console& c) {
  int found = 0;
  for (int base = pc::sound_card_lowest_base; base <= pc::sound_card_highest_base; base += 0x10) {
    c.port_out(base + pc::sound_card_port::reset, 1);
    // A reset is a 1 followed by a 0 on the same port; the answer is read only after both.
    c.port_out(base + pc::sound_card_port::reset, 0);
    if (c.port_in(base + pc::sound_card_port::read_data) != pc::sound_card_reset_answer) continue;
    c.print_text(console::hex_text(base) + " ");
    found = base;
  }
  if (found == 0) return;
  c.port_out(found + pc::sound_card_port::write_command, pc::sound_card_direct_adc);
  // Bit 7 of the status port tells that a byte is ready, so the sample is read only once it is
  // set.
  while ((c.port_in(found + pc::sound_card_port::read_status) & 0x80) == 0) {
  }
  c.print_number(static_cast<float>(c.port_in(found + pc::sound_card_port::read_data)));
}

// Stops making console calls: only the machine's own operations run.
void runaway(Console& c) {
  c.print_text("RUNNING AWAY");
  for (;;) c.restore().port_in(pc::port::game_port);
}

TEST(HeadlessMachine, RepliesAreTypedWithEchoAndCapturedScreensShowThePrompt) {
  // The program gets only ADA, as read_reply drops the leading blanks and stops at the comma,
  // while the echo keeps the reply as typed.
  const MachineResult result = run_headless(greeter, {.replies = {"  ADA, LOVELACE", "3"}});
  EXPECT_EQ(result.outcome, MachineOutcome::Ended);
  EXPECT_EQ(result.exit_status(), 0);
  EXPECT_FALSE(result.stopped_by_runner());
  EXPECT_EQ(result.transcript, "NAME?   ADA, LOVELACE\nHELLO ADA\nHOW MANY? 3\nCOUNT 3\n");
  ASSERT_EQ(result.captures.size(), 3u);  // at both replies and at the end
  // The capture is taken before the reply is echoed, so the first row holds the prompt alone.
  EXPECT_EQ(result.captures[0].text.substr(0, result.captures[0].text.find('\n')), "NAME?");
  EXPECT_TRUE(result.captures[1].text.starts_with("NAME?   ADA, LOVELACE\nHELLO ADA\nHOW MANY?\n"))
      << result.captures[1].text;
  // Only four lines were written, yet 25 line ends are expected: blank rows of the screen count
  // too.
  EXPECT_EQ(std::count(result.captures[2].text.begin(), result.captures[2].text.end(), '\n'), 25);
}

TEST(HeadlessMachine, RunnerEndsTheRunWhenRepliesOrTimeRunOut) {
  const MachineResult out_of_replies = run_headless(asker, {.replies = {"A", "B"}});
  EXPECT_EQ(out_of_replies.outcome, MachineOutcome::Break);
  EXPECT_EQ(out_of_replies.stop_cause, pc::StopCause::RepliesExhausted);
  EXPECT_EQ(out_of_replies.exit_status(), 0);
  // The 25 characters are 4 for the first line with its line end, 12 for the second and 9 for the
  // prompt that got no reply.
  EXPECT_EQ(out_of_replies.transcript.substr(0, 25), "? A\nREPLY A ? B\nREPLY B ?");

  const MachineResult out_of_time = run_headless(sleeper, {.max_seconds = 5});
  EXPECT_EQ(out_of_time.outcome, MachineOutcome::Break);
  EXPECT_EQ(out_of_time.stop_cause, pc::StopCause::TimeLimit);
  EXPECT_EQ(out_of_time.exit_status(), 0);
  EXPECT_NEAR(out_of_time.virtual_seconds, 5, 0.01);

  // Unlike sleeper, which a time limit ends as Break with status 0, runaway makes no console call
  // after its print and ends as Halted with status 1.
  const MachineResult halted = run_headless(runaway, {.max_seconds = 1});
  EXPECT_EQ(halted.outcome, MachineOutcome::Halted);
  EXPECT_EQ(halted.exit_status(), 1);
  EXPECT_EQ(halted.transcript, "RUNNING AWAY");
}

TEST(HeadlessMachine, UnhandledErrorEndsTheProgramItself) {
  // The folder must hold no NOFILE.DAT, or the open would succeed and no error would be raised.
  const MachineResult result = run_headless(opener, {.directory = FISTLAB_TEST_DATA_DIR});
  EXPECT_EQ(result.outcome, MachineOutcome::Error);
  EXPECT_EQ(result.exit_status(), 1);
  // 53 is BASIC's error number for a file not found.
  EXPECT_NE(result.transcript.find("53"), std::string::npos) << result.transcript;
}

TEST(HeadlessMachine, TimedKeysArriveInOrderAndAScriptedBreakEndsTheRun) {
  const MachineResult keys = run_headless(
      key_watcher, {.events = pc::parse_event_script("0.2 press F1\n0.1 press a\n0.3 press Left\n1 press Esc\n", "e")});
  EXPECT_EQ(keys.outcome, MachineOutcome::Ended);
  EXPECT_EQ(keys.transcript, "KEYS a<59><75>\n");
  EXPECT_NEAR(keys.virtual_seconds, 1, 0.001);

  const MachineResult broken =
      run_headless(key_watcher, {.events = pc::parse_event_script("2 press Ctrl-Break\n", "e")});
  EXPECT_EQ(broken.outcome, MachineOutcome::Break);
  EXPECT_EQ(broken.stop_cause, pc::StopCause::BreakEvent);
  EXPECT_EQ(broken.exit_status(), 0);
}

TEST(HeadlessMachine, TickHandlerSamplesTheScriptedHandKey) {
  // 0.1 s closed at 500.08 ticks a second: 50 ticks.
  const MachineResult result =
      run_headless(key_sampler, {.events = pc::parse_event_script("1 key-down\n1.1 key-up\n2 press Esc\n", "e")});
  EXPECT_EQ(result.outcome, MachineOutcome::Ended);
  // print_number puts a blank on both sides of the number.
  EXPECT_EQ(result.transcript, " 50 \n");
}

TEST(HeadlessMachine, ACaptureEventSavesTheScreenAsItStandsThen) {
  const std::vector<pc::ScriptEvent> events = pc::parse_event_script("0.5 capture\n1.5 capture\n", "e");
  const MachineResult result = run_headless(slow_writer, {.events = events});
  // Two captures come from the events and one from the end of the run; slow_writer asks nothing,
  // so no reply adds another.
  ASSERT_EQ(result.captures.size(), 3u);
  EXPECT_TRUE(result.captures[0].text.starts_with("A\n")) << result.captures[0].text;
  EXPECT_TRUE(result.captures[1].text.starts_with("AB\n")) << result.captures[1].text;
  EXPECT_TRUE(result.captures[2].text.starts_with("ABC\n")) << result.captures[2].text;
  // With capture_screens off, even the scripted capture events save nothing.
  EXPECT_TRUE(run_headless(slow_writer, {.events = events, .capture_screens = false}).captures.empty());
}

TEST(HeadlessMachine, TheSoundCardSitsWhereAskedAndHearsTheMicrophone) {
  using Kind = pc::MicrophoneSource::Kind;
  // Without a given base the card answers at 220 hex. Silence reads as 128, the middle of the
  // unsigned 8-bit range.
  EXPECT_EQ(run_headless(card_prober, {.microphone = {.kind = Kind::Silence}}).transcript, "220  128 ");
  EXPECT_EQ(run_headless(card_prober, {.microphone = {.kind = Kind::Silence}, .sound_card_base = 0x280}).transcript,
            "280  128 ");
  EXPECT_EQ(run_headless(card_prober, {.microphone = {.kind = Kind::NoCard}}).transcript, "");
}

TEST(HeadlessMachine, SameScriptGivesIdenticalOutputs) {
  const MachineOptions options{.replies = {"ONE", "TWO"},
                               .events = pc::parse_event_script("0.5 press x\n", "e"),
                               .start_seconds_since_midnight = 3600};
  const MachineResult first = run_headless(greeter, options);
  const MachineResult second = run_headless(greeter, options);
  EXPECT_EQ(first.transcript, second.transcript);
  ASSERT_EQ(first.captures.size(), second.captures.size());
  for (std::size_t i = 0; i < first.captures.size(); ++i) {
    EXPECT_EQ(first.captures[i].png, second.captures[i].png) << i;
    EXPECT_EQ(first.captures[i].text, second.captures[i].text) << i;
  }
  // The times are compared exactly, not within a tolerance, because a repeated run must take the
  // same steps.
  EXPECT_EQ(first.virtual_seconds, second.virtual_seconds);
}

TEST(HeadlessMachine, WritesNumberedCaptures) {
  const MachineResult result = run_headless(greeter, {.replies = {"A", "B"}});
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path& dir = scratch.path();
  // The folder "new" does not exist yet, so write_captures has to make it. Numbering starts at 1,
  // which puts captures[0] in 0001.
  write_captures(result.captures, dir / "new");
  for (const char* name : {"0001.png", "0001.txt", "0002.png", "0003.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(dir / "new" / name)) << name;
  }
  std::ifstream text(dir / "new" / "0001.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(text), {}), result.captures[0].text);
}

TEST(HeadlessMachine, AProgramThatIsNoneOfTheSixIsRefusedByName) {
  EXPECT_THROW(run_headless("nosuch", {}), std::invalid_argument);
}

}  // namespace
}  // namespace programs
