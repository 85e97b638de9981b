// The real `fistlab quenlow` in an X11 window under Xvfb, keyed through XTest like a
// user at the keyboard, and ended while the operator is keying in every way a window
// program can be ended: what was keyed is kept in IM-RECOV.DAT, said on the terminal,
// and the exit status is 0. Run by tests/sdl/run_under_xvfb.sh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

// After gtest, whose names (None) Xlib's macros would take.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/scratch_directory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void pause_for(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

// A user of the X display: finds the program's window, types into it, closes it.
class XUser {
 public:
  // A connection right after the last client went may be refused for a moment. A
  // window may go between listing it and asking its name (an earlier program's, on
  // its way out): Xlib's default would end the test for that.
  XUser() {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    for (int attempt = 0; attempt < 50 && display_ == nullptr; ++attempt) {
      display_ = XOpenDisplay(nullptr);
      if (display_ == nullptr) pause_for(100ms);
    }
  }
  ~XUser() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XUser(const XUser&) = delete;
  XUser& operator=(const XUser&) = delete;

  bool connected() const { return display_ != nullptr; }

  // The shown top-level window whose title starts so, waited for (a sanitizer build
  // starts slowly).
  std::optional<Window> wait_for_window(const std::string& title) {
    for (int attempt = 0; attempt < 600; ++attempt) {
      if (const std::optional<Window> window = find(DefaultRootWindow(display_), title)) return window;
      pause_for(50ms);
    }
    return std::nullopt;
  }

  void focus(Window window) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
  }

  void key(KeySym keysym, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
    XFlush(display_);
  }

  void press(KeySym keysym, std::optional<KeySym> held = std::nullopt) {
    if (held) key(*held, true);
    key(keysym, true);
    pause_for(30ms);
    key(keysym, false);
    if (held) key(*held, false);
    pause_for(30ms);
  }

  // What a window manager sends when the user clicks the window's close button.
  void close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  std::optional<Window> find(Window parent, const std::string& title) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, parent, &root, &up, &children, &count) == 0) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
        XWindowAttributes attributes{};
        const bool shown =
            XGetWindowAttributes(display_, children[i], &attributes) != 0 && attributes.map_state == IsViewable;
        if (shown && std::string_view(name).starts_with(title)) found = children[i];
        XFree(name);
      }
      if (!found) found = find(children[i], title);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  Display* display_ = nullptr;
};

struct Started {
  pid_t pid = 0;
  std::optional<Window> window;  // none: it did not start, or showed no window
};

