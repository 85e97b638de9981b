// fistlab-run: the headless machine's command line. Runs one program with scripted
// replies and events in virtual time (in real time when keyed from a serial or MIDI
// port) and writes its transcript and screen captures.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/key_source_choice.h"
#include "command_line/stop_signals.h"
#include "console/console_error.h"
#include "hosts/headless/input_error.h"
#include "hosts/headless/reply_script.h"
#include "hosts/keys/wired_key_sources.h"
#include "pc/sound_card.h"
#include "programs/headless_machine.h"
#include "programs/main/wired_key_choices.h"
#include "programs/program_table.h"
#include "programs/user_folder.h"

namespace {

namespace exit_status {
// Covers a failed user folder and exceptions that end a run already started; bad input goes
// through command.refuse and a key port that fails to open through command_line::bad_command_line.
constexpr int run_failed = 1;
}  // namespace exit_status

// Printed as the footer of the help. Scripts rely on these numbers, so a new way out of main has
// to be described here as well.
constexpr const char* exit_status_help =
    "Exit status:\n"
    "  0  the program ended, or the run was stopped: the replies ran out, the time limit,\n"
    "     a scripted Ctrl-C or Ctrl-Break, SIGTERM, SIGHUP or SIGINT (said on stderr)\n"
    "  1  the program ended with an error (its number, meaning and file on stderr), or\n"
    "     the run failed (an output that cannot be written, a break the program ignored)\n"
    "  2  a bad command line, or an input file that cannot be read or used, or a --key\n"
    "     serial or MIDI port that cannot be opened\n";

// An input file that cannot be used: exit status 2, as for a bad command line.
struct BadInvocation {
  // main hands this text to command.refuse, so it has to name the file or option at fault by
  // itself.
  std::string message;
};

// What closes the hand key: the scripted events, or the tone the microphone hears and
// the keys of the real world.
struct KeyChoice {
  // Empty unless the --key list holds an audio source; machine_options then insists on a
  // microphone that has something to hear.
  std::optional<pc::AudioKeyChoice> audio{};
  pc::WiredKeyChoices live{};
};

// The initial values are the defaults, since an option that is not given leaves its member alone.
// Three of them are taken from MachineOptions so that they cannot drift from it, but the help
// texts in add_options spell the defaults out and have to follow by hand.
struct CommandLine {
  std::string program;
  // main fills this in before it calls machine_options, which dereferences it without asking.
  std::optional<std::filesystem::path> directory;  // none given: the default folder
  std::optional<std::filesystem::path> replies_file;
  std::optional<std::filesystem::path> events_file;
  std::optional<std::filesystem::path> transcript_file;
  std::optional<std::filesystem::path> screens_directory;
  double max_seconds = programs::MachineOptions{}.max_seconds;
  double clock_seconds = programs::MachineOptions{}.start_seconds_since_midnight;
  std::string microphone = "silence";
  KeyChoice key;  // none chosen: the scripted events
  std::uint16_t sound_card_base = programs::MachineOptions{}.sound_card_base;
};

// The whole text has to be one plain decimal number: the end check refuses "12s", and the fixed
// format leaves the exponent of "1e3" unread, so that is refused too. from_chars does accept "inf"
// and "nan", hence the isfinite test. Negative numbers pass, so the callers check the range.
std::optional<double> number_from(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// HH, HH:MM or HH:MM:SS on the 24-hour clock.
std::optional<double> clock_from(std::string_view text) {
  // Parts not given stay 0: "7:30" becomes 7 * 3600 + 30 * 60 = 27000 seconds.
  int parts[3] = {0, 0, 0};
  constexpr int limits[3] = {24, 60, 60};
  for (int i = 0; i < 3; ++i) {
    const auto colon = text.find(':');
    // Without a colon, find gives npos and substr takes all that is left, so the last part needs
    // no case of its own.
    const std::string_view part = text.substr(0, colon);
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
    // The empty test refuses "12:" and ":30"; the limits are exclusive, so "24:00" is refused and
    // "23:59:59" is the latest time.
    if (part.empty() || error != std::errc{} || end != part.data() + part.size() || parts[i] < 0 ||
        parts[i] >= limits[i]) {
      return std::nullopt;
    }
    if (colon == std::string_view::npos) return parts[0] * 3600.0 + parts[1] * 60.0 + parts[2];
    text.remove_prefix(colon + 1);
  }
  // Reached only when a colon follows the third part, as in "1:2:3:4".
  return std::nullopt;
}

// A base the card's jumpers allow, in hexadecimal with or without 0x: 210 to 280.
std::optional<std::uint16_t> sound_card_base_from(std::string_view text) {
  // from_chars does not know the prefix: it would read the 0 of "0x220", stop at the x and fail
  // the end check.
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  unsigned base = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), base, 16);
  // The digits are hexadecimal even without a prefix, so "220" is 0x220, or 544.
  // is_sound_card_base has the last word, and only a base it accepts reaches the narrowing cast
  // below.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !pc::is_sound_card_base(base)) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(base);
}

