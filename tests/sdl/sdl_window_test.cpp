#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "programs/program_entries.h"
#include "tests/sdl/sdl_fixture.h"
#include "tests/sdl/window_pictures.h"

namespace fistlab_test {
namespace {

std::vector<std::string> demo_replies(const std::string& program) {
  std::ifstream in(std::string(FISTLAB_KIT_DIR) + "/demo/" + program + ".replies");
  std::vector<std::string> replies;
  // An empty line stays as an empty reply, for which TypingHost presses only Return; a file that
  // cannot be opened gives no replies.
  for (std::string line; std::getline(in, line);) replies.push_back(line);
  return replies;
}

// Runs Varnost in the window with the demo replies; `look` sees each reply's screen.
void run_varnost_in_window(SdlHostTest& test, int scale, const std::function<void(const pc::Screen&)>& look) {
  pc::SdlHostConfig config;
  config.scale = scale;
  config.sound = false;
  config.microphone = false;
  test.host_ = std::make_unique<pc::SdlHost>(config);
  TypingHost typing(*test.host_, demo_replies("varnost"), look);
  pc::Pc machine(typing, {.current_directory = FISTLAB_KIT_DIR, .bytes_free = programs::headless_bytes_free});
  test.host_->attach(machine);
  console::Console console(machine);
  EXPECT_EQ(console::run_program(console, programs::varnost_main), console::RunOutcome::Ended);
}

TEST_F(SdlHostTest, AnalyzerInTheWindowShowsWhatTheHeadlessMachineShows) {
  const std::vector<ReplyPicture> expected =
      headless_pictures(programs::varnost_main, FISTLAB_KIT_DIR, demo_replies("varnost"));
  std::vector<std::vector<std::uint32_t>> frames;
  run_varnost_in_window(*this, 1, [&](const pc::Screen&) { frames.push_back(host().window().last_frame()); });
  ASSERT_EQ(frames.size(), expected.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!shows_picture(frames[i], expected[i]))
      write_mismatch(dir_.string() + "-mismatch", i + 1, expected[i], frames[i]);
  }
}

TEST_F(SdlHostTest, CursorBlinksDuringReplyEntry) {
  pc::SdlHostConfig config;
  config.sound = false;
  config.microphone = false;
  start(config);
  pc::Screen& screen = machine().screen();
  screen.cursor_row = 3;
  screen.cursor_column = 5;
  screen.cursor_visible = true;
  std::set<std::vector<std::uint32_t>> frames;
  // The guard is against a hang only: a busy machine may hold the thread up for long.
  const std::uint64_t give_up_ns = host().now_ns() + 30'000'000'000ULL;
  while (frames.size() < 2 && host().now_ns() < give_up_ns) {
    machine().present();
    run_for_ns(20'000'000);
    frames.insert(host().window().last_frame());
  }
  ASSERT_EQ(frames.size(), 2u);
  const ReplyPicture plain = reply_picture_of(screen);
  for (const auto& frame : frames) EXPECT_TRUE(shows_picture(frame, plain));
}

// Four bytes as a number, the first the most significant.
std::uint32_t big_endian(const unsigned char* p) {
  // Each byte is widened before its shift, because a promoted int could overflow at 24 bits. Bytes
  // 00 00 01 02 give 258.
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The X screen of Xvfb as it is now, read from the file that Xvfb -fbdir keeps (XWD).
class XvfbScreen {
 public:
  explicit XvfbScreen(std::string path) : path_(std::move(path)) {}

  // The 0xRRGGBB pixels of a rectangle at `scale`, each picture pixel the top left of
  // its scale x scale block; empty when a block is not of one colour.
  std::vector<std::uint32_t> read(int left, int top, int width, int height, int scale) const {
    const std::vector<unsigned char> bytes = whole_file();
    const auto field = [&](int index) { return big_endian(&bytes[static_cast<std::size_t>(index) * 4]); };
    if (bytes.size() < 100) return {};
    const std::uint32_t header_size = field(0);
    const std::uint32_t screen_width = field(4);
    const std::uint32_t screen_height = field(5);
    const bool msb_first = field(7) != 0;
    const std::uint32_t bits_per_pixel = field(11);
    const std::uint32_t bytes_per_line = field(12);
    const std::uint32_t colours = field(19);
    const std::size_t pixels_at = header_size + colours * 12u;
    if (bits_per_pixel != 32 || left < 0 || top < 0 ||
        static_cast<std::uint32_t>(left + width * scale) > screen_width ||
        static_cast<std::uint32_t>(top + height * scale) > screen_height) {
      return {};
    }
    const auto pixel = [&](int x, int y) {
      const auto* p =
          &bytes[pixels_at + static_cast<std::size_t>(y) * bytes_per_line + static_cast<std::size_t>(x) * 4];
      const unsigned char reversed[4] = {p[3], p[2], p[1], p[0]};
      return big_endian(msb_first ? p : reversed) & 0xFFFFFFu;
    };
    if (bytes.size() < pixels_at + static_cast<std::size_t>(screen_height) * bytes_per_line) return {};
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t colour = pixel(left + x * scale, top + y * scale);
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            if (pixel(left + x * scale + dx, top + y * scale + dy) != colour) return {};
          }
        }
        frame[static_cast<std::size_t>(y * width + x)] = colour;
      }
    }
    return frame;
  }

 private:
  // The frame buffer is several megabytes: it is read in one call.
  std::vector<unsigned char> whole_file() const {
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return {};
    return bytes;
  }

  std::string path_;
};

// Run by tests/sdl/run_under_xvfb.sh, which starts Xvfb and names its frame-buffer folder.
class XvfbWindowTest : public SdlHostTest {
 public:
  // Set before the test body creates its host; the 1 replaces any value already in the
  // environment.
  XvfbWindowTest() { ::setenv("SDL_VIDEODRIVER", "x11", 1); }
};

TEST_F(XvfbWindowTest, ScreenshotOfTheWindowShowsWhatTheHeadlessMachineShows) {
  const char* fb_dir = std::getenv("FISTLAB_XVFB_FBDIR");
  if (fb_dir == nullptr) GTEST_SKIP() << "needs Xvfb: run through tests/sdl/run_under_xvfb.sh";
  const XvfbScreen screen(std::string(fb_dir) + "/Xvfb_screen0");
  const std::vector<ReplyPicture> expected =
      headless_pictures(programs::varnost_main, FISTLAB_KIT_DIR, demo_replies("varnost"));
  constexpr int scale = 2;
  std::size_t reply = 0;
  run_varnost_in_window(*this, scale, [&](const pc::Screen&) {
    ASSERT_LT(reply, expected.size());
    const ReplyPicture& want = expected[reply++];
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(host().window().sdl_window(), &left, &top);
    // The X server draws a moment after the frame is sent; look until it shows (or
    // give up after a few seconds rather than hang).
    std::vector<std::uint32_t> shot;
    for (int attempt = 0; attempt < 200; ++attempt) {
      host().pump_events();
      shot = screen.read(left, top, want.picture.width, want.picture.height, scale);
      if (shows_picture(shot, want)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    write_mismatch(dir_.string() + "-mismatch", reply, want, shot);
  });
  EXPECT_EQ(reply, expected.size());
}

}  // namespace
}  // namespace fistlab_test
