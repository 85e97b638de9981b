// A headless PC whose disk is a fresh scratch folder, for tests that read and
// write the Morse layer's files through the console.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"
#include "tests/console/console_rig.h"

namespace morse {

using console::testing::error_number;

class FileMachine {
 public:
  FileMachine() { host_.attach(pc_); }
  FileMachine(const FileMachine&) = delete;
  FileMachine& operator=(const FileMachine&) = delete;

  console::Console& console() { return console_; }

  void writeFile(std::string_view name, std::string_view bytes) const { disk_.write(std::string(name), bytes); }
  std::string readFile(std::string_view name) const { return disk_.read(std::string(name)); }

 private:
  console::testing::ScratchDirectory disk_;
  pc::HeadlessHost host_{pc::HeadlessScript{}};
  pc::Pc pc_{host_, pc::PcConfig{.current_directory = disk_.path()}};
  console::Console console_{pc_};
};

}  // namespace morse
