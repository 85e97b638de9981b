// The window that shows the emulated screen: 640x400 (text) or 640x480 (graphics)
// at an integer scale, with the blinking cursor of reply entry.
#pragma once

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/host/sdl/sdl_owned.h"
#include "pc/screen.h"

namespace pc {

class SdlWindow {
 public:
  // scale 0 picks the largest that fits the display. Throws std::runtime_error when
  // no window can be made.
  SdlWindow(const std::string& title, int scale);

  // Draws the screen; `cursor_lit` is the blink phase of a visible cursor.
  void show(const Screen& screen, bool cursor_lit);
  // The next integer scale that fits, back to 1 after the largest.
  void next_scale();
  std::uint32_t id() const;
  SDL_Window* sdl_window() { return window_.get(); }
  // What was drawn last, as 0xRRGGBB per pixel of the emulated screen.
  const std::vector<std::uint32_t>& last_frame() const { return frame_; }

 private:
  static int largest_scale(int display_index);
  int display() const;
  void apply_size();

  SdlWindowPtr window_;
  SdlRendererPtr renderer_;
  SdlTexturePtr texture_;
  int scale_ = 1;
  int frame_height_ = 400;
  std::vector<std::uint32_t> frame_;
};

}  // namespace pc
