// SIGTERM, SIGHUP and SIGINT (Ctrl-C at the terminal) end a program of the kit the
// way Ctrl-Break does, through its own clean-up: what a recorder has captured is kept
// and said on the terminal before the process ends. The handler only notes the
// signal; the host looks at the note and asks the PC for the break.
#pragma once

#include <csignal>
#include <string>

namespace command_line {

// Installs the handlers; from then on stop_signal() is the signal caught, 0 before one.
void catch_stop_signals();
const volatile std::sig_atomic_t& stop_signal();

// "SIGTERM", "SIGHUP" or "SIGINT".
std::string stop_signal_name(int signal);

}  // namespace command_line
