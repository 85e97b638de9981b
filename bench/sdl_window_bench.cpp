// The cost of one frame of the window (picture, colours, texture, present) under SDL's
// dummy video driver, for text and graphics screens: what the frame budget of the real
// machine spends.
//   build/release/bench/sdl_window_bench
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>

#include "hosts/sdl/sdl_window.h"
#include "pc/screen.h"

namespace {

pc::Screen filled_screen(pc::VideoMode mode) {
  pc::Screen screen;
  screen.mode = mode;
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    screen.cells[i] = {static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(1 + i % 15)};
  }
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>(i % 16);
  return screen;
}

void BM_WindowFrame(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  {
    pc::SdlWindow window("fistlab bench", 1);
    const pc::Screen screen = filled_screen(state.range(0) == 0 ? pc::VideoMode::Text : pc::VideoMode::Graphics);
    for (auto _ : state) window.show(screen, true);
  }
  SDL_Quit();
}

}  // namespace

BENCHMARK(BM_WindowFrame)->ArgName("graphics")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
