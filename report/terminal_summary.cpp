/*
 * Builds the text by appending labelled lines to one string: decoded text, then accuracy, then
 * habits. The same optional score feeds both the accuracy line and the advice.
 */
#include "report/terminal_summary.h"

#include <cstdio>

#include "report/advice.h"
#include "report/decoded_recording.h"

namespace report {

std::string terminalSummary(const ReportedRecording& reported) {
  std::string text = reported.file.string() + "\n  decoded:  " + decodedText(reported.decoded) + "\n";
  // Null stands for a missing score; otherwise it points into the caller's object.
  const Score* score = reported.score ? &*reported.score : nullptr;
  if (score != nullptr) {
    char accuracy[96];
    std::snprintf(accuracy, sizeof accuracy, "  accuracy: %.1f %% (%d of %d characters right)\n",
                  100.0 * score->accuracy, score->correctCount, score->intendedCount);
    text += accuracy;
  } else {
    text += "  accuracy: no text to score against (give --text or --text-string)\n";
  }
  const std::vector<Habit> habits = adviceFor(reported.analysis, score).habits;
  if (habits.empty()) text += "  habits:   none that cost a letter\n";
  for (std::size_t i = 0; i < habits.size(); ++i) {
    text += (i == 0 ? "  habits:   " : "            ") + habits[i].sentence + "\n";
  }
  return text;
}

}  // namespace report