// `fistlab quenlow --dir FOLDER` in an X11 window, its stderr in FOLDER/err.txt, and
// the window it shows (killed when none comes).
Started start_quenlow(XUser& user, const fs::path& folder) {
  const std::string fistlab = std::string(FISTLAB_BINARY_DIR) + "/programs/fistlab";
  const std::string err = (folder / "err.txt").string();
  std::vector<std::string> arguments = {fistlab, "quenlow", "--dir", folder.string(), "--key", "keyboard"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Started started;
  const int spawned = posix_spawn(&started.pid, fistlab.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return {};
  started.window = user.wait_for_window("Quenlow - ");
  if (!started.window) ::kill(started.pid, SIGKILL);
  return started;
}

// Its wait status; killed after 20 s, against a hang.
int wait_for_end(pid_t pid) {
  int status = 0;
  for (int waited = 0; ::waitpid(pid, &status, WNOHANG) == 0; ++waited) {
    if (waited == 400) ::kill(pid, SIGKILL);
    pause_for(50ms);
  }
  return status;
}

enum class WayOut { WindowClosed, CtrlC, CtrlBreak, Sigterm, Sighup, Sigint };

struct WayOutCase {
  const char* name;
  WayOut way;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const WayOutCase& value, std::ostream* out) { *out << value.name; }

class XvfbRecorderEndTest : public ::testing::TestWithParam<WayOutCase> {};

TEST_P(XvfbRecorderEndTest, KeepsWhatWasKeyed) {
  if (std::getenv("FISTLAB_XVFB_FBDIR") == nullptr)
    GTEST_SKIP() << "needs Xvfb: run through tests/sdl/run_under_xvfb.sh";
  XUser user;
  ASSERT_TRUE(user.connected());
  const test_support::ScratchDirectory dir;
  for (const char* name : {"IM-UNITS.DTA", "IM-SEND.TXT"}) {
    fs::copy_file(fs::path(FISTLAB_KIT_DIR) / name, dir.path() / name);
  }

  const auto [pid, window] = start_quenlow(user, dir.path());
  ASSERT_TRUE(window) << dir.read("err.txt");
  // Time for the program to reach its speed question and, after the reply, its
  // recording loop, on a busy machine too.
  user.focus(*window);
  pause_for(1000ms);
  for (const KeySym digit : {XK_2, XK_0, XK_Return}) user.press(digit);
  pause_for(1500ms);
  // Three marks of 100 ms, 100 ms apart, the key left up.
  for (int mark = 0; mark < 3; ++mark) {
    user.key(XK_space, true);
    pause_for(100ms);
    user.key(XK_space, false);
    pause_for(100ms);
  }
  pause_for(300ms);

  switch (GetParam().way) {
    case WayOut::WindowClosed:
      user.close(*window);
      break;
    case WayOut::CtrlC:
      user.press(XK_c, XK_Control_L);
      break;
    case WayOut::CtrlBreak:
      user.press(XK_Pause, XK_Control_L);
      break;
    case WayOut::Sigterm:
      ::kill(pid, SIGTERM);
      break;
    case WayOut::Sighup:
      ::kill(pid, SIGHUP);
      break;
    case WayOut::Sigint:
      ::kill(pid, SIGINT);
      break;
  }
  // Broken off from the keyboard, the window stays on its closing screen until Esc.
  if (GetParam().way == WayOut::CtrlC || GetParam().way == WayOut::CtrlBreak) {
    pause_for(1000ms);
    user.press(XK_Escape);
  }
  const int status = wait_for_end(pid);
  ASSERT_TRUE(WIFEXITED(status)) << dir.read("err.txt");
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string kept = (dir.path() / "IM-RECOV.DAT").lexically_normal().string();
  EXPECT_NE(dir.read("err.txt").find("fistlab: the recording was not saved: it is kept in " + kept + "\n"),
            std::string::npos)
      << dir.read("err.txt");
  // Three marks, the two spaces between them and the closing space (a mark the
  // program met late on a busy machine may have been missed).
  const std::string kept_file = dir.read("IM-RECOV.DAT");
  EXPECT_TRUE(kept_file.starts_with(" 7 \r\n") || kept_file.starts_with(" 5 \r\n")) << kept_file;
}

INSTANTIATE_TEST_SUITE_P(Quenlow, XvfbRecorderEndTest,
                         ::testing::Values(WayOutCase{"WindowClosed", WayOut::WindowClosed},
                                           WayOutCase{"CtrlC", WayOut::CtrlC},
                                           WayOutCase{"CtrlBreak", WayOut::CtrlBreak},
                                           WayOutCase{"Sigterm", WayOut::Sigterm}, WayOutCase{"Sighup", WayOut::Sighup},
                                           WayOutCase{"Sigint", WayOut::Sigint}),
                         [](const auto& test) { return std::string(test.param.name); });

// An error the program ends with is said with its number, meaning and file, and is
// exit status 1, once the user has closed the window that shows its "Error" line.
TEST(XvfbWindowErrorTest, NamesTheMissingFileAndEndsWith1) {
  if (std::getenv("FISTLAB_XVFB_FBDIR") == nullptr)
    GTEST_SKIP() << "needs Xvfb: run through tests/sdl/run_under_xvfb.sh";
  XUser user;
  ASSERT_TRUE(user.connected());
  const test_support::ScratchDirectory dir;
  const auto [pid, window] = start_quenlow(user, dir.path());
  ASSERT_TRUE(window) << dir.read("err.txt");
  pause_for(1000ms);
  user.close(*window);
  const int status = wait_for_end(pid);
  ASSERT_TRUE(WIFEXITED(status)) << dir.read("err.txt");
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(dir.read("err.txt").find("fistlab: Quenlow ended with error 53: file not found: " +
                                     (dir.path() / "IM-UNITS.DTA").lexically_normal().string() + "\n"),
            std::string::npos)
      << dir.read("err.txt");
}

}  // namespace
