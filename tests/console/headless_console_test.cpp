// The console on the headless machine that the runner uses: scripted replies, the
// transcript and the captures taken when a reply is wanted.
#include <gtest/gtest.h>

#include "console/program_run.h"
#include "console/prompt.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"

namespace console {
namespace {

TEST(HeadlessConsole, RepliesAreTypedAtThePromptAndTheirEndStopsTheProgram) {
  pc::HeadlessScript script;
  script.replies = {"2O", "n"};
  script.capture_screens = true;
  pc::HeadlessHost host(script);
  pc::Pc machine(host, {});
  host.attach(machine);
  Console console(machine);
  static float speed = 0;
  const RunOutcome outcome = run_program(console, [](Console& c) {
    float wpm = 18;
    c.print_text("CHARACTER SPEED");
    prompt_number(c, wpm);
    speed = wpm;
    std::string again = "Y";
    c.print_text("AGAIN (Y/n)");
    prompt_text(c, again);
    c.print_text("NAME");
    std::string name = "AM-REC.DAT";
    prompt_text(c, name);
  });
  EXPECT_EQ(outcome, RunOutcome::Break);
  EXPECT_EQ(host.stop_cause(), pc::StopCause::RepliesExhausted);
  EXPECT_EQ(speed, 2);  // "2O": the number stops at the letter
  EXPECT_EQ(host.transcript(),
            "CHARACTER SPEED [ 18 ] ? 2O\n"
            "AGAIN (Y/n) [ Y ] ? n\n"
            "NAME [ AM-REC.DAT ] ? ");
  ASSERT_EQ(host.captures().size(), 3u);
  EXPECT_EQ(host.captures()[0].text.substr(0, 25), "CHARACTER SPEED [ 18 ] ?\n");
}

}  // namespace
}  // namespace console
