// Quenlow in a real X11 window, keyed from another X client through the X server
// (XTest), with the server's own event times as the truth: how exactly the recorder
// stores what was keyed, how soon the sidetone is handed to the sound server, and how
// much of a core the whole process uses at a prompt, waiting for the key and keying.
// Needs an X display and a sound server; bench/run_window_bench.sh provides Xvfb, a
// PulseAudio null sink, a recording of its monitor and a load on every core:
//   bench/run_window_bench.sh build/release WORDS
// Usage: sdl_x11_recorder_bench WORDS OUT_DIR (the lengths of the tones the PC sounded go
// to OUT_DIR/sounded.txt)
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/keysym.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/keyed_recording.h"
#include "bench/x11_keyer/x11_keyer.h"
#include "console/console.h"
#include "console/program_run.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/pc.h"
#include "programs/program_entries.h"
#include "tests/support/recording_numbers.h"

namespace {

using bench::cpu_percent_during;
using bench::paris_elements;
using bench::percentile;

constexpr double dot_ms = 30;  // 40 WPM
constexpr auto measure_time = std::chrono::seconds(10);

std::uint64_t steady_ns() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

double mean(const std::vector<double>& values) {
  return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

struct OperatorReport {
  double prompt_cpu = 0;
  double waiting_cpu = 0;
  double keying_cpu = 0;
  double keying_seconds = 0;
  std::vector<bench::KeyChange> changes;
};

// The user: waits at the speed prompt, answers it, lets the recorder wait, keys the
// text, ends the recording with Esc and takes the defaults to save it.
void operate(Window window, const std::vector<double>& elements, OperatorReport& report) {
  // The operator's hand keeps its rhythm on a busy machine where it may (as root); the
  // truth is the X server's time either way.
  const sched_param realtime{.sched_priority = 10};
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &realtime);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  bench::X11Keyer keyer(window);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  report.prompt_cpu = cpu_percent_during([] { std::this_thread::sleep_for(measure_time); });
  keyer.type_line("40");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  report.waiting_cpu = cpu_percent_during([] { std::this_thread::sleep_for(measure_time); });
  const auto start = std::chrono::steady_clock::now();
  report.keying_cpu = cpu_percent_during([&] {
    double at_ms = 0;
    for (std::size_t i = 0; i <= elements.size(); ++i) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long>(at_ms * 1000)));
      keyer.space(i % 2 == 0 && i < elements.size());
      if (i < elements.size()) at_ms += elements[i] * dot_ms;
    }
  });
  report.keying_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  keyer.press(XK_Escape);
  for (int question = 0; question < 3; ++question) {  // no playback, save, the default name
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    keyer.press(XK_Return);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  report.changes = keyer.space_changes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sdl_x11_recorder_bench WORDS OUT_DIR\n";
    return 2;
  }
  const int words = std::atoi(argv[1]);
  const std::filesystem::path out = argv[2];
  const std::filesystem::path dir = out / "disk";
  std::filesystem::create_directories(dir);
  for (const char* name : {"IM-UNITS.DTA", "IM-SEND.TXT"}) {
    std::filesystem::copy_file(std::filesystem::path(FISTLAB_KIT_DIR) / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  ::setenv("SDL_VIDEODRIVER", "x11", 0);

  pc::SdlHostConfig config;
  config.title = "fistlab - Quenlow";
  config.microphone = false;
  config.speaker.switch_log = pc::SoundSwitchLog::Kept;
  if (const char* latency = std::getenv("FISTLAB_BENCH_LATENCY"); latency != nullptr) {
    config.speaker.latency = std::string_view(latency) == "low" ? pc::AudioLatency::Low : pc::AudioLatency::Safe;
  }
  config.tell_user = [](std::string_view line) { std::cerr << "fistlab: " << line << "\n"; };
  pc::SdlHost host(config);
  std::cerr << host.warnings();
  if (host.speaker_output() == nullptr) return 1;
  // The host's clock on the steady clock the keyer's times are taken on.
  const std::uint64_t host_origin_ns = steady_ns() - host.host_ns();
  pc::Pc machine(host, {.current_directory = dir});
  host.attach(machine);
  console::Console console(machine);

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(host.window().sdl_window(), &info) || info.subsystem != SDL_SYSWM_X11) {
    std::cerr << "sdl_x11_recorder_bench: the window is not an X11 window\n";
    return 1;
  }
  const std::vector<double> elements = paris_elements(words);
  OperatorReport report;
  std::thread user([&] { operate(info.info.x11.window, elements, report); });
  console::run_program(console, programs::quenlow_main);
  user.join();

  // The true lengths from the X server's times, against the stored values (the
  // key-timing correction included). The file counts the closing space and the
  // closing 0 with the keyed values.
  const std::vector<bench::KeyChange>& changes = report.changes;
  std::vector<double> true_ms;
  bool alternating = !changes.empty() && changes.front().down;
  for (std::size_t i = 1; i < changes.size(); ++i) {
    true_ms.push_back(static_cast<double>(changes[i].server_ms - changes[i - 1].server_ms));
    alternating = alternating && changes[i].down != changes[i - 1].down;
  }
  const std::vector<double> numbers = test_support::recording_numbers(dir / "IM-REC.DAT");
  const std::size_t stored = numbers.size() > 2 ? static_cast<std::size_t>(numbers[0]) - 2 : 0;
  std::vector<double> errors_ms;
  bool signs_alternate = true;
  for (std::size_t i = 0; i < std::min(true_ms.size(), stored) && 3 + i < numbers.size(); ++i) {
    const double value = numbers[3 + i];
    signs_alternate = signs_alternate && (i % 2 == 0 ? value >= 0 : value <= 0);
    errors_ms.push_back(std::abs(std::abs(value) - true_ms[i]));
  }
  const auto within = [&](double limit_ms) {
    return errors_ms.empty() ? 0.0
                             : 100.0 *
                                   static_cast<double>(std::count_if(errors_ms.begin(), errors_ms.end(),
                                                                     [&](double e) { return e <= limit_ms; })) /
                                   static_cast<double>(errors_ms.size());
  };

  // Key down (the X server's time on the steady clock, by the quickest delivery seen)
  // to the block with its tone handed to the sound server.
  std::uint64_t x_offset_ns = UINT64_MAX;
  for (const bench::KeyChange& change : changes) {
    x_offset_ns = std::min(x_offset_ns, change.received_ns - std::uint64_t{change.server_ms} * 1'000'000);
  }
  const std::vector<pc::SoundSwitch> switches = host.speaker_output()->switches();
  std::vector<double> latency_ms;
  for (std::size_t i = 0; i < changes.size() && i < switches.size(); i += 2) {
    const double key_ns = static_cast<double>(std::uint64_t{changes[i].server_ms} * 1'000'000 + x_offset_ns);
    latency_ms.push_back((static_cast<double>(switches[i].handed_over_ns + host_origin_ns) - key_ns) / 1e6);
  }
  std::ofstream server_changes(out / "changes.txt");
  for (const bench::KeyChange& change : changes) server_changes << change.down << " " << change.server_ms << "\n";
  // The key's changes on the steady clock, for the time from key to ear on the monitor.
  std::ofstream steady_changes(out / "keys_steady.txt");
  for (const bench::KeyChange& change : changes) {
    steady_changes << change.down << " " << std::uint64_t{change.server_ms} * 1'000'000 + x_offset_ns << "\n";
  }
  // How the device asked for its blocks, on the steady clock.
  std::ofstream blocks(out / "blocks.txt");
  for (const pc::SoundBlockAsked& block : host.speaker_output()->blocks()) {
    blocks << block.asked_ns + host_origin_ns << " " << block.frames << " " << block.start_ns + host_origin_ns << " "
           << block.latency_ns << " " << block.moved << " " << block.asked_ahead_ns << " " << block.report_delay_ns
           << "\n";
  }
  // Each switch of the sound at its machine time and when its block was handed over, on
  // the steady clock: no tone can reach the monitor before its hand-over.
  std::ofstream handed_over(out / "switches.txt");
  for (const pc::SoundSwitch& sound_switch : switches) {
    handed_over << sound_switch.at_ns + host_origin_ns << " " << sound_switch.handed_over_ns + host_origin_ns << "\n";
  }
  // What the PC sounded, switch on to switch off, for the recording of the sink.
  std::ofstream sounded(out / "sounded.txt");
  for (std::size_t i = 0; i + 1 < switches.size(); i += 2) {
    sounded << static_cast<double>(switches[i + 1].at_ns - switches[i].at_ns) / 1e6 << "\n";
  }

  std::printf("elements keyed (X server)       %zu%s\n", true_ms.size(), alternating ? "" : " (NOT alternating)");
  std::printf("elements stored                 %zu%s\n", stored, signs_alternate ? "" : " (signs out of order)");
  std::printf("within one tick (%.2f ms)       %.2f %%\n", bench::one_tick_stored_ms,
              within(bench::one_tick_stored_ms));
  std::printf("within two ticks                %.2f %%\n", within(bench::one_tick_stored_ms + bench::tick_ms));
  std::printf("worst error                     %.1f ms\n",
              errors_ms.empty() ? 0 : *std::max_element(errors_ms.begin(), errors_ms.end()));
  std::printf("keying                          %.1f s at 40 WPM\n", report.keying_seconds);
  std::printf("cpu at the speed prompt         %.1f %%\n", report.prompt_cpu);
  std::printf("cpu waiting for the key         %.1f %%\n", report.waiting_cpu);
  std::printf("cpu keying                      %.1f %%\n", report.keying_cpu);
  std::printf("sidetone switches               %zu\n", switches.size());
  std::printf("key to hand-over mean           %.1f ms\n", mean(latency_ms));
  std::printf("key to hand-over p99            %.1f ms\n", percentile(latency_ms, 0.99));
  std::printf("sound output latency now        %.1f ms (moves %d)\n",
              static_cast<double>(host.speaker_output()->latency_ns()) / 1e6, host.speaker_output()->resyncs());
  return 0;
}
