/*
 * Draws a panel of text over a dimmed copy of the last frame and waits for the user's choice.
 * closing_picture() works on a plain vector of pixels: it wraps the lines, adds the offers, and
 * paints border, panel and glyphs in that order. show_closing_screen() makes this picture once and
 * shows it again whenever the window may have lost it. Enter and R count only where their offer is
 * not empty, while Esc is open to the user throughout.
 */
#include "hosts/sdl/closing_screen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string_view>

#include "hosts/sdl/sdl_keyboard.h"
#include "pc/font_cp437.h"
#include "pc/screen.h"

namespace pc {
namespace {

constexpr int glyph_width = 8;
constexpr int glyph_height = 16;
constexpr int panel_columns = 72;  // of text, inside the panel's margin
constexpr int panel_margin = 16;
constexpr std::uint32_t panel_rgb = 0x10243A;
constexpr std::uint32_t border_rgb = 0x3FD0D0;
constexpr std::uint32_t text_rgb = 0xF0F0F0;
constexpr std::uint32_t offer_rgb = 0xFFE070;

// The text in code page 437, one character for each the font has, '?' for others,
// cut into lines of at most `columns`, at a blank where there is one.
std::vector<std::string> wrapped(std::string_view text, int columns) {
  std::string glyphs;
  for (const char32_t code_point : decode_utf8(text)) {
    glyphs += static_cast<char>(cp437_from_unicode(code_point).value_or('?'));
  }
  std::vector<std::string> lines;
  const auto width = static_cast<std::size_t>(columns);
  while (glyphs.size() > width) {
    // The search includes the character just after a full line: at width 5, "hello world" is cut
    // at 5, the blank is dropped and "world" remains.
    std::size_t cut = glyphs.rfind(' ', width);
    // Without a blank, or with one only at the very start, the text is cut at the full width; a
    // cut at 0 would add an empty line.
    if (cut == std::string::npos || cut == 0) cut = width;
    lines.push_back(glyphs.substr(0, cut));
    glyphs.erase(0, cut < glyphs.size() && glyphs[cut] == ' ' ? cut + 1 : cut);
  }
  lines.push_back(glyphs);
  return lines;
}

// Clips at the right and bottom edges only, so `x` and `y` must not be negative. Pixels whose
// glyph bit is clear keep their colour.
void draw_text(std::vector<std::uint32_t>& frame, int x, int y, std::string_view text, std::uint32_t rgb) {
  const int height = static_cast<int>(frame.size()) / graphics_width;
  for (const char character : text) {
    // Where char is signed, codes from 128 up would otherwise become negative indexes into the
    // font.
    const auto glyph = static_cast<std::uint8_t>(character);
    for (int row = 0; row < glyph_height && y + row < height; ++row) {
      const std::uint8_t bits = font_cp437[glyph * glyph_height + row];
      for (int column = 0; column < glyph_width && x + column < graphics_width; ++column) {
        if ((bits & (0x80u >> column)) != 0) frame[(y + row) * graphics_width + x + column] = rgb;
      }
    }
    x += glyph_width;
  }
}

// Clips nothing: the caller must keep the rectangle inside the frame.
void fill(std::vector<std::uint32_t>& frame, int left, int top, int width, int height, std::uint32_t rgb) {
  for (int y = top; y < top + height; ++y) {
    std::fill_n(frame.begin() + y * graphics_width + left, width, rgb);
  }
}

// The letter the choice's key types is not typed into the program started next.
ClosingChoice chosen(ClosingChoice choice) {
  // SDL queues a key's text apart from its key-down, so events are pumped first to bring in text
  // that has not arrived yet; the flush then removes it.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_TEXTINPUT);
  return choice;
}

}  // namespace

std::vector<std::uint32_t> closing_picture(const ClosingScreen& screen, const std::vector<std::uint32_t>& last_frame) {
  std::vector<std::uint32_t> frame = last_frame;
  // A missing or short picture gives way to a black one of full size, so that there is a frame to
  // lay the panel on.
  if (frame.size() < static_cast<std::size_t>(graphics_width * text_rows * glyph_height)) {
    frame.assign(graphics_width * text_rows * glyph_height, 0);
  }
  // The program's last picture stays in sight, a quarter as bright.
  for (std::uint32_t& pixel : frame) pixel = (pixel >> 2) & 0x3F3F3F;

  std::vector<std::pair<std::string, std::uint32_t>> lines;
  for (const std::string& line : screen.lines) {
    for (std::string& part : wrapped(line, panel_columns)) lines.emplace_back(std::move(part), text_rgb);
  }
  lines.emplace_back("", text_rgb);
  if (!screen.enter_offer.empty()) lines.emplace_back("Enter  " + screen.enter_offer, offer_rgb);
  if (!screen.again_offer.empty()) lines.emplace_back("R      " + screen.again_offer, offer_rgb);
  lines.emplace_back("Esc    close", offer_rgb);

  const int frame_height = static_cast<int>(frame.size()) / graphics_width;
  const int panel_width = panel_columns * glyph_width + 2 * panel_margin;
  // Six lines make a panel of 6 * 16 + 32 = 128 pixels. The cap at the frame's height keeps fill()
  // within the vector when there are many lines, and draw_text() drops the rows that fall below
  // the frame.
  const int panel_height = std::min(frame_height, static_cast<int>(lines.size()) * glyph_height + 2 * panel_margin);
  const int left = (graphics_width - panel_width) / 2;
  const int top = (frame_height - panel_height) / 2;
  fill(frame, left, top, panel_width, panel_height, border_rgb);
  fill(frame, left + 2, top + 2, panel_width - 4, panel_height - 4, panel_rgb);
  int y = top + panel_margin;
  for (const auto& [text, rgb] : lines) {
    draw_text(frame, left + panel_margin, y, text, rgb);
    y += glyph_height;
  }
  return frame;
}

ClosingChoice show_closing_screen(SdlWindow& window, const ClosingScreen& screen,
                                  const std::function<bool()>& stopped) {
  const std::vector<std::uint32_t> picture = closing_picture(screen, window.last_frame());
  window.show_frame(picture);
  // What was typed for the program is not a choice made here.
  SDL_PumpEvents();
  // The range takes in key-downs, key-ups and text; a waiting quit or window event lies outside it
  // and is still handled below.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  constexpr int look_ms = 100;
  for (;;) {
    if (stopped()) return ClosingChoice::Close;
    SDL_Event event;
    // A timeout goes back to the top of the loop, so `stopped` is asked even when no event comes.
    if (SDL_WaitEventTimeout(&event, look_ms) == 0) continue;
    switch (event.type) {
      case SDL_QUIT:
        return ClosingChoice::Close;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return ClosingChoice::Close;
        window.show_frame(picture);
        break;
      case SDL_KEYDOWN: {
        // A key still held from before the program ended sends repeats, and these must not count
        // as a choice.
        if (event.key.repeat != 0) break;
        const SDL_Scancode key = event.key.keysym.scancode;
        const bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
        if (key == SDL_SCANCODE_ESCAPE) return ClosingChoice::Close;
        // Tested before the plain Enter, so that switching to full screen does not also accept the
        // offer.
        if (enter && (event.key.keysym.mod & KMOD_ALT) != 0) {
          window.toggle_fullscreen();
          window.show_frame(picture);
        } else if (enter && !screen.enter_offer.empty()) {
          return chosen(ClosingChoice::Enter);
        } else if (key == SDL_SCANCODE_R && !screen.again_offer.empty()) {
          return chosen(ClosingChoice::Again);
        } else if (key == SDL_SCANCODE_F11) {
          window.next_size();
          window.show_frame(picture);
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace pc
