// The window that shows the emulated screen: 640x400 (text) or 640x480 (graphics),
// with the blinking cursor of reply entry. The picture is drawn at the largest whole
// scale that fits the window, centred on black; a window too small for scale 2 gets
// the largest size that fits, drawn at the next whole scale and then smoothed down
// in one step, so the pixels stay as sharp as the size allows. Where SDL draws in
// software, only the part of the picture that changed is drawn and sent again (a
// blink of the cursor is one character cell), at a whole scale.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/sdl/changed_area.h"
#include "hosts/sdl/sdl_owned.h"
#include "pc/screen.h"

namespace pc {

class SdlWindow {
 public:
  // scale 0 picks the largest size that fits the display. Throws std::runtime_error
  // when no window can be made.
  SdlWindow(const std::string& title, int scale);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Draws the screen; `cursor_lit` is the blink phase of a visible cursor.
  void show(const Screen& screen, bool cursor_lit);
  // Draws a picture of 640 x (size / 640) pixels, 0xRRGGBB each.
  void show_frame(std::vector<std::uint32_t> frame);
  // The next size that fits: the whole scales, then (on a display too small for scale
  // 2) the largest that fits; back to scale 1 after the largest.
  void next_size();
  // Fullscreen on the window's display, or back to the window.
  void toggle_fullscreen();
  void set_title(const std::string& title);
  std::uint32_t id() const;
  SDL_Window* sdl_window() { return window_.get(); }
  SDL_Renderer* sdl_renderer() { return renderer_.get(); }
  // What was drawn last, as 0xRRGGBB per pixel of the emulated screen.
  const std::vector<std::uint32_t>& last_frame() const { return frame_; }

 private:
  // The sizes F11 steps through on the window's display, as scales of the picture.
  std::vector<double> sizes() const;
  void set_icon();
  // Makes `next` the frame shown; the frame before is left in it.
  void present(std::vector<std::uint32_t>& next);
  // Draws the whole of frame_ in the window.
  void present_frame();
  // Draws the part of frame_ that `changed` since the frame before straight on the
  // window's surface; false where only a whole frame can be drawn.
  bool present_change(const ChangedArea& changed);
  // Notes the window events after which the whole window is drawn again (exposed,
  // resized, another display...), whoever takes them from SDL's queue.
  static int watch_events(void* self, SDL_Event* event);
  int display() const;
  void apply_size();
  // The picture's place in the window's drawing area of `width` x `height`.
  struct Placement {
    SDL_Rect area{};
    int drawn_scale = 1;  // the whole scale drawn before any smoothing
    bool smoothed = false;
  };
  Placement place(int width, int height) const;
  SDL_Texture* scaled_texture(int width, int height);

  SdlWindowPtr window_;
  SdlRendererPtr renderer_;
  SdlTexturePtr texture_;
  SdlTexturePtr scaled_;  // the picture at a whole scale, for the smooth step
  int scaled_width_ = 0;
  int scaled_height_ = 0;
  double scale_ = 1;
  int frame_height_ = 400;
  std::vector<std::uint32_t> frame_;
  std::vector<std::uint32_t> spare_;  // the next frame is made in it
  // SDL's software renderer draws on the window's surface, which can be drawn on in
  // part and sent in part.
  bool draws_on_window_surface_ = false;
  std::atomic<bool> whole_due_{true};
  // The size of the drawing area when the whole frame was last drawn.
  int presented_width_ = 0;
  int presented_height_ = 0;
};

}  // namespace pc
