// A serial port's modem lines, as the key wired between an output line held on (DTR
// or RTS) and an input line (CTS, DSR or DCD) sees them. SerialLines is the whole
// of what the key needs from the operating system, so that a test can stand in for
// a port; open_serial_lines opens a real one through libserialport.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc {

enum class SerialInput { Cts, Dsr, Dcd };

struct ModemInputs {
  bool cts = false;
  bool dsr = false;
  bool dcd = false;
  bool on(SerialInput input) const { return input == SerialInput::Cts ? cts : input == SerialInput::Dsr ? dsr : dcd; }
};

// A port that cannot be opened or read; the message says why.
struct SerialLinesError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SerialLines {
 public:
  virtual ~SerialLines() = default;
  // Turns DTR and RTS on, to feed the key.
  virtual void raise_outputs() = 0;
  virtual ModemInputs read_inputs() = 0;
};

std::unique_ptr<SerialLines> open_serial_lines(const std::string& device);

// The serial ports the system has, each with what it says it is.
std::vector<std::string> serial_port_descriptions();

}  // namespace pc
