// Tillamar or Marrowby in a real X11 window, hearing the sound server's default source
// (a 750 Hz sine), answered by another X client through XTest: the rate or trace time
// the program shows, the same from the host's clock between the ends of two sweeps, and
// how much of a core the whole process uses at the first prompt and while the trace
// runs. bench/run_scope_bench.sh provides Xvfb, the sound server and a load on every core:
//   bench/run_scope_bench.sh build/release
// Usage: sdl_x11_scope_bench tillamar|marrowby SCALE SECONDS [ORDER]  (SCALE 0: the default)
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/keyed_recording.h"
#include "bench/tillamar_rates.h"
#include "bench/x11_keyer/x11_keyer.h"
#include "console/console.h"
#include "console/program_run.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/pc.h"
#include "programs/program_entries.h"
#include "tests/support/sdl/forwarding_host.h"

namespace {

namespace fs = std::filesystem;

constexpr auto prompt_time = std::chrono::seconds(5);
constexpr double columns = 640;
// Marrowby's answers: multiplier 1, 250 samples to a column (a trace of about one
// second), the absolute detector.
constexpr int marrowby_group = 250;

// The SDL host, with the program's text kept and the host's time of every sweep's end
// (the text that ends in " SEC": Tillamar's status row, Marrowby's timing line).
class SweepWatchingHost final : public fistlab_test::ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  std::string transcript;
  std::vector<double> sweep_end_s;

  void text_output(std::string_view text) override {
    transcript += text;
    // A status row drawn again on a cleared screen ends no sweep.
    const double at_s = static_cast<double>(sdl_.host_ns()) / 1e9;
    if (transcript.ends_with(" SEC") && (sweep_end_s.empty() || at_s - sweep_end_s.back() > 0.2))
      sweep_end_s.push_back(at_s);
    sdl_.text_output(text);
  }
};

struct Figures {
  double low = 0;
  double median = 0;
  double high = 0;
};

// The first two sweeps (the start, a switch of order) and the last (Esc waits in the
// keyboard buffer) are left out.
Figures figures_of(std::vector<double> values) {
  values.erase(values.begin(), values.begin() + std::min<std::ptrdiff_t>(2, std::ssize(values)));
  if (!values.empty()) values.pop_back();
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

void print(const char* what, const Figures& f, const char* format) {
  std::printf("%-34s", what);
  for (double value : {f.low, f.median, f.high}) std::printf(format, value);
  std::printf("  (min median max)\n");
}

// Tillamar's sweep of the kit's presets: samples to a column, both orders alike.
double kit_sweep() {
  std::ifstream in(fs::path(FISTLAB_KIT_DIR) / "PRESET.DTA");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::replace(text.begin(), text.end(), ',', ' ');
  double vert = 0;
  double sweep = 0;
  std::istringstream(text) >> vert >> sweep;
  return sweep;
}

struct UserReport {
  double prompt_cpu = 0;
  double running_cpu = 0;
};

void operate(Window window, bool tillamar, int order, int seconds, UserReport& report) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  bench::X11Keyer keyer(window);
  report.prompt_cpu = bench::cpu_percent_during([] { std::this_thread::sleep_for(prompt_time); });
  if (tillamar) {
    keyer.press(XK_Return);
    if (order == 8) keyer.press(XK_F9);
  } else {
    keyer.type_line("1");
    keyer.type_line(std::to_string(marrowby_group));
    keyer.press(XK_Return);
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  report.running_cpu =
      bench::cpu_percent_during([&] { std::this_thread::sleep_for(std::chrono::seconds(seconds - 2)); });
  keyer.press(XK_Escape);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: sdl_x11_scope_bench tillamar|marrowby SCALE SECONDS [ORDER]\n";
    return 2;
  }
  const std::string program = argv[1];
  const bool tillamar = program == "tillamar";
  if (!tillamar && program != "marrowby") {
    std::cerr << "sdl_x11_scope_bench: no scope " << program << "\n";
    return 2;
  }
  const int scale = std::atoi(argv[2]);
  const int seconds = std::max(4, std::atoi(argv[3]));
  const int order = argc == 5 ? std::atoi(argv[4]) : 4;
  const fs::path dir = fs::temp_directory_path() / ("fistlab-scope-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(FISTLAB_KIT_DIR) / "PRESET.DTA", dir / "PRESET.DTA", fs::copy_options::overwrite_existing);
  ::setenv("SDL_VIDEODRIVER", "x11", 0);

  pc::SdlHostConfig config;
  config.title = "fistlab - " + program;
  config.scale = scale;
  config.sound = tillamar;
  pc::SdlHost host(config);
  std::cerr << host.warnings();
  if (!host.has_sound_card()) return 1;
  SweepWatchingHost watching(host);
  pc::Pc machine(watching, {.current_directory = dir});
  host.attach(machine);
  console::Console console(machine);

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(host.window().sdl_window(), &info) || info.subsystem != SDL_SYSWM_X11) {
    std::cerr << "sdl_x11_scope_bench: the window is not an X11 window\n";
    return 1;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(host.window().sdl_window(), &width, &height);
  UserReport report;
  std::thread user([&] { operate(info.info.x11.window, tillamar, order, seconds, report); });
  console::run_program(console, tillamar ? programs::tillamar_main : programs::marrowby_main);
  user.join();
  std::error_code ignored;
  fs::remove_all(dir, ignored);

  const std::vector<double>& ends = watching.sweep_end_s;
  std::vector<double> sweep_s;
  for (std::size_t i = 1; i < ends.size(); ++i) sweep_s.push_back(ends[i] - ends[i - 1]);
  std::printf("%s, window %dx%d, %zu sweeps\n",
              tillamar ? ("tillamar order " + std::to_string(order)).c_str() : "marrowby", width, height,
              sweep_s.size());
  if (tillamar) {
    const double samples = columns * kit_sweep();
    std::vector<double> rates;
    for (double s : sweep_s) rates.push_back(samples / s);
    print("rate shown (Hz)", figures_of(tillamar_bench::rates_shown(watching.transcript)), " %8.0f");
    print("rate from the sweep times (Hz)", figures_of(rates), " %8.0f");
  } else {
    static const std::regex trace_time(R"(TRACE TIME = *(\d+\.\d\d) SEC)");
    std::vector<double> shown;
    for (auto it = std::sregex_iterator(watching.transcript.begin(), watching.transcript.end(), trace_time);
         it != std::sregex_iterator(); ++it) {
      shown.push_back(std::stod((*it)[1]));
    }
    print("trace time shown (s)", figures_of(shown), " %8.2f");
    print("time between sweeps (s)", figures_of(sweep_s), " %8.3f");
    std::printf("samples a second from the sweep times: %.0f\n", columns * marrowby_group / figures_of(sweep_s).median);
  }
  std::printf("cpu at the first prompt            %.1f %%\n", report.prompt_cpu);
  std::printf("cpu while the trace runs           %.1f %%\n", report.running_cpu);
  return 0;
}
