// The temporary file of one save: made under a name that no file had, so that nothing
// but this file is ever removed, and removed on every way out (an error, a break)
// unless it has been moved over its target.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace recorder {

// The names tried in turn: the target's folder, "FLSAVE.$$$" first (attempt 0), then
// "FLSAVE1.$$$" up to the last attempt.
inline constexpr int lastTemporaryAttempt = 99;
std::string temporaryNameFor(std::string_view target, int attempt);

class TemporaryFile {
 public:
  // Creates the file and leaves it open for output; error 58 when every name is taken,
  // or the error that the creation met.
  TemporaryFile(console::Console& console, std::string_view target);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  const std::string& name() const { return name_; }
  // Replaces the target with the file (closed by then); on an error the file stays
  // temporary.
  void moveOver(std::string_view target);

 private:
  console::Console& console_;
  std::string name_;
  bool moved_ = false;
};

}  // namespace recorder
