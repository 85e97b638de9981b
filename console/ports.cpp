/*
 * Each call checks for a break before it reaches `pc_`, and a port outside 0 to 65535 raises
 * argument_out_of_range instead of wrapping to another port.
 */
#include <cstdint>

#include "console/console.h"
#include "console/console_error.h"

namespace console {
namespace {

constexpr int highest_port = 0xFFFF;

std::uint16_t port_number(int port) {
  if (port < 0 || port > highest_port) throw ConsoleError(error::argument_out_of_range);
  return static_cast<std::uint16_t>(port);
}

}  // namespace

int Console::port_in(int port) {
  check_break();
  return pc_.port_in(port_number(port));
}

void Console::port_out(int port, int value) {
  check_break();
  // Unlike the port, the value wraps: 256 goes out as 0 and -1 as 255.
  pc_.port_out(port_number(port), static_cast<std::uint8_t>(value & 0xFF));
}

void Console::on_timer_tick(std::function<void()> handler) {
  check_break();
  pc_.set_timer_tick_handler(std::move(handler));
}

}  // namespace console
