#include "pc/host/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>

namespace pc {
namespace {

std::runtime_error sdl_failure(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

// The cursor is an underline in the two bottom pixel rows of its cell, as on a VGA card.
constexpr int cursor_first_row = cell_height - 2;

}  // namespace

SdlWindow::SdlWindow(const std::string& title, int scale) {
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, graphics_width,
                             frame_height_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) throw sdl_failure("cannot open a window");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    throw sdl_failure("cannot draw in the window");
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, graphics_width,
                               graphics_height);
  if (texture_ == nullptr) {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    throw sdl_failure("cannot make the screen texture");
  }
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  scale_ = scale > 0 ? scale : largest_scale();
  apply_size();
}

SdlWindow::~SdlWindow() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

int SdlWindow::largest_scale() const {
  SDL_Rect usable{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / graphics_width, usable.h / graphics_height));
}

void SdlWindow::next_scale() {
  scale_ = scale_ >= largest_scale() ? 1 : scale_ + 1;
  apply_size();
}

void SdlWindow::apply_size() {
  SDL_SetWindowSize(window_, graphics_width * scale_, frame_height_ * scale_);
  SDL_RenderSetLogicalSize(renderer_, graphics_width, frame_height_);
}

void SdlWindow::show(const Screen& screen, bool cursor_lit) {
  const Picture picture = render_picture(screen);
  if (picture.height != frame_height_) {
    frame_height_ = picture.height;
    apply_size();
  }
  frame_.resize(picture.pixels.size());
  std::transform(picture.pixels.begin(), picture.pixels.end(), frame_.begin(),
                 [](std::uint8_t colour) { return palette_rgb[colour & 15u]; });
  if (cursor_lit && screen.cursor_row >= 1 && screen.cursor_row <= screen.rows() && screen.cursor_column >= 1 &&
      screen.cursor_column <= text_columns) {
    const std::uint8_t colour = screen.cell(screen.cursor_row, screen.cursor_column).colour;
    const std::uint32_t rgb = palette_rgb[colour == 0 ? 7 : colour & 15u];
    const int left = (screen.cursor_column - 1) * cell_width;
    for (int y = cursor_first_row; y < cell_height; ++y) {
      const int row = (screen.cursor_row - 1) * cell_height + y;
      std::fill_n(frame_.begin() + row * picture.width + left, cell_width, rgb);
    }
  }
  const SDL_Rect area{0, 0, picture.width, picture.height};
  SDL_UpdateTexture(texture_, &area, frame_.data(), picture.width * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, &area, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace pc