// Above 0 and at most a day: a longer run would not end in a lifetime of the host's time.
std::optional<double> run_seconds_from(std::string_view text) {
  const std::optional<double> seconds = number_from(text);
  // number_from has already refused infinities and NaN, so these two comparisons settle the range.
  // The refusal text of --max-seconds quotes the upper limit as 86400 and has to change along with
  // longest_run_seconds.
  if (!seconds || *seconds <= 0 || *seconds > programs::longest_run_seconds) return std::nullopt;
  return seconds;
}

// The scripted key events, or a list of the window's sources that need no window: a
// key heard through the microphone, serial ports and MIDI ports.
std::optional<KeyChoice> key_from(std::string_view text) {
  // An empty KeyChoice stands for the scripted events: no audio key and no wired ports.
  if (text == "events") return KeyChoice{};
  const std::optional<std::vector<command_line::KeySourceChoice>> choices = command_line::key_sources_from(text);
  if (!choices) return std::nullopt;
  // Takes over only the serial and MIDI entries of the list; the loop below deals with the other
  // kinds.
  KeyChoice key{.live = programs::wired_key_choices(*choices)};
  for (const command_line::KeySourceChoice& choice : *choices) {
    using Kind = command_line::KeySourceChoice::Kind;
    // One source that needs a window refuses the whole list, even beside usable ones: a keyboard
    // listed together with a MIDI port gives nullopt, not the MIDI port alone.
    if (choice.kind == Kind::Keyboard || choice.kind == Kind::Mouse || choice.kind == Kind::Joystick)
      return std::nullopt;
    // There is room for one audio key, so with several audio sources in the list the last one's
    // tone counts.
    if (choice.kind == Kind::Audio) key.audio = pc::AudioKeyChoice{.tone_hz = choice.tone_hz};
  }
  return key;
}

// Every option of the command, one line each.
void add_options(command_line::Command& command, CommandLine& line) {
  CLI::App& app = command.app();
  app.footer(exit_status_help);
  // Not marked as required, so the parser lets a missing name through and main refuses it with a
  // message of its own.
  app.add_option("PROGRAM", line.program, "One of: " + programs::program_names())->type_name("");
  app.add_option("--dir", line.directory,
                 "The program's current directory (default: ., or the user's own folder when installed)")
      ->type_name("DIR");
  app.add_option("--replies", line.replies_file, "One reply per line, typed once the program asks")->type_name("FILE");
  app.add_option("--events", line.events_file, "Lines SECONDS EVENT: key-down, key-up or press NAME")
      ->type_name("FILE");
  app.add_option("--transcript", line.transcript_file, "Where the transcript goes (default: standard output)")
      ->type_name("FILE");
  app.add_option("--screens", line.screens_directory, "A folder for the screen captures")->type_name("DIR");
  // The reader and the refusal text belong together: the text states the range that
  // run_seconds_from enforces. The same holds for the other options added this way.
  command
      .add_read_option("--max-seconds", line.max_seconds, run_seconds_from,
                       "is not a number of seconds above 0 and at most 86400 (a day)",
                       "The virtual-time limit, at most 86400 (default 600)")
      ->type_name("S");
  command
      .add_read_option("--clock", line.clock_seconds, clock_from, "is not a time of day HH:MM:SS",
                       "The time of day at the start (default 12:00:00)")
      ->type_name("HH:MM:SS");
  // Taken as plain text here and interpreted later by microphone_from, because a value that is
  // none of the keywords is a file to be loaded.
  app.add_option("--microphone", line.microphone, "What the sound card hears")
      ->type_name("none|silence|tone[:HZ]|FILE.wav")
      ->capture_default_str();
  command
      .add_read_option("--key", line.key, key_from,
                       "is not events or a list of key sources (audio[:HZ] with HZ 50 to 20000, "
                       "serial:DEVICE[:cts|dsr|dcd], midi[:PORT])",
                       "The hand key: the scripted events (the default) or the tone the microphone hears, "
                       "or a serial port's input line or a MIDI port's notes, one or more separated by commas. "
                       "Keyed from a serial or MIDI port the machine keeps to the host's clock: --max-seconds and "
                       "the events' times are then seconds of real time")
      ->type_name("events|audio[:HZ]|serial:DEVICE[:cts|dsr|dcd]|midi[:PORT][,...]");
  command
      .add_read_option("--sound-card-base", line.sound_card_base, sound_card_base_from,
                       "is not a sound card base 210, 220, ... 280 (hexadecimal)",
                       "The sound card's port base (default 220)")
      ->type_name("HEX");
}

