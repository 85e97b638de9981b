/*
 * Turns the emulated screen into palette colours, uploads them to one streaming texture and lets
 * SDL scale that into the window. The scale and the current picture height together fix the window
 * size and SDL's logical size, so a change to either must be followed by apply_size. Drawing does
 * this itself when the picture height changes.
 */
#include "pc/host/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "pc/host/sdl/sdl_failure.h"

namespace pc {

SdlWindow::SdlWindow(const std::string& title, int scale) {
  // No window exists yet to ask for its display, so display 0 is measured.
  scale_ = scale > 0 ? scale : largest_scale(0);
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, graphics_width * scale_,
                                 frame_height_ * scale_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (window_ == nullptr) throw sdl_failure("cannot open a window");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (renderer_ == nullptr) throw sdl_failure("cannot draw in the window");
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   graphics_width, graphics_height));
  if (texture_ == nullptr) throw sdl_failure("cannot make the screen texture");
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE);
  apply_size();
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_.get()); }

int SdlWindow::display() const { return std::max(0, SDL_GetWindowDisplayIndex(window_.get())); }

int SdlWindow::largest_scale(int display_index) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display_index, &usable) != 0) return 1;
  // Measured with the graphics height, so a switch from text to graphics still fits: 1920x1040
  // usable gives min(3, 2) = 2.
  return std::max(1, std::min(usable.w / graphics_width, usable.h / graphics_height));
}

void SdlWindow::next_scale() {
  // A scale already above the largest, say 3 where 2 fits, also wraps to 1.
  scale_ = scale_ >= largest_scale(display()) ? 1 : scale_ + 1;
  apply_size();
}

void SdlWindow::apply_size() {
  const int width = graphics_width * scale_;
  const int height = frame_height_ * scale_;
  SDL_SetWindowSize(window_.get(), width, height);
  SDL_RenderSetLogicalSize(renderer_.get(), graphics_width, frame_height_);
  // A window that grew past the edge of the display is moved back into view.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display(), &usable) != 0) return;
  int left = 0;
  int top = 0;
  SDL_GetWindowPosition(window_.get(), &left, &top);
  // With 1920 usable from 0 and a width of 1280, left 900 becomes 640. The outer max wins for an
  // oversized window, keeping its left edge in view.
  const int new_left = std::max(usable.x, std::min(left, usable.x + usable.w - width));
  const int new_top = std::max(usable.y, std::min(top, usable.y + usable.h - height));
  if (new_left != left || new_top != top) SDL_SetWindowPosition(window_.get(), new_left, new_top);
}

void SdlWindow::show(const Screen& screen, bool cursor_lit) {
  // The picture shows a visible cursor; in the dark half of its blink it is left out.
  Picture picture;
  if (screen.cursor_visible && !cursor_lit) {
    Screen without_cursor = screen;
    without_cursor.cursor_visible = false;
    picture = render_picture(without_cursor);
  } else {
    picture = render_picture(screen);
  }
  if (picture.height != frame_height_) {
    frame_height_ = picture.height;
    apply_size();
  }
  frame_.resize(picture.pixels.size());
  // The mask keeps the index within the 16 colours.
  std::transform(picture.pixels.begin(), picture.pixels.end(), frame_.begin(),
                 [](std::uint8_t colour) { return palette_rgb[colour & 15u]; });
  const SDL_Rect area{0, 0, picture.width, picture.height};
  SDL_UpdateTexture(texture_.get(), &area, frame_.data(), picture.width * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  // Copies only the rows just uploaded; a 400-line picture leaves older rows below it in the
  // texture.
  SDL_RenderCopy(renderer_.get(), texture_.get(), &area, nullptr);
  SDL_RenderPresent(renderer_.get());
}

}  // namespace pc
