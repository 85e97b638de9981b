/*
 * Runs the analyzer on the caller's console with American Morse.
 */
#include "programs/keldrin.h"

#include "analyzer/analyzer_program.h"

namespace programs {

void keldrinMain(console::Console& console) { analyzer::runAnalyzer(console, morse::CodeForm::American); }

}  // namespace programs
