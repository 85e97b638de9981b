/*
 * Checks the prompts that show a default in brackets and read a typed reply into the caller's
 * variable. Each case queues a reply on the scripted host before the prompt is called, then
 * compares the variable and the transcript. An empty reply keeps the default, which the rounding
 * prompt first rounds and stores.
 */
#include "console/prompt.h"

#include <gtest/gtest.h>

#include "tests/console/console_rig.h"

namespace console::testing {
namespace {

TEST(Prompts, NumberEntry) {
  struct Case {
    float value;
    const char* reply;
    std::string shown;
    float result;
  };
  // A number is shown with a place for its sign in front and a blank behind, so -2 has the minus
  // where 3 has a blank. Reading stops at a comma or a letter, text without digits gives 0, and
  // 1E50 is held at the largest float.
  const Case cases[] = {
      {3, "", "Q [ 3 ] ? ", 3},
      {1.25f, "", "Q [ 1.25 ] ? ", 1.25f},
      {-2, "", "Q [-2 ] ? ", -2},
      {0.5f, "", "Q [ .5 ] ? ", 0.5f},
      {3, "4,5", "Q [ 3 ] ? 4,5", 4},
      {3, "  7", "Q [ 3 ] ?   7", 7},
      {3, "abc", "Q [ 3 ] ? abc", 0},
      {3, "12abc", "Q [ 3 ] ? 12abc", 12},
      {3, "1E50", "Q [ 3 ] ? 1E50", std::numeric_limits<float>::max()},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.host.reply(c.reply);
    float value = c.value;
    rig.console.print_text("Q");
    prompt_number(rig.console, value);
    EXPECT_EQ(value, c.result) << c.reply;
    EXPECT_EQ(rig.host.transcript, c.shown + "\n") << c.reply;
  }
}

TEST(Prompts, RoundedNumberEntryStoresTheRoundedDefault) {
  struct Case {
    float value;
    int decimals;
    const char* reply;
    std::string shown;
    float result;
  };
  // Halves go upward, not away from zero: -1.25 to one decimal is -1.2, while 2.5 to none is 3. A
  // typed reply is stored as typed, without rounding.
  const Case cases[] = {
      {1.23456f, 2, "", " [ 1.23 ] ? ", 1.23f},
      {-1.25f, 1, "", " [-1.2 ] ? ", -1.2f},
      {2.5f, 0, "", " [ 3 ] ? ", 3},
      {1.23456f, 2, "9.8765", " [ 1.23 ] ? 9.8765", 9.8765f},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.host.reply(c.reply);
    float value = c.value;
    prompt_number_rounded(rig.console, value, c.decimals);
    EXPECT_EQ(value, c.result) << c.value;
    EXPECT_EQ(rig.host.transcript, c.shown + "\n") << c.value;
  }
}

// A default too large to be scaled for its decimals is error 6 before anything is
// shown, rather than "[ INF ]"; the largest one that scales is shown as it is.
TEST(Prompts, RoundedDefaultTooLargeToScaleIsAnOverflow) {
  ConsoleRig rig;
  // Two decimals mean scaling by 100: 4.58e39 is beyond the float limit of about 3.4e38, while
  // 3e36 becomes 3e38 and still fits.
  float value = 4.58e37f;
  EXPECT_EQ(error_number([&] { prompt_number_rounded(rig.console, value, 2); }), error::overflow);
  EXPECT_EQ(rig.host.transcript, "");
  rig.host.reply("");
  value = 3e36f;
  prompt_number_rounded(rig.console, value, 2);
  EXPECT_EQ(rig.host.transcript, " [ 3E+36 ] ? \n");
}

TEST(Prompts, TextEntryAndTwoWayAnswers) {
  struct Case {
    const char* reply;
    std::string result;
    bool yes;  // is_answer(answer, 'Y')
  };
  // Leading blanks and enclosing quotes are dropped, trailing blanks are kept. The answer counts
  // as yes when it is that one letter in either case, so "yes" and "Y " do not.
  const Case cases[] = {{"", "N", false},      {"y", "y", true},    {"Y", "Y", true},         {" Y", "Y", true},
                        {"yes", "yes", false}, {"Y ", "Y ", false}, {"\"a,b\"", "a,b", false}};
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.host.reply(c.reply);
    std::string answer = "N";
    prompt_text(rig.console, answer);
    EXPECT_EQ(answer, c.result) << c.reply;
    EXPECT_EQ(is_answer(answer, 'Y'), c.yes) << c.reply;
    EXPECT_EQ(rig.host.transcript.substr(0, 9), " [ N ] ? ");
  }
}

TEST(Prompts, KeysTypedBeforeThePromptAreDiscarded) {
  ConsoleRig rig;
  // One key already waits in the machine and one is still to come from the host; both have to be
  // dropped. If either were read as part of the reply, the value would no longer be 5.
  rig.machine.push_key({'9', 10});
  rig.host.keys_to_deliver = {{'8', 9}};
  rig.host.reply("");
  float value = 5;
  prompt_number(rig.console, value);
  EXPECT_EQ(value, 5);
}

TEST(Prompts, WaitForEnterIgnoresWhatIsTyped) {
  ConsoleRig rig;
  rig.console.print_text("DONE");
  rig.host.reply("whatever");
  wait_for_enter(rig.console);
  EXPECT_EQ(rig.host.transcript, "DONE\nPRESS ENTER TO CONTINUE ? whatever\n\n");
  // DONE is on row 1, the prompt on row 2, and an empty row 3 follows the reply.
  EXPECT_EQ(rig.console.cursor_row(), 4);
}

}  // namespace
}  // namespace console::testing
