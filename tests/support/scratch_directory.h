// A fresh folder for one test under the system's temporary folder, removed again at
// the end. Its name carries the test's name, the process id (two runs of the suite
// at once keep apart) and a serial number (several in one test).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes the bytes as the file `name` of the folder; returns its path.
  std::filesystem::path write(const std::string& name, std::string_view bytes) const;
  // The bytes of the file `name`; empty for a missing file.
  std::string read(const std::string& name) const;
  // Copies a file into the folder under its own name.
  void copy_in(const std::filesystem::path& file) const;

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
