/*
 * Prints a question and reads the answer into a text preset to N, so no is the default.
 */
#include "analyzer/yes_no_question.h"

#include <string>

#include "console/prompt.h"

namespace analyzer {

bool askYesNo(console::Console& console, std::string_view question) {
  console.print_text(question);
  std::string answer = "N";
  console::prompt_text(console, answer);
  return console::is_answer(answer, 'Y');
}

}  // namespace analyzer
