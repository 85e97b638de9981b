// fistlab: runs one of the six programs in a real window.
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/key_source_choice.h"
#include "command_line/stop_signals.h"
#include "console/console.h"
#include "console/console_error.h"
#include "console/program_run.h"
#include "hosts/sdl/closing_screen.h"
#include "hosts/sdl/key_inputs_listing.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/pc.h"
#include "programs/main/window_ending.h"
#include "programs/main/wired_key_choices.h"
#include "programs/program_table.h"
#include "programs/user_folder.h"

namespace {

// Returned when the first window cannot be opened; a failure on a later pass of the loop in main
// gives 1 instead.
constexpr int exit_no_window = 3;

// The initial values stand for options that are not given. The default key list is read by the
// same parser as a typed one and dereferenced unchecked, so default_key_sources must always be a
// list that parser accepts.
struct Options {
  std::string program;
  std::optional<std::filesystem::path> dir;  // none given: the default folder
  // 0 means no fixed scale was asked for; scale_from cannot produce it, since it starts at 1.
  int scale = 0;
  std::vector<command_line::KeySourceChoice> keys = *command_line::key_sources_from(command_line::default_key_sources);
  bool list_keys = false;
  pc::AudioLatency audio_latency = pc::AudioLatency::Safe;
};

// Matches the exact lower-case words; an empty result makes the option refuse the text with its
// message.
std::optional<pc::AudioLatency> audio_latency_from(std::string_view text) {
  if (text == "low") return pc::AudioLatency::Low;
  if (text == "safe") return pc::AudioLatency::Safe;
  return std::nullopt;
}

// Takes exactly one digit, so "0", "10" and "+3" are refused, while "7" gives '7' - '0' = 7.
std::optional<int> scale_from(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '9') return std::nullopt;
  return text[0] - '0';
}

// What --help says after the options: the programs, the keys of the window, the folder
// the program works in and where its recordings go.
std::string help_footer() {
  std::string text = "Programs:\n";
  for (const programs::ProgramEntry& entry : programs::all_programs()) {
    std::string line = "  " + std::string(entry.name);
    // Brings the summaries into one column: two blanks and a seven-letter name make 9 characters,
    // and 3 blanks are added. resize also cuts, so a name of more than ten letters would lose its
    // end.
    line.resize(12, ' ');
    text += line + std::string(entry.summary) + "\n";
  }
  text +=
      "\nKeys in the window:\n"
      "  Space, the left mouse button or joystick button 1   the hand key\n"
      "  F11                                                 the next window size\n"
      "  Alt+Enter                                           fullscreen on and off\n"
      "  Ctrl-C, Ctrl-Break, closing the window              end the program\n"
      "  Enter, R, Esc on the closing screen once it ended   analyse the recording saved, start\n"
      "                                                      again, close the window\n";
  std::string folder;
  try {
    const std::filesystem::path location = programs::default_folder_location();
    // A bare "." would tell the reader nothing, so the help shows the folder it stands for.
    folder = (location == "." ? std::filesystem::current_path() : location).string();
  } catch (const programs::UserFolderError& failure) {
    // The footer is built at every start, before the command line is parsed. A missing user folder
    // therefore becomes part of the text here, and does not stop a run that gives --dir.
    folder = std::string("none: ") + failure.what();
  }
  text += "\nFolder without --dir: " + folder +
          "\n  The program reads its settings, send texts and recordings there. The recorders save"
          "\n  there, under the name typed (AM-REC.DAT, IM-REC.DAT unless another is typed); a"
          "\n  recording the program ends before it is saved is kept as AM-RECOV.DAT or"
          "\n  IM-RECOV.DAT there, and the terminal names every file written.";
  text +=
      "\n\nExit status:\n"
      "  0  the program ended, or was ended: Ctrl-C, Ctrl-Break, the window closed,\n"
      "     SIGTERM, SIGHUP or SIGINT\n"
      "  1  the program ended with an error (its number, meaning and file on stderr), or\n"
      "     its folder could not be made\n"
      "  2  a bad command line, or none of the --key sources could be opened\n"
      "  3  no display: no window can be opened\n";
  return text;
}

