/*
 * Drives one program from start to finish without a window and gathers what it produced. The
 * overload taking a name looks the program up and passes its main to the other one, which builds
 * host, machine and console in that order, runs the program and turns its end into a
 * MachineOutcome. The results are read from the host after the run, once the live key is closed
 * and the last screen is captured. Writing the captures to disk is a separate step, left to the
 * caller.
 */
#include "programs/headless_machine.h"

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

#include "console/console.h"
#include "pc/pc.h"
#include "programs/live_hand_key.h"
#include "programs/program_table.h"

namespace programs {
namespace {

MachineOutcome outcome_of(console::RunOutcome outcome) {
  switch (outcome) {
    case console::RunOutcome::Ended:
      return MachineOutcome::Ended;
    case console::RunOutcome::Error:
      return MachineOutcome::Error;
    case console::RunOutcome::Break:
      return MachineOutcome::Break;
  }
  // Reached by none of the values listed above; it gives the function a result on every path.
  return MachineOutcome::Ended;
}

// The serial and MIDI keys asked for, opened once the host is ready; none: virtual time.
std::function<std::unique_ptr<pc::LiveKey>(const pc::OperationCosts&)> live_key_of(const MachineOptions& options) {
  if (options.live_keys.empty()) return {};
  // Holds a reference to the options, not a copy, so it may be called only while they live;
  // run_headless uses it within a call that has them.
  return [&options](const pc::OperationCosts& costs) {
    return std::make_unique<LiveHandKey>(options.live_keys, options.key_port_openers, costs);
  };
}

}  // namespace

int MachineResult::exit_status() const { return outcome == MachineOutcome::Halted || ending_error ? 1 : 0; }

MachineResult run_headless(console::ProgramMain main, const MachineOptions& options) {
  pc::HeadlessHost host({.replies = options.replies,
                         .events = options.events,
                         .microphone = options.microphone,
                         .audio_key = options.audio_key,
                         .live_key = live_key_of(options),
                         .max_seconds = options.max_seconds,
                         .capture_screens = options.capture_screens,
                         .stop_signal = options.stop_signal});
  pc::Pc machine(host, {.current_directory = options.directory,
                        .start_seconds_since_midnight = options.start_seconds_since_midnight,
                        .bytes_free = headless_bytes_free,
                        .sound_card_base = options.sound_card_base});
  host.attach(machine);
  console::Console console(machine);

  MachineResult result;
  try {
    result.outcome = outcome_of(console::run_program(console, main));
    result.ending_error = console.ending_error();
    result.ending_error_file = console.ending_error_file();
  } catch (const pc::HeadlessHalt&) {
    // The hard stop comes out of run_program as an exception, so the assignments above are skipped
    // and ending_error stays empty.
    result.outcome = MachineOutcome::Halted;
  }
  host.close_live_key();
  // Must come before captures() is read below, or the final screen would be missing from the
  // result.
  if (options.capture_screens) host.capture(machine.screen());

  result.stop_cause = host.stop_cause();
  result.transcript = host.transcript();
  result.captures = host.captures();
  result.speaker_log = host.speaker_log();
  result.replies_used = host.replies_used();
  result.told_user = host.told_user();
  result.audio_key_report = host.audio_key_report();
  result.virtual_seconds = static_cast<double>(host.now_ns()) / 1e9;
  return result;
}

MachineResult run_headless(std::string_view program_name, const MachineOptions& options) {
  const ProgramEntry* entry = find_program(program_name);
  if (entry == nullptr) throw std::invalid_argument("there is no program called \"" + std::string(program_name) + "\"");
  return run_headless(entry->main, options);
}

void write_file(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk shows in the state tested next; a file that could
  // not be opened fails the same test.
  out.close();
  if (!out) throw std::runtime_error(file.string() + ": cannot write the file");
}

void write_captures(const std::vector<pc::ScreenCapture>& captures, const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw std::runtime_error(directory.string() + ": cannot create the folder (" + error.message() + ")");
  for (std::size_t i = 0; i < captures.size(); ++i) {
    std::string number = std::to_string(i + 1);
    // Pads to four digits: index 6 gives 7, then 0007. From 10000 on nothing is added; the size
    // test keeps the unsigned subtraction from wrapping round.
    number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
    const std::vector<std::uint8_t>& png = captures[i].png;
    write_file(directory / (number + ".png"), {reinterpret_cast<const char*>(png.data()), png.size()});
    write_file(directory / (number + ".txt"), captures[i].text);
  }
}

}  // namespace programs
