// Real-time priority for the threads that feed the sound, so that a busy machine does
// not hold them up: directly where RLIMIT_RTPRIO (or root) allows it, else through rtkit.
#pragma once

#include <sys/types.h>

#include <string>

namespace pc {

// Gives the calling thread real-time priority, unless it has it already; says what it
// has then: "real-time priority N", or "normal priority (real-time refused...)".
std::string take_real_time_priority();
// The real-time priority of the calling thread, 0 where it has none.
int real_time_priority();
// Gives thread `thread` real-time priority `priority`, directly or through rtkit; false
// when both refused.
bool make_real_time(pid_t thread, int priority);

}  // namespace pc
