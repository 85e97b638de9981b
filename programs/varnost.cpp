/*
 * Runs the shared analyzer on the given console, fixed to International code.
 */
#include "programs/varnost.h"

#include "analyzer/analyzer_program.h"

namespace programs {

void varnost_main(console::Console& console) { analyzer::runAnalyzer(console, morse::CodeForm::International); }

}  // namespace programs
