/*
 * The constructor claims a name by creating the file, and the destructor discards that file unless
 * moveOver has succeeded.
 */
#include "recorder/temporary_file.h"

#include "console/console_error.h"

namespace recorder {

std::string temporaryNameFor(std::string_view target, int attempt) {
  // The separator stays with the folder: LOGS\A.DAT at attempt 2 gives LOGS\FLSAVE2.$$$, and a
  // bare A.DAT gives FLSAVE2.$$$.
  const std::size_t folderEnd = target.find_last_of("\\/");
  const std::string_view folder = folderEnd == std::string_view::npos ? "" : target.substr(0, folderEnd + 1);
  return std::string(folder) + "FLSAVE" + (attempt == 0 ? "" : std::to_string(attempt)) + ".$$$";
}

TemporaryFile::TemporaryFile(console::Console& console, std::string_view target) : console_(console) {
  for (int attempt = 0;; ++attempt) {
    name_ = temporaryNameFor(target, attempt);
    try {
      console.create_output(name_);
      return;
    } catch (const console::ConsoleError& error) {
      // Only a name already taken leads to another attempt; other errors reach the caller at once.
      if (error.number() != console::error::file_exists || attempt == lastTemporaryAttempt) throw;
    }
  }
}

TemporaryFile::~TemporaryFile() {
  if (!moved_) console_.restore().discard_file(name_);
}

void TemporaryFile::moveOver(std::string_view target) {
  console_.replace_file(name_, target);
  moved_ = true;
}

}  // namespace recorder
