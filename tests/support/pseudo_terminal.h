// A pseudo-terminal pair, closed again at the end: a terminal the system does not list
// as a serial port, and one without modem lines.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace test_support {

class PseudoTerminal {
 public:
  PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname(master_) == nullptr)
      throw std::runtime_error("cannot open a pseudo-terminal");
    path_ = ptsname(master_);
  }
  ~PseudoTerminal() { close(master_); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The terminal's own side, /dev/pts/N.
  const std::string& path() const { return path_; }

 private:
  int master_;
  std::string path_;
};

}  // namespace test_support
