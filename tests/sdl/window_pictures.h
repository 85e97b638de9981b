// Running an analyzer in the SDL window and on the headless machine with the same
// replies, and comparing what the two showed at every reply.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/program_run.h"
#include "hosts/headless/headless_host.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/sdl_keyboard.h"
#include "pc/pc.h"
#include "programs/headless_machine.h"
#include "tests/support/capture_png.h"
#include "tests/support/sdl/typing_host.h"
#include "tests/support/snapshot_host.h"

namespace fistlab_test {

// One screen at a reply: its picture (colour indices) and where the cursor blinks.
struct ReplyPicture {
  pc::Picture picture;
  int cursor_row = 0;  // 0: no cursor
  int cursor_column = 0;
};

inline ReplyPicture reply_picture_of(const pc::Screen& screen) {
  return {pc::render_picture(screen), screen.cursor_visible ? screen.cursor_row : 0, screen.cursor_column};
}

inline std::vector<ReplyPicture> headless_pictures(console::ProgramMain main, const std::filesystem::path& dir,
                                                   const std::vector<std::string>& replies) {
  test_support::SnapshotHost host({.replies = replies});
  pc::Pc machine(host, {.current_directory = dir, .bytes_free = programs::headless_bytes_free});
  host.attach(machine);
  console::Console console(machine);
  console::run_program(console, main);
  std::vector<ReplyPicture> pictures;
  for (const pc::Screen& screen : host.screens) pictures.push_back(reply_picture_of(screen));
  return pictures;
}

// The colour indices of an RGB frame; -1 for a colour outside the palette.
inline std::vector<int> palette_indices(const std::vector<std::uint32_t>& rgb) {
  std::vector<int> indices(rgb.size(), -1);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    for (int c = 0; c < 16; ++c) {
      if ((rgb[i] & 0xFFFFFFu) == pc::palette_rgb[static_cast<std::size_t>(c)]) indices[i] = c;
    }
  }
  return indices;
}

// Whether the frame shows the picture, except for the cursor's cell, which blinks.
inline bool shows_picture(const std::vector<std::uint32_t>& frame, const ReplyPicture& expected) {
  const pc::Picture& picture = expected.picture;
  if (frame.size() != picture.pixels.size()) return false;
  const std::vector<int> indices = palette_indices(frame);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const bool in_cursor_cell = expected.cursor_row > 0 && y / pc::cell_height == expected.cursor_row - 1 &&
                                  x / pc::cell_width == expected.cursor_column - 1;
      const auto i = static_cast<std::size_t>(y * picture.width + x);
      if (!in_cursor_cell && indices[i] != picture.pixels[i]) return false;
    }
  }
  return true;
}

// Writes the picture and what the window showed side by side, for a failed comparison.
inline void write_mismatch(const std::filesystem::path& dir, std::size_t reply, const ReplyPicture& expected,
                           const std::vector<std::uint32_t>& frame) {
  pc::Picture actual = expected.picture;
  const std::vector<int> indices = palette_indices(frame);
  actual.pixels.assign(actual.pixels.size(), 0);
  for (std::size_t i = 0; i < std::min(indices.size(), actual.pixels.size()); ++i) {
    actual.pixels[i] = static_cast<std::uint8_t>(indices[i] < 0 ? 13 : indices[i]);
  }
  test_support::write_capture_png(dir / ("reply-" + std::to_string(reply) + "-expected.png"), expected.picture);
  test_support::write_capture_png(dir / ("reply-" + std::to_string(reply) + "-actual.png"), actual);
  ADD_FAILURE() << "reply " << reply << ": the window differs from the headless picture; see " << dir.string();
}

}  // namespace fistlab_test
