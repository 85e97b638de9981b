// The cost of one frame of the window (picture, colours, texture, present) under SDL's
// dummy video driver, for text and graphics screens that change everywhere from one
// frame to the next, and for a blink of the cursor: what the frame budget of the real
// machine spends.
//   build/release/bench/sdl_window_bench
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>

#include "hosts/sdl/sdl_window.h"
#include "pc/screen.h"

namespace {

// `shift` moves every letter and colour along, so that no pixel stays the same.
pc::Screen filled_screen(pc::VideoMode mode, std::size_t shift) {
  pc::Screen screen;
  screen.mode = mode;
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    screen.cells[i] = {static_cast<std::uint8_t>('A' + (i + shift) % 26),
                       static_cast<std::uint8_t>(1 + (i + shift) % 15)};
  }
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>((i + shift) % 16);
  screen.cursor_visible = true;
  screen.cursor_row = 12;
  screen.cursor_column = 40;
  return screen;
}

void BM_WindowFrame(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  {
    pc::SdlWindow window("fistlab bench", 1);
    const pc::VideoMode mode = state.range(0) == 0 ? pc::VideoMode::Text : pc::VideoMode::Graphics;
    const pc::Screen screens[2] = {filled_screen(mode, 0), filled_screen(mode, 1)};
    std::size_t frame = 0;
    for (auto _ : state) window.show(screens[frame++ % 2], true);
  }
  SDL_Quit();
}

void BM_WindowBlink(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  {
    pc::SdlWindow window("fistlab bench", static_cast<int>(state.range(0)));
    const pc::Screen screen = filled_screen(pc::VideoMode::Text, 0);
    bool lit = false;
    for (auto _ : state) window.show(screen, lit = !lit);
  }
  SDL_Quit();
}

}  // namespace

BENCHMARK(BM_WindowFrame)->ArgName("graphics")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowBlink)->ArgName("scale")->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
