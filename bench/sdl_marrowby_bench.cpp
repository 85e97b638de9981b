// Marrowby in the SDL window on this machine's real clock: the sample rate its columns
// achieve, against the rate its calibration measured. Runs under SDL's dummy video and
// disk audio drivers (the microphone reads a file of silence), so it needs no display
// or sound card:
//   build/release/bench/sdl_marrowby_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/marrowby_sweeps.h"
#include "console/console.h"
#include "console/program_run.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/pc.h"
#include "programs/program_entries.h"
#include "tests/support/sdl/sdl_events.h"
#include "tests/support/sdl/typing_host.h"

namespace {

// Six seconds of sweeps with the given samples to a column, then Esc.
void BM_MarrowbyInTheWindow(benchmark::State& state) {
  const int group_size = static_cast<int>(state.range(0));
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fistlab-sdl-marrowby-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", (dir / "speaker.raw").c_str(), 1);
  ::setenv("SDL_DISKAUDIOFILEIN", (dir / "microphone.raw").c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    constexpr std::size_t ten_seconds = 10 * 48000;
    const std::vector<char> silence(ten_seconds, static_cast<char>(128));
    std::ofstream(dir / "microphone.raw", std::ios::binary).write(silence.data(), std::ssize(silence));
  }

  std::string transcript;
  bool card = false;
  for (auto _ : state) {
    pc::SdlHost host;
    std::atomic<int> replies_asked{0};
    fistlab_test::TypingHost typing(host, {"1", std::to_string(group_size), "Y"},
                                    [&](const pc::Screen&) { ++replies_asked; });
    pc::Pc machine(typing, {.current_directory = dir});
    host.attach(machine);
    console::Console console(machine);
    std::thread user([&] {
      while (replies_asked < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::seconds(6));
      SDL_Event esc = fistlab_test::key_event(host.window().id(), SDL_SCANCODE_ESCAPE);
      SDL_PushEvent(&esc);
    });
    console::run_program(console, programs::marrowby_main);
    user.join();
    transcript = typing.transcript;
    card = host.has_sound_card();
  }
  marrowby_bench::count_sweeps(state, transcript, group_size);
  state.counters["card"] = card ? 1 : 0;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_MarrowbyInTheWindow)->Arg(10)->Arg(250)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
