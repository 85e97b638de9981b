// A headless PC whose disk is a fresh temporary folder, for tests that read and
// write the Morse layer's files through the console.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "console/console.h"
#include "pc/host/headless/headless_host.h"
#include "pc/pc.h"

namespace morse {

inline std::filesystem::path makeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fistlab-morse-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

class FileMachine {
 public:
  FileMachine() : folder_(makeTemporaryFolder()), pc_(host_, pc::PcConfig{.current_directory = folder_}) {
    host_.attach(pc_);
  }
  ~FileMachine() { std::filesystem::remove_all(folder_); }
  FileMachine(const FileMachine&) = delete;
  FileMachine& operator=(const FileMachine&) = delete;

  console::Console& console() { return console_; }

  void writeFile(std::string_view name, std::string_view bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  std::string readFile(std::string_view name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path folder_;
  pc::HeadlessHost host_{pc::HeadlessScript{}};
  pc::Pc pc_;
  console::Console console_{pc_};
};

// Runs `action` and returns the number of the console error it raises, or 0.
template <typename Action>
int errorNumberOf(Action action) {
  try {
    action();
  } catch (const console::ConsoleError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace morse
