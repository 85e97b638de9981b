/*
 * Runs the shared recorder with the form that makes it Quenlow.
 */
#include "programs/quenlow.h"

#include "recorder/recorder_program.h"

namespace programs {

void quenlow_main(console::Console& console) { recorder::runRecorder(console, recorder::quenlowForm); }

}  // namespace programs
