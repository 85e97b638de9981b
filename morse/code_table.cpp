/*
 * Searches a form's code table from the front in either direction, pattern to character or back;
 * the first match wins.
 */
#include "morse/code_table.h"

#include <algorithm>

namespace morse {

CodeTable codeTable(CodeForm form) { return describe(form).codes; }

// Table order settles shared patterns: in International "-.--." is listed for "^" and later for
// "(", so it decodes as "^".
std::string_view lookupCharacter(CodeTable table, std::string_view pattern) {
  const auto found =
      std::find_if(table.begin(), table.end(), [pattern](const CodeEntry& entry) { return entry.pattern == pattern; });
  return found == table.end() ? std::string_view{"\\"} : found->character;
}

std::string_view lookupPattern(CodeTable table, std::string_view character) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [character](const CodeEntry& entry) { return entry.character == character; });
  return found == table.end() ? std::string_view{} : found->pattern;
}

}  // namespace morse