// A folder opens as a stream on Linux and fails only at the first read, with an
// exception of the stream library: it is refused before.
std::string read_file(const std::filesystem::path& file) {
  // With an error_code, is_directory answers false instead of throwing for a path that does not
  // exist; opening the stream then fails and gives the "cannot read" message.
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) throw BadInvocation{file.string() + ": is a folder, not a file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BadInvocation{file.string() + ": cannot read the file"};
  try {
    // Reads to the end of the file byte by byte with nothing skipped; an empty file gives an empty
    // string, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
  } catch (const std::ios_base::failure&) {
    throw BadInvocation{file.string() + ": cannot read the file"};
  }
}

// Keywords are tried first and anything else is a path, so a sound file that is itself named
// "tone" has to be given as "./tone".
pc::MicrophoneSource microphone_from(const std::string& text) {
  using Kind = pc::MicrophoneSource::Kind;
  if (text == "none") return {.kind = Kind::NoCard};
  if (text == "silence") return {.kind = Kind::Silence};
  if (text == "tone") return {.kind = Kind::KeyedTone};
  if (text.starts_with("tone:")) {
    // Skips the five characters of "tone:", so "tone:700" gives 700. "tone:" alone leaves an empty
    // text, which number_from refuses.
    const std::optional<double> hz = number_from(std::string_view(text).substr(5));
    if (!hz || *hz <= 0 || *hz > 20000)
      throw BadInvocation{"--microphone: \"" + text + "\" needs a tone of 1 to 20000 Hz"};
    return {.kind = Kind::KeyedTone, .tone_hz = *hz};
  }
  try {
    return pc::load_wav_microphone(text);
  } catch (const pc::HeadlessInputError& error) {
    // Translated so that main reports an unusable sound file as a bad command line, not as a
    // failed run.
    throw BadInvocation{error.what()};
  }
}

// Turns the parsed command line into the options of the run and reads all input files on the way,
// so a file that cannot be read is refused before the machine starts. It expects line.directory to
// be set. What it finds wrong itself it throws as BadInvocation.
programs::MachineOptions machine_options(const CommandLine& line) {
  const programs::ProgramEntry* entry = programs::find_program(line.program);
  if (entry == nullptr) throw BadInvocation{"there is no program called \"" + line.program + "\""};
  std::error_code error;
  if (!std::filesystem::is_directory(*line.directory, error)) {
    throw BadInvocation{line.directory->string() + ": no such folder"};
  }
  programs::MachineOptions options;
  options.directory = *line.directory;
  if (line.replies_file) options.replies = pc::parse_reply_script(read_file(*line.replies_file));
  if (line.events_file) {
    try {
      options.events = pc::parse_event_script(read_file(*line.events_file), line.events_file->string());
    } catch (const pc::HeadlessInputError& input_error) {
      throw BadInvocation{input_error.what()};
    }
  }
  options.microphone = microphone_from(line.microphone);
  using Kind = pc::MicrophoneSource::Kind;
  // Checked only after microphone_from, which decides the kind: with no card or with silence there
  // would be no tone to close the key, and the program would wait for keying that never comes.
  if (line.key.audio && (options.microphone.kind == Kind::NoCard || options.microphone.kind == Kind::Silence))
    throw BadInvocation{"--key audio listens to the microphone: give --microphone tone[:HZ] or a sound file"};
  options.audio_key = line.key.audio;
  options.live_keys = line.key.live;
  options.sound_card_base = line.sound_card_base;
  options.max_seconds = line.max_seconds;
  options.start_seconds_since_midnight = line.clock_seconds;
  // Screens are captured only when there is a folder to write them to.
  options.capture_screens = line.screens_directory.has_value();
  // A pointer and not a value, because main starts catching signals after this function has
  // returned; the run has to see a signal that arrives later.
  options.stop_signal = &command_line::stop_signal();
  return options;
}

