// Running one program on a console: the program's end, a break and an unhandled
// numbered error all unwind to here, which puts the screen back.
#pragma once

#include "console/console.h"

namespace console {

using ProgramMain = void (*)(Console&);

enum class RunOutcome {
  Ended,  // the program ended itself (end_program or returning)
  Break,  // Ctrl-C, Ctrl-Break, the window closed, or the runner stopped it
  Error,  // an unhandled numbered error; its "Error" line has been printed
};

RunOutcome run_program(Console& console, ProgramMain main);

}  // namespace console
