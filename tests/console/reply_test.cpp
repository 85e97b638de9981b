/*
 * Checks what the console does with keys: editing and splitting a typed reply, polling for single
 * keys, and running handlers for function keys. Replies are queued on the host as key sequences
 * and are typed when read_reply asks for one, while other keys are delivered through
 * keys_to_deliver. The tests compare the returned text with the screen and the transcript, since
 * the echo shows more than the field that is returned. Polling and event checks draw on the same
 * waiting keys, so their order matters.
 */
#include <gtest/gtest.h>

#include "console/console_error.h"
#include "tests/console/console_rig.h"

namespace console::testing {
namespace {

// Joins key sequences, so that a case can mix typed text with editing keys.
std::vector<pc::KeyStroke> operator+(std::vector<pc::KeyStroke> a, const std::vector<pc::KeyStroke>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<pc::KeyStroke> backspace{pc::key_backspace};
const std::vector<pc::KeyStroke> left{pc::key_left};
const std::vector<pc::KeyStroke> esc{pc::key_esc};
const std::vector<pc::KeyStroke> f2{pc::function_key(2)};

TEST(ReplyEntry, EditingKeysAndTheFirstField) {
  struct Case {
    const char* what;
    std::vector<pc::KeyStroke> keys;
    std::string reply;
    std::string screen;  // row 1 after the entry
  };
  // Only the first field is returned, but the whole line stays on the screen. The left arrow
  // erases just as backspace does, and pressing it more often than there are characters does no
  // harm.
  const Case cases[] = {
      {"leading blanks and a comma", typed("  4, 5"), "4", "?   4, 5"},
      {"quoted text keeps its commas", typed(" \"a, b\" c,d"), "a, b", "?  \"a, b\" c,d"},
      {"unclosed quote runs to the end", typed("\"x,y"), "x,y", "? \"x,y"},
      {"trailing blanks stay", typed("Y "), "Y ", "? Y"},
      {"tabs are typed and echoed; only leading ones are skipped", typed("\t4\t5"), "4\t5", "? \t4\t5"},
      {"Enter alone", {}, "", "?"},
      {"backspace", typed("12") + backspace + typed("3"), "13", "? 13"},
      {"left arrow", typed("ab") + left + left + left + typed("c"), "c", "? c"},
      {"esc takes the whole line", typed("abc") + esc + typed("xy"), "xy", "? xy"},
      {"esc on an empty line", esc + typed("q"), "q", "? q"},
      {"other extended keys are ignored", typed("a") + f2 + typed("b"), "ab", "? ab"},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.host.replies.push_back(c.keys);
    EXPECT_EQ(rig.console.read_reply(), c.reply) << c.what;
    EXPECT_EQ(rig.row(1), c.screen) << c.what;
    EXPECT_EQ(rig.console.cursor_row(), 2) << c.what;
    EXPECT_EQ(rig.console.cursor_column(), 1) << c.what;
    EXPECT_FALSE(rig.machine.screen().cursor_visible) << c.what;
  }
}

TEST(ReplyEntry, TheTranscriptShowsTheEchoAndEachCharacterTakenBack) {
  ConsoleRig rig;
  rig.host.replies.push_back(typed("ab") + backspace + typed("cd") + esc + typed("e"));
  rig.console.read_reply();
  // After the first backspace the line holds "acd", so Esc takes back three characters and leaves
  // three backspaces in the transcript.
  EXPECT_EQ(rig.host.transcript, "? ab\bcd\b\b\be\n");
}

TEST(ReplyEntry, TheLineHoldsAtMost255CharactersAndErasesAcrossAWrap) {
  ConsoleRig rig;
  rig.host.reply(std::string(300, '7'));
  // The 45 characters past the limit are neither stored nor echoed.
  EXPECT_EQ(rig.console.read_reply(), std::string(255, '7'));
  // "? " and 255 characters: rows 1 to 3 full, 17 characters on row 4.
  EXPECT_EQ(rig.row(4), std::string(17, '7'));
  EXPECT_EQ(rig.console.cursor_row(), 5);

  // The question mark and its blank fill columns 78 and 79, so "a" lands in column 80 and "bc" on
  // the next row. Erasing has to step back over the row end and leave row 11 empty.
  rig.console.locate(10, 78);
  rig.host.replies.push_back(typed("abc") + backspace + backspace + backspace + typed("z"));
  EXPECT_EQ(rig.console.read_reply(), "z");
  EXPECT_EQ(rig.row(10), std::string(77, ' ') + "? z");
  EXPECT_EQ(rig.row(11), "");
}

TEST(ReplyEntry, TheHostIsAskedOnceAfterTheQuestionMarkWithTheCursorShown) {
  ConsoleRig rig;
  struct Watch : ScriptHost {
    bool cursor_shown = false;
    std::string screen_text;
    void reply_wanted(pc::Pc& pc) override {
      // Taken before the base class handles the request, so the state seen is the one before any
      // answer is typed.
      cursor_shown = pc.screen().cursor_visible;
      screen_text = transcript;
      ScriptHost::reply_wanted(pc);
    }
  };
  Watch host;
  host.reply("1");
  pc::Pc machine{host, {}};
  Console console{machine};
  console.print_text("SPEED");
  EXPECT_EQ(console.read_reply(), "1");
  EXPECT_TRUE(host.cursor_shown);
  EXPECT_EQ(host.screen_text, "SPEED? ");
  EXPECT_EQ(host.replies_wanted, 1);
}

TEST(ReplyEntry, RunningOutOfRepliesEndsTheProgramAsABreak) {
  ConsoleRig rig;
  try {
    rig.console.read_reply();
    FAIL() << "the entry returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, ProgramEnd::Reason::Break);
  }
}

TEST(PollKey, OrdinaryAndExtendedKeys) {
  ConsoleRig rig;
  EXPECT_EQ(rig.console.poll_key(), "");
  rig.host.keys_to_deliver = {pc::function_key(1), {'a', 30}, pc::key_esc, pc::key_enter};
  // An extended key comes back as a zero character and its scan code. The length is given because
  // the zero would otherwise end the string.
  EXPECT_EQ(rig.console.poll_key(), std::string("\0\x3b", 2));
  EXPECT_EQ(rig.console.poll_key(), "a");
  EXPECT_EQ(rig.console.poll_key(), "\x1b");
  EXPECT_EQ(rig.console.poll_key(), "\r");
  EXPECT_EQ(rig.console.poll_key(), "");
}

TEST(EventKeys, AnArmedKeyRunsItsHandlerAtTheCheckAndOtherKeysStay) {
  ConsoleRig rig;
  std::vector<int> ran;
  rig.console.on_function_key(3, [&] { ran.push_back(3); });
  rig.console.on_function_key(4, [&] { ran.push_back(4); });
  // Setting a handler does not arm the key. F4 has one too, but without this call it stays an
  // ordinary key for poll_key.
  rig.console.enable_function_key(3);
  rig.host.keys_to_deliver = {{'x', 45}, pc::function_key(3), pc::function_key(4), pc::function_key(3)};
  rig.console.check_events();
  // Both F3 presses are handled in one check, although an "x" and an F4 stand between or before
  // them. Those two keep their order.
  EXPECT_EQ(ran, (std::vector<int>{3, 3}));
  EXPECT_EQ(rig.console.poll_key(), "x");
  EXPECT_EQ(rig.console.poll_key(), std::string("\0\x3e", 2));  // F4, not armed
  EXPECT_EQ(rig.console.poll_key(), "");

  // An armed key that a poll meets is kept for the next check, not returned.
  rig.host.keys_to_deliver = {pc::function_key(3)};
  EXPECT_EQ(rig.console.poll_key(), "");
  rig.console.check_events();
  EXPECT_EQ(ran.size(), 3u);
  EXPECT_EQ(error_number([&] { rig.console.enable_function_key(11); }), error::argument_out_of_range);
}

}  // namespace
}  // namespace console::testing
