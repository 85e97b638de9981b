/*
 * Turns each way a program can stop into a RunOutcome, with the screen restored on every path.
 */
#include "console/program_run.h"

#include "console/console_error.h"

namespace console {

RunOutcome run_program(Console& console, ProgramMain main) {
  try {
    main(console);
  } catch (const ProgramEnd& end) {
    console.restore_screen();
    return end.reason == ProgramEnd::Reason::Break ? RunOutcome::Break : RunOutcome::Ended;
  } catch (const ConsoleError& e) {
    // Restored first, so that the error line is printed on the restored screen.
    console.restore_screen();
    console.show_error_line(e.number());
    return RunOutcome::Error;
  } catch (...) {
    console.restore_screen();
    throw;
  }
  console.restore_screen();
  return RunOutcome::Ended;
}

}  // namespace console
