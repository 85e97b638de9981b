// Everything of an analyzer that lives longer than one analysis pass, and what the
// last pass left behind.
#pragma once

#include <functional>
#include <string>

#include "analyzer/analysis_options.h"
#include "analyzer/class_statistics.h"
#include "analyzer/classification.h"
#include "analyzer/pass_figures.h"
#include "morse/code_form.h"
#include "morse/code_table.h"
#include "morse/element_class.h"
#include "morse/recording.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"

namespace analyzer {

enum class AnalysisPass { Overall, WordPreparation, WordReport };

// When a pass observer is told of a pass: its figures known, its histograms drawn.
enum class PassMoment { Figures, Drawn };

// How a pass, the review of the words or the analysis of a recording was left.
enum class AnalysisExit { Finished, FileMenu };

struct AnalyzerState {
  morse::CodeForm form = morse::CodeForm::International;
  morse::CodeTable codeTable;

  std::string fileName;         // the name entered last at the name prompt
  std::string openingFileName;  // the file being opened, named when it is missing
  morse::Recording recording;
  DurationList marks;
  DurationList spaces;

  morse::UnitWidths widths;
  morse::StandardWordUnits units;
  morse::Boundaries boundaries;
  morse::SpeedSettings speeds;  // elementMs is the element width W of the moment
  AnalysisOptions options;

  int rangeFirst = 1;
  int rangeLast = 0;
  AnalysisPass pass = AnalysisPass::Overall;
  std::string title;  // the decoded word of a word report
  int wordNumber = 0;
  int wordTotal = 0;

  float savedUnitEstimate = 0;             // of the last overall pass, ms
  float savedElementLongSpaceAverage = 0;  // American only, ms

  // Left by the last pass.
  BorderTable markBorders;
  BorderTable spaceBorders;
  PerClass<ClassRange> ranges{};
  PerClass<ClassStats> stats{};
  PassFigures figures;

  // Told of every pass once its figures are known, before its report, and again
  // once its histograms stand drawn, before the display's first question: how a
  // tool collects the passes of a run and their pictures. The programs leave it empty.
  std::function<void(const AnalyzerState&, PassMoment)> passObserver;
};

// The recording and its two lists are gone; the next file loads as the first did.
void releaseRecording(AnalyzerState& state);

}  // namespace analyzer
