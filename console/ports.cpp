/*
 * Gives programs the ports and the timer tick; each call checks for a break first, and port calls
 * then share restore_'s range check.
 */
#include "console/console.h"
#include "pc/pc.h"

namespace console {

int Console::port_in(int port) {
  check_break();
  return restore_.port_in(port);
}

void Console::port_out(int port, int value) {
  check_break();
  restore_.port_out(port, value);
}

void Console::on_timer_tick(std::function<void()> handler) {
  check_break();
  pc_.set_timer_tick_handler(std::move(handler));
}

}  // namespace console
