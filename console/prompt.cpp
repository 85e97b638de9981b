/*
 * Asks the user for values on the console. The prompts discard waiting keys, show the current
 * value in brackets and read a reply; an empty reply leaves the caller's variable as it was shown.
 */
#include "console/prompt.h"

#include <cctype>
#include <cmath>

#include "console/integer_math.h"
#include "console/single_from_text.h"
#include "console/single_result.h"

namespace console {

void prompt_number(Console& console, float& value) {
  // Keys typed ahead would otherwise answer the question before it is seen.
  console.drain_keys();
  console.print_text(" [");
  console.print_number(value);
  console.print_text("] ");
  const std::string reply = console.read_reply();
  // A reply such as ",5" also counts as empty, since read_reply returns only the field before the
  // comma.
  if (!reply.empty()) value = single_from_text(reply);
}

void prompt_number_rounded(Console& console, float& value, int decimals) {
  // The rounded value stays in the caller's variable whatever the reply.
  const float scale = std::pow(10.0f, static_cast<float>(decimals));
  // A value too large to be scaled is error 6, not an infinity in the brackets.
  const float scaled = single_result(static_cast<double>(value) * scale);
  // Halves go up, towards plus infinity: with one decimal, 1.25 becomes 1.3 and -1.25 becomes
  // -1.2.
  value = static_cast<float>(floor_of(scaled + 0.5f)) / scale;
  prompt_number(console, value);
}

void prompt_text(Console& console, std::string& text) {
  console.drain_keys();
  console.print_text(" [ ");
  console.print_text(text);
  console.print_text(" ] ");
  const std::string reply = console.read_reply();
  if (!reply.empty()) text = reply;
}

void wait_for_enter(Console& console) {
  console.drain_keys();
  console.new_line();
  console.print_text("PRESS ENTER TO CONTINUE ");
  console.read_reply();
  console.new_line();
}

// Accepts exactly one character in either case: for 'y', "Y" matches, but "yes" and an empty reply
// do not.
bool is_answer(std::string_view reply, char letter) {
  const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return reply.size() == 1 && (reply[0] == upper || reply[0] == lower);
}

}  // namespace console
