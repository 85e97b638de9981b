/*
 * Runs the shared recorder with the form that makes it Ostbrook.
 */
#include "programs/ostbrook.h"

#include "recorder/recorder_program.h"

namespace programs {

void ostbrook_main(console::Console& console) { recorder::runRecorder(console, recorder::ostbrookForm); }

}  // namespace programs
