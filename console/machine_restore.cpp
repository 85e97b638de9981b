/*
 * Hands port, timer and clock requests straight to the machine without a break check, which lets
 * them run during unwinding. Bad port numbers still throw, whereas discard_file swallows console
 * errors.
 */
#include "console/machine_restore.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "console/console_error.h"
#include "console/dos_name.h"
#include "console/text_file.h"
#include "pc/pc.h"
#include "pc/tick_clock.h"

namespace console {
namespace {

constexpr int highest_port = 0xFFFF;
constexpr double seconds_per_day = 86400;

std::uint16_t port_number(int port) {
  if (port < 0 || port > highest_port) throw ConsoleError(error::argument_out_of_range);
  return static_cast<std::uint16_t>(port);
}

}  // namespace

int MachineRestore::port_in(int port) { return pc_.port_in(port_number(port)); }

void MachineRestore::port_out(int port, int value) {
  // Only the low byte goes out: 0x1FF writes 0xFF.
  pc_.port_out(port_number(port), static_cast<std::uint8_t>(value & 0xFF));
}

void MachineRestore::remove_timer_tick() { pc_.set_timer_tick_handler({}); }

void MachineRestore::set_time_of_day(double seconds) {
  // The fraction is dropped first and the day wrapped after: 86399.9 gives 86399 and 86400 gives
  // 0.
  pc_.set_tick_count(pc::ticks_for_seconds_since_midnight(std::fmod(std::floor(seconds), seconds_per_day)));
}

std::uint64_t MachineRestore::machine_time_ns() const { return pc_.now_ns(); }

void MachineRestore::discard_file(std::string_view name) {
  // Closing and removing have separate try blocks, so a failed close does not keep the file from
  // being deleted.
  try {
    file_.close();
  } catch (const ConsoleError&) {
    // A file half written is the one going away.
  }
  try {
    std::error_code ec;
    std::filesystem::remove(resolve_dos_name(pc_.config().current_directory, name), ec);
  } catch (const ConsoleError&) {
    // A name that does not resolve names no file to remove.
  }
}

}  // namespace console
