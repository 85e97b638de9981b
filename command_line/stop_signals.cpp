#include "command_line/stop_signals.h"

namespace command_line {
namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void note_stop_signal(int signal) { caught = signal; }

constexpr int stop_signals[] = {SIGTERM, SIGHUP, SIGINT};

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = note_stop_signal;
  sigemptyset(&action.sa_mask);
  // A second signal while the first is being handled by the program is the same
  // request; the clean-up is not hurried along by it.
  for (const int signal : stop_signals) sigaction(signal, &action, nullptr);
}

const volatile std::sig_atomic_t& stop_signal() { return caught; }

std::string stop_signal_name(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    default:
      return "signal " + std::to_string(signal);
  }
}

}  // namespace command_line
