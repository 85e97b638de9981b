#include "hosts/sdl/real_time_priority.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_system.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace pc {
namespace {

// Above the desktop's own work, below the sound server's threads (PulseAudio's run at 5
// to 9, PipeWire's near 88), within what rtkit gives.
constexpr rlim_t wanted_real_time_priority = 10;

bool real_time(int policy) { return policy == SCHED_FIFO || policy == SCHED_RR; }

}  // namespace

bool make_real_time(pid_t thread, int priority) {
  const sched_param wanted{.sched_priority = priority};
  return sched_setscheduler(thread, SCHED_FIFO, &wanted) == 0 ||
         SDL_LinuxSetThreadPriorityAndPolicy(thread, SDL_THREAD_PRIORITY_TIME_CRITICAL, SCHED_RR) == 0;
}

int real_time_priority() {
  // Asked of the kernel each time: the thread library keeps what it was told, not what
  // rtkit or another thread set.
  sched_param param{};
  sched_getparam(0, &param);
  return real_time(sched_getscheduler(0)) ? param.sched_priority : 0;
}

std::string take_real_time_priority() {
  std::string refusal;
  if (real_time_priority() == 0) {
    rlimit limit{};
    getrlimit(RLIMIT_RTPRIO, &limit);
    const rlim_t allowed =
        geteuid() == 0 ? wanted_real_time_priority : std::min<rlim_t>(limit.rlim_cur, wanted_real_time_priority);
    if (!make_real_time(static_cast<pid_t>(syscall(SYS_gettid)), static_cast<int>(std::max<rlim_t>(1, allowed)))) {
      refusal = SDL_GetError();
    }
  }
  const int priority = real_time_priority();
  return priority > 0 ? "real-time priority " + std::to_string(priority)
                      : "normal priority (real-time refused" + (refusal.empty() ? "" : ": " + refusal) +
                            "; a busy machine may break the tone)";
}

}  // namespace pc
