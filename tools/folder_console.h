// A folder of the host's disk seen through the kit's own console, on a quiet headless
// PC whose disk it is: the tools read and write recording files there byte for byte as
// the programs do.
#pragma once

#include <filesystem>

#include "console/console.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"

namespace tools {

class FolderConsole {
 public:
  explicit FolderConsole(const std::filesystem::path& folder);
  console::Console& console() { return console_; }

 private:
  pc::HeadlessHost host_;
  pc::Pc machine_;
  console::Console console_;
};

}  // namespace tools
