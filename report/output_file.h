// A file the report writes: the bytes go to a temporary file beside it, renamed into
// place only once all of them are written, so that a run that fails leaves the
// previous file whole.
#pragma once

#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace report {

class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path file);
  ~OutputFile();  // a file never committed leaves nothing behind
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False, with the system's reason on `errors`, when the temporary file cannot be made.
  bool open(std::ostream& errors);
  void write(std::string_view bytes);
  // Closes and renames into place; false, with the reason on `errors`, when any
  // write failed or the rename did.
  bool commit(std::ostream& errors);
  void discard();
  const std::filesystem::path& path() const { return file_; }

 private:
  bool fail(std::ostream& errors, int number);

  std::filesystem::path file_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  int error_ = 0;  // the first errno of a failed write
};

// Writes a whole file at once through a temporary one.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::ostream& errors);

}  // namespace report
