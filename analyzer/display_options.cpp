#include "analyzer/display_options.h"

#include <cmath>
#include <string_view>

#include "analyzer/yes_no_question.h"
#include "console/prompt.h"

namespace analyzer {
namespace {

// The display divides by both values, so an entry of 0 or less is refused and the
// question asked again with the value in force as its default.
void askPositive(console::Console& console, std::string_view question, float& value) {
  for (;;) {
    console.print_text(question);
    float entered = value;
    console::prompt_number(console, entered);
    if (entered > 0 && std::isfinite(entered)) {
      value = entered;
      return;
    }
  }
}

}  // namespace

DisplayExit askDisplayOptions(console::Console& console, const HistogramInput& input, DisplayScale& scale) {
  for (;;) {
    console.locate(28, 1);
    if (!askYesNo(console, "CHANGE SCALE (y/N) ")) break;
    console.clear_screen();
    console.locate(1, 1);
    console.print_text("MARK RATIO, SPACE RATIO:");
    console.new_line();
    console.new_line();
    askPositive(console, "ENTER MAX HORZONTAL RATIO (2-75)", scale.maxRatio);
    console.new_line();
    askPositive(console, "ENTER MAX VERTICAL PERCENT (10-100)", scale.maxPercent);
    redrawHistograms(console, input, scale);
  }
  console.clear_screen();
  console.locate(1, 1);
  console.new_line();
  return askYesNo(console, "RETURN TO FILE MENU (Y/N)") ? DisplayExit::FileMenu : DisplayExit::Continue;
}

}  // namespace analyzer
