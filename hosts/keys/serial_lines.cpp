/*
 * Reads CTS, DSR and DCD and raises DTR and RTS on a serial port in two ways, behind one
 * interface. open_serial_lines picks libserialport when it finds the device and plain ioctls
 * otherwise. Both ways throw SerialLinesError with the device's name, at opening and at later
 * calls alike, so a failed read is an exception and not a line that looks off.
 */
#include "hosts/keys/serial_lines.h"

#include <fcntl.h>
#include <libserialport.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pc {
namespace {

struct PortCloser {
  void operator()(sp_port* port) const {
    sp_close(port);
    sp_free_port(port);
  }
};

// Copies the text before freeing it, as libserialport allocates the message for the caller.
std::string last_error() {
  char* message = sp_last_error_message();
  std::string text = message != nullptr ? message : "unknown error";
  sp_free_error_message(message);
  return text;
}

void check(sp_return result, const std::string& device, const char* doing) {
  if (result < 0) throw SerialLinesError(device + ": cannot " + doing + " (" + last_error() + ")");
}

class PortLines final : public SerialLines {
 public:
  explicit PortLines(const std::string& device) : device_(device) {
    sp_port* port = nullptr;
    check(sp_get_port_by_name(device.c_str(), &port), device, "find the port");
    // check is not used here because the port must be freed before the throw: port_ does not own
    // it until it is open, so that PortCloser closes only opened ports.
    if (sp_open(port, SP_MODE_READ_WRITE) < 0) {
      const std::string reason = last_error();
      sp_free_port(port);
      throw SerialLinesError(device + ": cannot open the port (" + reason + ")");
    }
    port_.reset(port);
  }

  void raise_outputs() override {
    check(sp_set_dtr(port_.get(), SP_DTR_ON), device_, "raise DTR");
    check(sp_set_rts(port_.get(), SP_RTS_ON), device_, "raise RTS");
  }

  ModemInputs read_inputs() override {
    sp_signal signals{};
    check(sp_get_signals(port_.get(), &signals), device_, "read the modem lines");
    return {.cts = (signals & SP_SIG_CTS) != 0, .dsr = (signals & SP_SIG_DSR) != 0, .dcd = (signals & SP_SIG_DCD) != 0};
  }

 private:
  std::string device_;
  std::unique_ptr<sp_port, PortCloser> port_;
};

// A device opened by its path, for a port libserialport does not list (a
// pseudo-terminal, a Bluetooth rfcomm port): its modem lines through the terminal's
// own ioctls.
class DeviceLines final : public SerialLines {
 public:
  explicit DeviceLines(const std::string& device) : device_(device) {
    // O_NONBLOCK keeps open from waiting for a carrier, and O_NOCTTY keeps the port from becoming
    // the program's controlling terminal.
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw SerialLinesError(device + ": cannot open the port (" + std::strerror(errno) + ")");
    int bits = 0;
    // The lines are read once so that a device without them fails at opening. The destructor does
    // not run when the constructor throws, so the descriptor is closed here.
    if (::ioctl(fd_, TIOCMGET, &bits) < 0) {
      // Saved first, as close may change errno.
      const int error = errno;
      ::close(fd_);
      if (error == ENOTTY || error == EINVAL)
        throw SerialLinesError(device + ": the port has no modem lines (CTS, DSR, DCD) for a key");
      throw SerialLinesError(device + ": cannot read the modem lines (" + std::strerror(error) + ")");
    }
  }
  DeviceLines(const DeviceLines&) = delete;
  DeviceLines& operator=(const DeviceLines&) = delete;
  ~DeviceLines() override { ::close(fd_); }

  void raise_outputs() override {
    int bits = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd_, TIOCMBIS, &bits) < 0)
      throw SerialLinesError(device_ + ": cannot raise DTR and RTS (" + std::strerror(errno) + ")");
  }

  ModemInputs read_inputs() override {
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) < 0)
      throw SerialLinesError(device_ + ": cannot read the modem lines (" + std::strerror(errno) + ")");
    return {.cts = (bits & TIOCM_CTS) != 0, .dsr = (bits & TIOCM_DSR) != 0, .dcd = (bits & TIOCM_CAR) != 0};
  }

 private:
  std::string device_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<SerialLines> open_serial_lines(const std::string& device) {
  // libserialport finds only the ports the system lists; any other path is opened as
  // it stands, and a failure then is that path's own, not a stale one.
  sp_port* listed = nullptr;
  if (sp_get_port_by_name(device.c_str(), &listed) < 0) return std::make_unique<DeviceLines>(device);
  // The lookup only chose the way; PortLines looks the port up again and owns its own handle.
  sp_free_port(listed);
  return std::make_unique<PortLines>(device);
}

std::vector<std::string> serial_port_descriptions() {
  std::vector<std::string> descriptions;
  sp_port** ports = nullptr;
  if (sp_list_ports(&ports) < 0) return descriptions;
  // The list ends with a null pointer. Its names belong to it, so they are copied before it is
  // freed.
  for (sp_port** port = ports; *port != nullptr; ++port) {
    std::string text = sp_get_port_name(*port);
    if (const char* description = sp_get_port_description(*port); description != nullptr && *description != '\0')
      text += std::string(" (") + description + ")";
    descriptions.push_back(text);
  }
  sp_free_port_list(ports);
  return descriptions;
}

}  // namespace pc
