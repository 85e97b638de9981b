/*
 * Runs the shared analyzer on the caller's console, set to American code.
 */
#include "programs/keldrin.h"

#include "analyzer/analyzer_program.h"

namespace programs {

void keldrin_main(console::Console& console) { analyzer::runAnalyzer(console, morse::CodeForm::American); }

}  // namespace programs
