#include "hosts/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/sdl/sdl_failure.h"
#include "hosts/sdl/window_icon.h"

namespace pc {
namespace {

int scaled(int length, double scale) { return std::max(1, static_cast<int>(std::lround(length * scale))); }

// Whether the renderer draws through an OpenGL that rasterizes on the CPU (Mesa's
// llvmpipe and softpipe, a machine or X server without a GPU): it spreads every frame
// over a thread per core, which costs several times what SDL's own software renderer
// does for a picture this small.
bool renders_gl_on_the_cpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int gl_renderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string != nullptr ? get_string(gl_renderer) : nullptr;
  if (name == nullptr) return false;
  std::string lower(reinterpret_cast<const char*>(name));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::ranges::any_of(std::array<std::string_view, 4>{"llvmpipe", "softpipe", "software", "swiftshader"},
                             [&](std::string_view cpu) { return lower.find(cpu) != std::string::npos; });
}

// An OpenGL that rasterizes on the CPU is tried and dropped (above), but the threads it
// starts as it loads would stay behind, idle: Mesa's llvmpipe starts none with
// LP_NUM_THREADS=0, and no shader cache thread without its cache. A user's own
// setting stays.
void start_no_software_gl_threads() {
  ::setenv("LP_NUM_THREADS", "0", 0);
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, int scale) {
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, graphics_width,
                                 frame_height_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  if (window_ == nullptr) throw sdl_failure("cannot open a window");
  set_icon();
  start_no_software_gl_threads();
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (renderer_ != nullptr && renders_gl_on_the_cpu(renderer_.get())) {
    renderer_.reset();
    // The window's own surface, not one more texture of that same OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (renderer_ == nullptr) throw sdl_failure("cannot draw in the window");
  SDL_RendererInfo info{};
  draws_on_window_surface_ =
      SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   graphics_width, graphics_height));
  if (texture_ == nullptr) throw sdl_failure("cannot make the screen texture");
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  SDL_AddEventWatch(&SdlWindow::watch_events, this);
  scale_ = scale > 0 ? scale : sizes().back();
  apply_size();
  // Shown once it has its icon and size, so the desktop sees them from the start.
  SDL_ShowWindow(window_.get());
}

SdlWindow::~SdlWindow() { SDL_DelEventWatch(&SdlWindow::watch_events, this); }

int SdlWindow::watch_events(void* self, SDL_Event* event) {
  auto* window = static_cast<SdlWindow*>(self);
  const bool own_window = event->type == SDL_WINDOWEVENT && event->window.windowID == window->id();
  if (own_window || event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
    window->whole_due_.store(true, std::memory_order_relaxed);
  return 0;
}

void SdlWindow::set_icon() {
  // SDL copies the pixels; the surface only lends them.
  void* pixels = const_cast<std::uint32_t*>(window_icon_argb.data());
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, window_icon_size, window_icon_size, 32,
                                                         window_icon_size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_.get(), icon);
  SDL_FreeSurface(icon);
}

void SdlWindow::set_title(const std::string& title) { SDL_SetWindowTitle(window_.get(), title.c_str()); }

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_.get()); }

int SdlWindow::display() const { return std::max(0, SDL_GetWindowDisplayIndex(window_.get())); }

std::vector<double> SdlWindow::sizes() const {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display(), &usable) != 0) return {1};
  const double fit =
      std::min(static_cast<double>(usable.w) / graphics_width, static_cast<double>(usable.h) / graphics_height);
  std::vector<double> sizes{1};
  for (int scale = 2; scale <= fit; ++scale) sizes.push_back(scale);
  if (fit > 1 && fit < 2) sizes.push_back(fit);
  return sizes;
}

void SdlWindow::next_size() {
  if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0) return;
  const std::vector<double> steps = sizes();
  const auto larger = std::upper_bound(steps.begin(), steps.end(), scale_ + 1e-9);
  scale_ = larger == steps.end() ? steps.front() : *larger;
  apply_size();
}

void SdlWindow::toggle_fullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  whole_due_.store(true, std::memory_order_relaxed);
}

void SdlWindow::apply_size() {
  if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0) return;
  const int width = scaled(graphics_width, scale_);
  const int height = scaled(frame_height_, scale_);
  SDL_SetWindowSize(window_.get(), width, height);
  whole_due_.store(true, std::memory_order_relaxed);
  // A window that grew past the edge of the display is moved back into view.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display(), &usable) != 0) return;
  int left = 0;
  int top = 0;
  SDL_GetWindowPosition(window_.get(), &left, &top);
  const int new_left = std::max(usable.x, std::min(left, usable.x + usable.w - width));
  const int new_top = std::max(usable.y, std::min(top, usable.y + usable.h - height));
  if (new_left != left || new_top != top) SDL_SetWindowPosition(window_.get(), new_left, new_top);
}

