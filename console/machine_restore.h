// The machine operations that never raise a break. A program's clean-up runs while it
// unwinds from a break, when every other console call would end it again, and the
// timer-tick hook runs inside whatever console call is under way; both use these.
// The normal path puts the machine back through the same functions, so that both
// paths leave it alike: timer channel rates and the speaker gate (port writes), the
// tick hook and the time of day. A file the program made and no longer wants goes the
// same way, so that no way out leaves it behind.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {
class Pc;
}

namespace console {

class TextFile;

class MachineRestore {
 public:
  MachineRestore(pc::Pc& machine, TextFile& file) : pc_(machine), file_(file) {}

  // Ports 0..65535 (error 5 outside); the low byte of the value is written.
  int port_in(int port);
  void port_out(int port, int value);
  void remove_timer_tick();
  // Whole seconds since midnight, taken modulo one day.
  void set_time_of_day(double seconds);
  // The machine's running time, which a break does not stop.
  std::uint64_t machine_time_ns() const;
  // Closes the open file and deletes `name`, if there is such a file; reports nothing.
  void discard_file(std::string_view name);

 private:
  pc::Pc& pc_;
  TextFile& file_;
};

}  // namespace console
