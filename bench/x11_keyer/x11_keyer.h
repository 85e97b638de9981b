// The benchmark's operator: another X client that keys a window through the X server
// (XTest) and reads back, as a third client of the same window, the server's own time
// of every Space change it caused.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace bench {

struct KeyChange {
  bool down = false;
  std::uint32_t server_ms = 0;    // the X server's event time
  std::uint64_t received_ns = 0;  // steady clock, when the change reached this client
};

class X11Keyer {
 public:
  // Opens two connections to the display of DISPLAY; throws std::runtime_error when the
  // display or XTest is missing.
  explicit X11Keyer(Window target);
  ~X11Keyer();
  X11Keyer(const X11Keyer&) = delete;
  X11Keyer& operator=(const X11Keyer&) = delete;

  void space(bool down);
  // Types the text (digits and capitals) and Return.
  void type_line(std::string_view text);
  void press(unsigned long keysym);

  // The Space changes the server reported so far.
  std::vector<KeyChange> space_changes();

 private:
  void key(unsigned long keysym, bool down);
  void read_events();

  Display* keying_ = nullptr;
  Display* watching_ = nullptr;
  Window target_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<KeyChange> changes_;
  std::thread reader_;
};

}  // namespace bench
