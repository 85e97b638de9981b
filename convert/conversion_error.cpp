/*
 * Puts the file name, and the line number when it is above 0, before the problem.
 */
#include "convert/conversion_error.h"

namespace convert {

std::string describe(const ConversionError& error, std::string_view file) {
  std::string text(file);
  if (error.line > 0) text += ":" + std::to_string(error.line);
  return text + ": " + error.what();
}

}  // namespace convert