SdlWindow::Placement SdlWindow::place(int width, int height) const {
  const double fit = std::min(static_cast<double>(width) / graphics_width, static_cast<double>(height) / frame_height_);
  Placement placement;
  double shown = std::floor(fit);
  if (shown >= 2 || fit == 1) {
    placement.drawn_scale = static_cast<int>(shown);
  } else {
    // Too small for scale 2: the largest size that fits, drawn at the whole scale above
    // it (or 1) and smoothed down once.
    shown = fit;
    placement.drawn_scale = std::max(1, static_cast<int>(std::ceil(fit)));
    placement.smoothed = true;
  }
  const int shown_width = scaled(graphics_width, shown);
  const int shown_height = scaled(frame_height_, shown);
  placement.area = {(width - shown_width) / 2, (height - shown_height) / 2, shown_width, shown_height};
  return placement;
}

SDL_Texture* SdlWindow::scaled_texture(int width, int height) {
  if (scaled_ == nullptr || scaled_width_ != width || scaled_height_ != height) {
    scaled_.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (scaled_ == nullptr) return nullptr;
    SDL_SetTextureBlendMode(scaled_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(scaled_.get(), SDL_ScaleModeLinear);
    scaled_width_ = width;
    scaled_height_ = height;
  }
  return scaled_.get();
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
  spare_.resize(picture.pixels.size());
  std::transform(picture.pixels.begin(), picture.pixels.end(), spare_.begin(),
                 [](std::uint8_t colour) { return palette_rgb[colour & 15u]; });
  present(spare_);
}

void SdlWindow::show_frame(std::vector<std::uint32_t> frame) { present(frame); }

void SdlWindow::present(std::vector<std::uint32_t>& next) {
  const bool same_size = next.size() == frame_.size();
  const ChangedArea changed = same_size ? changed_area(frame_, next, graphics_width) : ChangedArea{};
  std::swap(frame_, next);
  if (!same_size || !present_change(changed)) present_frame();
}

bool SdlWindow::present_change(const ChangedArea& changed) {
  if (!draws_on_window_surface_ || whole_due_.load(std::memory_order_relaxed)) return false;
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  if (width != presented_width_ || height != presented_height_) return false;
  const Placement placement = place(width, height);
  // A smoothed picture's pixels depend on their neighbours.
  if (placement.smoothed) return false;
  if (changed.empty()) return true;
  SDL_Surface* window_surface = SDL_GetWindowSurface(window_.get());
  const int picture_height = static_cast<int>(frame_.size()) / graphics_width;
  // The same blit from the same pixel format as the renderer's, so the same pixels.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), graphics_width, picture_height, 32,
                                                            graphics_width * static_cast<int>(sizeof(std::uint32_t)),
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (window_surface == nullptr || picture == nullptr) {
    SDL_FreeSurface(picture);
    return false;
  }
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  const int scale = placement.drawn_scale;
  SDL_Rect from{changed.left, changed.top, changed.width, changed.height};
  SDL_Rect to{placement.area.x + changed.left * scale, placement.area.y + changed.top * scale, changed.width * scale,
              changed.height * scale};
  const bool drawn = SDL_BlitScaled(picture, &from, window_surface, &to) == 0;
  SDL_FreeSurface(picture);
  return drawn && SDL_UpdateWindowSurfaceRects(window_.get(), &to, 1) == 0;
}

void SdlWindow::present_frame() {
  const int picture_width = graphics_width;
  const int picture_height = static_cast<int>(frame_.size()) / picture_width;
  if (picture_height != frame_height_) {
    frame_height_ = picture_height;
    apply_size();
  }
  const SDL_Rect source{0, 0, picture_width, picture_height};
  SDL_UpdateTexture(texture_.get(), &source, frame_.data(), picture_width * static_cast<int>(sizeof(std::uint32_t)));

  // An event while it is drawn asks for the whole window again.
  whole_due_.store(false, std::memory_order_relaxed);
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  presented_width_ = width;
  presented_height_ = height;
  const Placement placement = place(width, height);
  // The whole-scale picture is drawn first, so that switching back to the window
  // leaves nothing of it to keep.
  SDL_Texture* whole =
      placement.smoothed ? scaled_texture(picture_width * placement.drawn_scale, picture_height * placement.drawn_scale)
                         : nullptr;
  if (whole != nullptr && SDL_SetRenderTarget(renderer_.get(), whole) == 0) {
    SDL_RenderCopy(renderer_.get(), texture_.get(), &source, nullptr);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
  } else {
    whole = nullptr;
  }
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  if (whole != nullptr) {
    SDL_RenderCopy(renderer_.get(), whole, nullptr, &placement.area);
  } else {
    SDL_RenderCopy(renderer_.get(), texture_.get(), &source, &placement.area);
  }
  SDL_RenderPresent(renderer_.get());
}

}  // namespace pc
