// What the machine itself lets a sound callback do: a thread at the sidetone's real-time
// priority that does nothing but wake every quantum, timed against its schedule. Where
// the machine is a virtual one whose processors the host takes away now and then, even
// this thread is held up, and a stall longer than what the sound server holds breaks
// the tone whatever the program does.
//   realtime_wakeups SECONDS [QUANTUM_FRAMES [NICENESS]]   (default 64 frames at 48 kHz: 1.33 ms)
// With a niceness the thread runs at normal priority at that niceness instead, as a
// sound server's main thread does (PulseAudio's at -11).
// Prints the wakes, the stalls (a wake later than one quantum, counted once however many
// wakes it held up) by length, and the steal time the kernel counted meanwhile.
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::int64_t now_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

// The time the kernel counted as stolen by the host, over every processor, in ms.
double steal_ms() {
  std::ifstream stat("/proc/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line);
  std::string name;
  std::uint64_t value = 0;
  fields >> name;
  for (int i = 0; i < 8 && fields >> value; ++i) {
  }
  return static_cast<double>(value) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: realtime_wakeups SECONDS [QUANTUM_FRAMES [NICENESS]]\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const int frames = argc >= 3 ? std::atoi(argv[2]) : 64;
  const bool normal = argc == 4;
  if (seconds <= 0 || frames <= 0) {
    std::fprintf(stderr, "realtime_wakeups: SECONDS and QUANTUM_FRAMES must be positive\n");
    return 2;
  }
  const std::int64_t quantum_ns = static_cast<std::int64_t>(frames) * 1'000'000'000LL / 48000;
  // The sidetone callback's priority.
  const sched_param wanted{.sched_priority = 10};
  const bool real_time = !normal && sched_setscheduler(0, SCHED_FIFO, &wanted) == 0;
  if (normal) setpriority(PRIO_PROCESS, 0, std::atoi(argv[3]));

  const double steal_before_ms = steal_ms();
  std::int64_t due_ns = now_ns();
  const std::int64_t end_ns = due_ns + static_cast<std::int64_t>(seconds * 1e9);
  std::int64_t wakes = 0;
  std::vector<double> stalls_ms;
  std::int64_t stall_until_ns = 0;  // the wakes a stall held up are one stall
  while (due_ns < end_ns) {
    due_ns += quantum_ns;
    const timespec due{due_ns / 1'000'000'000LL, due_ns % 1'000'000'000LL};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    const std::int64_t woke_ns = now_ns();
    ++wakes;
    if (woke_ns - due_ns > quantum_ns && due_ns >= stall_until_ns) {
      stalls_ms.push_back(static_cast<double>(woke_ns - due_ns) / 1e6);
      stall_until_ns = woke_ns;
    }
  }
  const double steal_during_ms = steal_ms() - steal_before_ms;

  const auto longer_than = [&](double ms) {
    return std::count_if(stalls_ms.begin(), stalls_ms.end(), [&](double stall) { return stall > ms; });
  };
  const double quantum_ms = static_cast<double>(quantum_ns) / 1e6;
  const std::string priority = real_time ? "real-time priority 10"
                               : normal  ? "niceness " + std::to_string(getpriority(PRIO_PROCESS, 0))
                                         : "normal priority (real-time refused)";
  std::printf("a thread at %s waking every %.2f ms for %.0f s\n", priority.c_str(), quantum_ms, seconds);
  std::printf("wakes                           %lld\n", static_cast<long long>(wakes));
  std::printf("stalls over a quantum           %zu (longest %.2f ms)\n", stalls_ms.size(),
              stalls_ms.empty() ? 0.0 : *std::max_element(stalls_ms.begin(), stalls_ms.end()));
  std::printf("  over 2.67 ms / 5 ms           %td / %td\n", longer_than(2.67), longer_than(5.0));
  std::printf("steal time meanwhile            %.0f ms on %ld processors\n", steal_during_ms,
              sysconf(_SC_NPROCESSORS_ONLN));
  return 0;
}
