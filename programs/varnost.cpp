/*
 * Runs the shared analyzer on the given console for International code.
 */
#include "programs/varnost.h"

#include "analyzer/analyzer_program.h"

namespace programs {

void varnostMain(console::Console& console) { analyzer::runAnalyzer(console, morse::CodeForm::International); }

}  // namespace programs
