/*
 * Sends key events to a window over one X connection and records, over a second one, the Space
 * changes the server delivers back. The constructor prepares both connections before it starts a
 * thread; from then until the destructor joins it, that thread alone uses the second connection.
 * It appends each change to a list under a mutex, and space_changes() copies the list out under
 * the same mutex.
 */
#include "bench/x11_keyer/x11_keyer.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <stdexcept>

namespace bench {
namespace {

std::uint64_t steady_ns() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

X11Keyer::X11Keyer(Window target) : target_(target) {
  keying_ = XOpenDisplay(nullptr);
  watching_ = XOpenDisplay(nullptr);
  if (keying_ == nullptr || watching_ == nullptr) throw std::runtime_error("cannot open the X display");
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(keying_, &event_base, &error_base, &major, &minor)) {
    throw std::runtime_error("the X server has no XTest");
  }
  // Held keys must not repeat: a long dash would read as several.
  XAutoRepeatOff(keying_);
  XSetInputFocus(keying_, target_, RevertToParent, CurrentTime);
  XSync(keying_, False);
  XSelectInput(watching_, target_, KeyPressMask | KeyReleaseMask);
  // Waits until the server has handled the selection, so that a key sent right after construction
  // is already reported here.
  XSync(watching_, False);
  reader_ = std::thread([this] { read_events(); });
}

X11Keyer::~X11Keyer() {
  stop_ = true;
  // The thread must end before its connection is closed below. It sees stop_ after one poll
  // timeout at the latest once its queue is drained.
  reader_.join();
  XAutoRepeatOn(keying_);
  XCloseDisplay(keying_);
  XCloseDisplay(watching_);
}

void X11Keyer::read_events() {
  const KeyCode space = XKeysymToKeycode(watching_, XK_space);
  pollfd connection{ConnectionNumber(watching_), POLLIN, 0};
  while (!stop_) {
    // Drain Xlib's own queue before polling: events it has already read from the socket would not
    // wake poll().
    while (XPending(watching_) > 0) {
      XEvent event;
      XNextEvent(watching_, &event);
      if ((event.type != KeyPress && event.type != KeyRelease) || event.xkey.keycode != space) continue;
      // The server reports a release of a key that is up just before each press; only
      // real changes count.
      const bool down = event.type == KeyPress;
      std::lock_guard lock(mutex_);
      // An empty list counts as up, so a leading release is dropped. Press, release, release,
      // press is stored as down, up, down.
      if (down == (!changes_.empty() && changes_.back().down)) continue;
      changes_.push_back({down, static_cast<std::uint32_t>(event.xkey.time), steady_ns()});
    }
    poll(&connection, 1, 20);
  }
}

void X11Keyer::key(unsigned long keysym, bool down) {
  XTestFakeKeyEvent(keying_, XKeysymToKeycode(keying_, keysym), down ? True : False, CurrentTime);
  XFlush(keying_);
}

void X11Keyer::space(bool down) { key(XK_space, down); }

void X11Keyer::press(unsigned long keysym) {
  key(keysym, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  key(keysym, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

void X11Keyer::type_line(std::string_view text) {
  // Latin-1 keysyms equal the character codes, so 'A' is sent as the keysym of 'a' without Shift,
  // and digits pass unchanged.
  for (const char c : text) press(static_cast<unsigned long>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  press(XK_Return);
}

std::vector<KeyChange> X11Keyer::space_changes() {
  std::lock_guard lock(mutex_);
  return changes_;
}

}  // namespace bench