// Every option of the command, one line each.
void add_options(command_line::Command& command, Options& options) {
  CLI::App& app = command.app();
  app.footer(help_footer());
  // Not marked as required, so that --list-keys works without a program; main refuses an empty
  // name itself.
  app.add_option("PROGRAM", options.program, "One of: " + programs::program_names())->type_name("");
  app.add_option("--dir", options.dir,
                 "The program's current directory (default: ., or the user's own folder when installed)")
      ->type_name("DIR");
  command
      .add_read_option("--scale", options.scale, scale_from, "is not a whole number from 1 to 9",
                       "A fixed window scale (default: the largest that fits)")
      ->type_name("N");
  command
      .add_read_option("--key", options.keys, command_line::key_sources_from,
                       "is not a list of key sources (" + std::string(command_line::key_source_grammar) + ")",
                       "What closes the hand key, one or more separated by commas (default " +
                           std::string(command_line::default_key_sources) + ")")
      ->type_name("SOURCE[,SOURCE...]");
  command
      .add_read_option("--audio-latency", options.audio_latency, audio_latency_from, "is not low or safe",
                       "How far the sidetone may lag the key: low (1.3 ms blocks on PipeWire, on PulseAudio a "
                       "stream 12 ms ahead written again at each change, 2.7 ms blocks elsewhere, and the lag the "
                       "sound device needs; a busy machine may break the tone in blocks) or safe (10.7 ms blocks and "
                       "at least 3 ms more) (default safe)")
      ->type_name("low|safe");
  app.add_flag("--list-keys", options.list_keys,
               "Lists the serial ports, MIDI inputs, joysticks and capture devices a key can be on");
}

// Turns the list of choices into the window host's settings. The three window inputs start as
// false, so a list given with --key replaces the defaults: "mouse" alone leaves the space bar
// without effect as a key.
pc::HandKeyInputs hand_keys_of(const std::vector<command_line::KeySourceChoice>& choices) {
  using Kind = command_line::KeySourceChoice::Kind;
  pc::HandKeyInputs keys{
      .keyboard = false, .mouse = false, .joystick = false, .wired = programs::wired_key_choices(choices)};
  for (const command_line::KeySourceChoice& choice : choices) {
    switch (choice.kind) {
      case Kind::Keyboard:
        keys.keyboard = true;
        break;
      case Kind::Mouse:
        keys.mouse = true;
        break;
      case Kind::Joystick:
        keys.joystick = true;
        break;
      case Kind::Serial:
      case Kind::Midi:
        break;  // the wired keys, above
      case Kind::Audio:
        keys.audio = true;
        // With several audio entries in the list, the tone of the last one stands.
        keys.audio_tone_hz = choice.tone_hz;
        break;
    }
  }
  return keys;
}

// The emulated PC's clock starts at the local time of day.
double local_seconds_since_midnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // For example 13:30:05 gives 46800 + 1800 + 5 = 48605.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

}  // namespace

