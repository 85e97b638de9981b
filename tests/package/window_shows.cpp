// window-shows WINDOW PICTURE.png [ROW...]: waits (10 s at most) until the X window
// shows the headless machine's screen capture at a whole scale, the cell of a blinking
// cursor and the text rows named (from 1) aside. Exit status 0 when it does, 1 when it
// never did (the last look is written as PICTURE.png-window.ppm), 2 for a bad command
// line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pc/screen.h"
#include "tools/png_image.h"

namespace {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

std::optional<Frame> window_frame(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return std::nullopt;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  Frame frame{attributes.width, attributes.height, {}};
  frame.rgb.reserve(static_cast<std::size_t>(frame.width * frame.height));
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) frame.rgb.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
  }
  XDestroyImage(image);
  return frame;
}

// Whether the frame shows the picture at `top`: every pixel but those of the rows left
// out and of one text cell (where a cursor may blink) the same.
bool shows_at(const Frame& frame, int scale, int left, int top, const std::vector<std::uint32_t>& picture,
              int picture_height, const std::vector<int>& rows_left_out) {
  std::optional<std::pair<int, int>> odd_cell;
  for (int y = 0; y < picture_height; ++y) {
    if (std::find(rows_left_out.begin(), rows_left_out.end(), y / pc::cell_height + 1) != rows_left_out.end()) continue;
    for (int x = 0; x < pc::graphics_width; ++x) {
      const std::uint32_t shown =
          frame.rgb[static_cast<std::size_t>((top + y * scale) * frame.width + left + x * scale)];
      if (shown == picture[static_cast<std::size_t>(y * pc::graphics_width + x)]) continue;
      const std::pair<int, int> cell{y / pc::cell_height, x / pc::cell_width};
      if (odd_cell && *odd_cell != cell) return false;
      odd_cell = cell;
    }
  }
  return true;
}

// The picture fills the window's width; it stands centred in its height, or at the top
// while the window has yet to take the picture's height.
bool shows(const Frame& frame, const std::vector<std::uint32_t>& picture, int picture_height,
           const std::vector<int>& rows_left_out) {
  const int scale = std::min(frame.width / pc::graphics_width, frame.height / picture_height);
  if (scale < 1) return false;
  const int left = (frame.width - pc::graphics_width * scale) / 2;
  const int centred = (frame.height - picture_height * scale) / 2;
  return shows_at(frame, scale, left, centred, picture, picture_height, rows_left_out) ||
         shows_at(frame, scale, left, 0, picture, picture_height, rows_left_out);
}

void write_ppm(const std::string& path, const Frame& frame) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
  for (const std::uint32_t pixel : frame.rgb) {
    out.put(static_cast<char>(pixel >> 16)).put(static_cast<char>(pixel >> 8)).put(static_cast<char>(pixel));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: window-shows WINDOW PICTURE.png [ROW...]\n";
    return 2;
  }
  std::vector<int> rows_left_out;
  for (int i = 3; i < argc; ++i) rows_left_out.push_back(std::atoi(argv[i]));
  const Window window = std::strtoul(argv[1], nullptr, 0);
  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const std::optional<tools::PngImage> png = tools::readPng(bytes);
  if (!png || png->channels != 1 || png->width != pc::graphics_width) {
    std::cerr << "window-shows: " << argv[2] << " is no screen capture\n";
    return 2;
  }
  std::vector<std::uint32_t> picture;
  for (const std::uint8_t colour : png->pixels) picture.push_back(pc::palette_rgb[colour & 15u]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "window-shows: no display\n";
    return 2;
  }
  std::optional<Frame> last;
  bool shown = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!shown && std::chrono::steady_clock::now() < give_up) {
    last = window_frame(display, window);
    shown = last && shows(*last, picture, png->height, rows_left_out);
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XCloseDisplay(display);
  if (shown) return 0;
  if (last) write_ppm(std::string(argv[2]) + "-window.ppm", *last);
  std::cerr << "window-shows: the window never showed " << argv[2] << "\n";
  return 1;
}
