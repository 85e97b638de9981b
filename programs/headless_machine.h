// The headless machine as a library: runs one program on a deterministic PC with
// scripted replies, events and microphone, and hands back everything it showed.
// fistlab-run and the programs' tests both use it.
#pragma once

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_run.h"
#include "hosts/headless/headless_host.h"
#include "hosts/keys/wired_key_sources.h"
#include "pc/ports.h"

namespace programs {

// The longest virtual time a run may be given: a day, which a recorder idles through
// in seconds of the host's time (a billion seconds took hours).
inline constexpr double longest_run_seconds = 86400;

// The disk space the headless PC reports, fixed so that listings repeat exactly.
inline constexpr std::uint64_t headless_bytes_free = 1048576;

struct MachineOptions {
  std::filesystem::path directory = ".";  // the program's current directory
  std::vector<std::string> replies{};     // one per reply entry, without its Enter
  std::vector<pc::ScriptEvent> events{};
  pc::MicrophoneSource microphone{};
  std::optional<pc::AudioKeyChoice> audio_key{};  // the hand key heard through the microphone
  // Serial and MIDI keys; with any the run keeps to the host's clock (see pc::LiveKey).
  pc::WiredKeyChoices live_keys{};
  pc::KeyPortOpeners key_port_openers{};                        // the system's ports, or a test's stand-ins
  std::uint16_t sound_card_base = pc::sound_card_default_base;  // when the microphone is not "none"
  double max_seconds = 600;  // virtual seconds, up to longest_run_seconds; then the run ends as a Ctrl-Break would
  double start_seconds_since_midnight = 12 * 3600.0;
  bool capture_screens = true;
  const volatile std::sig_atomic_t* stop_signal = nullptr;  // see pc::HeadlessScript
};

enum class MachineOutcome {
  Ended,   // the program ended itself
  Error,   // an unhandled numbered error ended it, after its "Error" line
  Break,   // a break ended it: replies out, the time limit, or a scripted Ctrl-C/Ctrl-Break
  Halted,  // it made no console call for a long time after the break and was stopped hard
};

struct MachineResult {
  MachineOutcome outcome = MachineOutcome::Ended;
  pc::StopCause stop_cause = pc::StopCause::None;
  bool stopped_by_runner() const { return stop_cause != pc::StopCause::None; }
  std::string transcript;
  // One capture each time the program started waiting for a reply, then the final screen.
  std::vector<pc::ScreenCapture> captures;
  std::vector<pc::SpeakerChange> speaker_log;
  std::size_t replies_used = 0;
  // The error the program ended with, trapped by the program or not, and the file
  // it concerns (on the host's disk) for a file error.
  std::optional<int> ending_error;
  std::optional<std::string> ending_error_file;
  // What the program told the user beside the screen (a file saved, a recording kept).
  std::vector<std::string> told_user;
  std::string audio_key_report;  // what the audio key found; empty without one
  double virtual_seconds = 0;
  // 0 the program ended or the runner stopped it, 1 it ended with an error or ignored
  // the runner's break.
  int exit_status() const;
};

// Throws pc::KeySourceError, before the program starts, when a live key cannot be opened.
MachineResult run_headless(console::ProgramMain main, const MachineOptions& options);

// Runs one of the six programs by name; std::invalid_argument for a name that is none
// of them.
MachineResult run_headless(std::string_view program_name, const MachineOptions& options);

// Writes the bytes as the whole file; std::runtime_error naming the file when that fails.
void write_file(const std::filesystem::path& file, std::string_view bytes);

// Writes the captures as NNNN.png and NNNN.txt, numbered from 0001, creating the
// folder if needed; std::runtime_error naming the file that could not be written.
void write_captures(const std::vector<pc::ScreenCapture>& captures, const std::filesystem::path& directory);

}  // namespace programs