// Puts into words why the runner ended the run. An empty text means the runner did not stop it,
// and main then prints no note.
std::string stop_note(const programs::MachineResult& result, const CommandLine& line) {
  // Tested before the cause, because a halted program is reported as one that ignored the break,
  // whatever the break came from. The division drops fractions: 2,500,000,000 ns would read as 2
  // seconds.
  if (result.outcome == programs::MachineOutcome::Halted) {
    return line.program + " went on for " + std::to_string(pc::HeadlessHost::halt_grace_ns / 1'000'000'000) +
           " virtual seconds after the break without noticing it; the runner halted it";
  }
  switch (result.stop_cause) {
    case pc::StopCause::RepliesExhausted:
      // The reply that was missing is the one after the last used: with 3 replies used, the
      // program asked for reply 4.
      return "stopped by the runner: " + line.program + " asked for reply " + std::to_string(result.replies_used + 1) +
             " and the replies ran out";
    case pc::StopCause::TimeLimit:
      return "stopped by the runner: the time limit was reached";
    case pc::StopCause::BreakEvent:
      return "stopped by the scripted break";
    case pc::StopCause::Signal:
      return "stopped by " + command_line::stop_signal_name(command_line::stop_signal());
    case pc::StopCause::None:
      break;
  }
  return "";
}

}  // namespace

// Works in two stages with different failures. Up to machine_options the input is judged, and a
// BadInvocation becomes a refusal of the command line. After that the program runs, and exceptions
// other than a key port's failure mean a failed run.
int main(int argc, char** argv) {
  command_line::Command command("fistlab-run", "Runs one program of the kit on the headless machine, in virtual time.");
  CommandLine line;
  add_options(command, line);
  // A status here means that parsing has already settled the matter, so the process ends with it
  // and nothing is run.
  if (const std::optional<int> status = command.parse(argc, argv)) return *status;
  if (line.program.empty()) return command.refuse("no program given");
  programs::MachineOptions options;
  try {
    // Done only without --dir, because finding the default folder may create it and copy files
    // into it. The note on where the files are goes to stderr and keeps the transcript on stdout
    // clean.
    if (!line.directory) line.directory = programs::default_program_folder("fistlab-run", std::cerr);
    options = machine_options(line);
  } catch (const BadInvocation& bad) {
    return command.refuse(bad.message);
  } catch (const programs::UserFolderError& error) {
    std::cerr << "fistlab-run: " << error.what() << "\n";
    return exit_status::run_failed;
  }

  // Installed only once the input is accepted, just before the run that watches the stop signal.
  command_line::catch_stop_signals();
  try {
    const programs::MachineResult result = programs::run_headless(line.program, options);
    if (!result.audio_key_report.empty()) std::cerr << "fistlab-run: " << result.audio_key_report << "\n";
    if (line.transcript_file) {
      programs::write_file(*line.transcript_file, result.transcript);
    } else {
      // Flushed before the notes below go to stderr, so that the transcript comes first when both
      // streams share a terminal.
      std::cout << result.transcript << std::flush;
    }
    // Comes after the transcript, so captures that cannot be written do not cost the user the
    // transcript.
    if (line.screens_directory) programs::write_captures(result.captures, *line.screens_directory);
    for (const std::string& told : result.told_user) std::cerr << "fistlab-run: " << told << "\n";
    if (const std::string note = stop_note(result, line); !note.empty()) std::cerr << "fistlab-run: " << note << "\n";
    if (result.ending_error) {
      // find_program cannot return null here: machine_options has already refused a name that is
      // not in the table.
      std::cerr << "fistlab-run: " << programs::find_program(line.program)->title << " ended with "
                << console::ending_error_text(*result.ending_error, result.ending_error_file) << "\n";
    }
    return result.exit_status();
  } catch (const pc::KeySourceError& error) {
    // As for an input file that cannot be used: the run is not started without its key.
    for (const std::string& failure : error.failures) std::cerr << "fistlab-run: " << failure << "\n";
    return command_line::bad_command_line;
  } catch (const std::exception& error) {
    std::cerr << "fistlab-run: " << error.what() << "\n";
    return exit_status::run_failed;
  }
}
