// A scripted input of the headless machine that cannot be used: the message names
// the file (and line) and says what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace pc {

class HeadlessInputError : public std::runtime_error {
 public:
  explicit HeadlessInputError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pc
