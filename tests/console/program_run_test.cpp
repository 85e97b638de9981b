/*
 * Checks how run_program ends a program: by an unhandled error, by end_program, or by a break.
 * Each test runs a small lambda as the program, then looks at the returned RunOutcome and at what
 * was put back: video mode, open file and timer hook. A requested break takes effect at the
 * program's next console call, except inside despite_break.
 */
#include "console/program_run.h"

#include <gtest/gtest.h>

#include "console/console_error.h"
#include "tests/console/console_rig.h"

namespace console::testing {
namespace {

TEST(ProgramRun, AnUnhandledErrorPutsTheScreenBackAndPrintsItsNumber) {
  ConsoleRig rig;
  const RunOutcome outcome = run_program(rig.console, [](Console& c) {
    c.set_graphics_mode();
    c.print_text("LOADING");
    c.open_input("MISSING.DAT");
  });
  EXPECT_EQ(outcome, RunOutcome::Error);
  EXPECT_EQ(rig.console.ending_error(), 53);
  EXPECT_EQ(rig.machine.screen().mode, pc::VideoMode::Text);
  // The message stands on row 1 because the return from graphics to text mode starts with an empty
  // screen. The transcript keeps LOADING, printed before the switch.
  EXPECT_EQ(rig.row(1), "Error 53");
  EXPECT_EQ(rig.host.transcript, "LOADINGError 53\n");
}

TEST(ProgramRun, EndAndBreakUnwindAndPutEverythingBack) {
  ConsoleRig rig;
  rig.console.print_text("KEEP");
  EXPECT_EQ(run_program(rig.console,
                        [](Console& c) {
                          // The file is left open on purpose: the content found on disk below
                          // shows that ending the program closes it.
                          c.open_output("PART.DAT");
                          c.write_text("1");
                          c.end_program();
                        }),
            RunOutcome::Ended);
  EXPECT_EQ(rig.disk.read("PART.DAT"), "1");
  EXPECT_EQ(rig.console.ending_error(), std::nullopt);
  EXPECT_EQ(rig.row(1), "KEEP");  // the text mode it started in is not cleared

  int ticks = 0;
  static int* tick_counter = nullptr;
  static pc::Pc* machine = nullptr;
  // The program lambdas capture nothing and reach the test's objects through static pointers.
  // These are assigned apart from their declarations because a static initialiser runs once, and a
  // repeated test would keep the address of a rig that is gone.
  tick_counter = &ticks;
  machine = &rig.machine;
  EXPECT_EQ(run_program(rig.console,
                        [](Console& c) {
                          c.set_graphics_mode();
                          c.on_timer_tick([] { ++*tick_counter; });
                          machine->request_break();
                          c.poll_key();
                          ADD_FAILURE() << "the break did not end the program";
                        }),
            RunOutcome::Break);
  EXPECT_EQ(rig.machine.screen().mode, pc::VideoMode::Text);
  // Read after the run, since the hook may have counted ticks while the program was still going.
  const int ticks_at_end = ticks;
  rig.host.time_ns += 1000000000;
  rig.machine.charge(pc::Operation::ClockRead);
  EXPECT_EQ(ticks, ticks_at_end);  // the program's tick hook has gone with it
}

// The clean-up that keeps what a break would lose runs to its end; the break then ends
// the program as usual.
TEST(ProgramRun, WorkDespiteABreakRunsToItsEndAndTheBreakComesAfter) {
  ConsoleRig rig;
  static pc::Pc* machine = nullptr;
  machine = &rig.machine;
  EXPECT_EQ(run_program(rig.console,
                        [](Console& c) {
                          machine->request_break();
                          // With the break already pending, any of these three file calls would
                          // end the program outside despite_break, and KEPT.DAT would be missing
                          // or incomplete.
                          c.despite_break([&c] {
                            c.open_output("KEPT.DAT");
                            c.write_text("kept");
                            c.close_file();
                          });
                          c.poll_key();
                          ADD_FAILURE() << "the break did not end the program";
                        }),
            RunOutcome::Break);
  EXPECT_EQ(rig.disk.read("KEPT.DAT"), "kept");
}

}  // namespace
}  // namespace console::testing