// Checks the command line and the folder, then loops: each pass opens a window, runs one program
// to its end and shows the closing screen, whose answer ends the process, starts the same program
// again or goes on to the analyzer. What passes from one round to the next is held in run and
// typed_replies; host, machine and console are built anew.
int main(int argc, char** argv) {
  command_line::Command command("fistlab", "Runs one program of the kit in a window.");
  Options options;
  add_options(command, options);
  // A status here means the command is already finished, after --help or a bad command line; an
  // empty result means go on.
  if (const std::optional<int> status = command.parse(argc, argv)) return *status;
  if (options.list_keys) {
    std::cout << pc::hand_key_inputs_listing();
    return 0;
  }
  if (options.program.empty()) return command.refuse("no program given");
  const programs::ProgramEntry* entry = programs::find_program(options.program);
  if (entry == nullptr) return command.refuse("there is no program called \"" + options.program + "\"");
  bool folder_made = false;
  if (!options.dir) {
    try {
      std::error_code missing;
      // Asked before default_program_folder, which may create the folder; afterwards it could no
      // longer be told whether it was new.
      folder_made = !std::filesystem::exists(programs::default_folder_location(), missing);
      options.dir = programs::default_program_folder("fistlab", std::cerr);
    } catch (const programs::UserFolderError& failure) {
      std::cerr << "fistlab: " << failure.what() << "\n";
      return 1;
    }
  }
  std::error_code error;
  // The overload with an error code does not throw, so a path that cannot be examined is refused
  // like one that is no folder.
  if (!std::filesystem::is_directory(*options.dir, error))
    return command.refuse(options.dir->string() + ": no such folder");

  const char* home = std::getenv("HOME");
  // Made absolute and freed of dot parts for the title, the closing screen and the machine:
  // "../logs" given in /srv/kit becomes /srv/logs. Symbolic links are not resolved.
  programs::WindowRun run{
      .entry = entry, .folder = std::filesystem::absolute(*options.dir).lexically_normal(), .folder_made = folder_made};
  // Lives outside the loop because a reply is queued at the end of one pass and typed in the next.
  std::deque<std::string> typed_replies;
  // Before SDL starts, which then leaves SIGINT and SIGTERM to these handlers.
  command_line::catch_stop_signals();
  // Lets the closing screen notice a stop signal too, when no program is running any more.
  const auto stopped = [] { return command_line::stop_signal() != 0; };
  for (bool first = true;; first = false) {
    pc::SdlHostConfig config;
    config.title = programs::window_title(*run.entry, run.folder, home);
    config.window_class = "fistlab-" + std::string(run.entry->name);
    config.scale = options.scale;
    config.hand_keys = hand_keys_of(options.keys);
    config.sound = run.entry->sound.speaker;
    config.microphone = run.entry->sound.sound_card;
    config.speaker.latency = options.audio_latency;
    // Moves the queued replies out and leaves the queue empty, so that a later restart does not
    // type them again.
    config.typed_replies = std::exchange(typed_replies, {});
    config.stop_signal = &command_line::stop_signal();
    // Holds run by reference. The end of the loop assigns to the same object and does not replace
    // it, so each pass's lines land in the current run.
    config.tell_user = [&run](std::string_view line) {
      std::cerr << "fistlab: " << line << "\n" << std::flush;
      programs::take_told_line(run, line);
    };
    // An optional, so that the host can be built inside the try block and still be used after it.
    std::optional<pc::SdlHost> host;
    try {
      host.emplace(config);
    } catch (const std::runtime_error& failure) {
      std::cerr << "fistlab: " << failure.what() << "\n";
      return first ? exit_no_window : 1;
    }
    std::cerr << host->warnings();
    // A recorder without a key records nothing: said, and not started.
    if (!host->has_hand_key()) {
      std::cerr << "fistlab: no hand key: none of the key sources asked for could be opened\n";
      return command_line::bad_command_line;
    }

    pc::PcConfig pc_config;
    pc_config.current_directory = run.folder;
    // Read anew on each pass, so a program started again an hour later sees the right time of day.
    pc_config.start_seconds_since_midnight = local_seconds_since_midnight();
    pc::Pc machine(*host, pc_config);
    host->attach(machine);
    console::Console console(machine);
    const console::RunOutcome outcome = console::run_program(console, run.entry->main);
    run.ending_error = console.ending_error();
    run.ending_error_file = console.ending_error_file();
    run.broken_off = outcome == console::RunOutcome::Break;
    if (run.ending_error) {
      std::cerr << "fistlab: " << run.entry->title << " ended with "
                << console::ending_error_text(*run.ending_error, run.ending_error_file) << "\n";
    }
    // Follows the error alone: a program ended by a break without an error still gives 0.
    const int status = run.ending_error ? 1 : 0;
    // With its window gone there is nothing to show a closing screen in.
    if (host->window_closed()) return status;

    const pc::ClosingChoice choice =
        pc::show_closing_screen(host->window(), programs::closing_screen_for(run, home), stopped);
    host.reset();
    if (choice == pc::ClosingChoice::Close) return status;
    if (choice == pc::ClosingChoice::Enter) {
      // The analyzer of what was just saved, in its folder, with the recording's name typed at its first question.
      const std::filesystem::path recording = *programs::recording_to_analyse(run);
      // The recording's path was copied out of run first, because entry and folder are now
      // overwritten.
      run.entry = programs::analyzer_of(*run.entry);
      run.folder = recording.parent_path();
      // Folder and name are split: /srv/logs/AM-REC.DAT makes /srv/logs the current directory and
      // types AM-REC.DAT.
      typed_replies.push_back(recording.filename().string());
    }
    // Keeps the program and its folder and sets all else back to its defaults, so that errors,
    // told lines and folder_made of this run do not show up on the next closing screen.
    run = programs::WindowRun{.entry = run.entry, .folder = run.folder};
  }
}
