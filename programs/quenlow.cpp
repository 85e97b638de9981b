/*
 * Runs the shared recorder on the given console, set up by quenlowForm.
 */
#include "programs/quenlow.h"

#include "recorder/recorder_program.h"

namespace programs {

void quenlowMain(console::Console& console) { recorder::runRecorder(console, recorder::quenlowForm); }

}  // namespace programs
