// fist-from-audio: the keying of a recorded tone (a practice oscillator, a keyer's
// sidetone, a receiver's audio) as a recording file the analyzers load, with the two
// speeds a recorder's live statistics would have measured.
//   fist-from-audio IN OUT [--form american|international] [--hz HZ] [--mix] [--force]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "console/console.h"
#include "console/console_error.h"
#include "morse/code_form.h"
#include "morse/recording.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"
#include "recorder/key_capture.h"
#include "recorder/recording_replay.h"
#include "recorder/temporary_file.h"
#include "tone/audio_file.h"
#include "tone/keying_analysis.h"
#include "tools/folder_console.h"

namespace {

namespace exit_status {
constexpr int failed = 1;
constexpr int unreadable_input = 2;
}  // namespace exit_status

constexpr const char* exit_status_help =
    "Exit status:\n"
    "  0  the recording was written\n"
    "  1  no keyed tone was found, or the recording could not be written (the error's\n"
    "     number, meaning and file on stderr)\n"
    "  2  a bad command line (OUT that exists already without --force), or a sound file\n"
    "     that cannot be read\n";

// Each value runs from one edge to the next and takes its sign from the edge that opens it:
// positive while the key is down, negative while it is up. Edges down at 1.00 s, up at 1.06 s and
// down at 1.20 s hand about 60 and -140 to storedMilliseconds. The last edge only closes an
// interval, so n edges give n - 1 values.
std::vector<std::int16_t> durationsOf(const std::vector<tone::KeyEdge>& edges) {
  std::vector<std::int16_t> values;
  // The bound is written as i + 1 because size() - 1 would wrap to a huge unsigned number on an
  // empty list; no edges or a single one give an empty result.
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const auto ms = static_cast<float>(1000 * (edges[i + 1].at_seconds - edges[i].at_seconds));
    values.push_back(recorder::storedMilliseconds(edges[i].state == tone::KeyState::Down ? ms : -ms));
  }
  return values;
}

// Letter case is ignored, so "American" and "AMERICAN" both match, but abbreviations do not; an
// empty result means the text names no form.
std::optional<morse::CodeForm> formNamed(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char may hold for non-ASCII text.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "american") return morse::CodeForm::American;
  if (lower == "international") return morse::CodeForm::International;
  return std::nullopt;
}

std::optional<double> pitchNamed(std::string_view text) {
  // strtod reads up to a terminating zero, which a string_view does not promise, hence the copy.
  const std::string whole(text);
  char* end = nullptr;
  const double hz = std::strtod(whole.c_str(), &end);
  // An unmoved end pointer on empty text would pass the *end test, so emptiness is tested apart.
  // Trailing text such as "700Hz" is refused, and the range is written negated so that "nan", for
  // which both comparisons are false, is refused too.
  if (whole.empty() || *end != '\0' || !(hz >= 50 && hz <= 20000)) return std::nullopt;
  return hz;
}

// The recording, written to a temporary file beside OUT and moved over it only once
// whole, as the recorders save: a write that fails leaves an old OUT as it was.
void saveSafely(console::Console& console, const std::string& name, float characterSpeed, float wordSpeed,
                const std::vector<std::int16_t>& values) {
  recorder::TemporaryFile temporary(console, name);
  // The write is given the console but no file name, so the temporary has to exist on that same
  // console beforehand; an exception here skips the move.
  morse::writeRecording(console, characterSpeed, wordSpeed, values);
  temporary.moveOver(name);
}

}  // namespace

// Settles the command line first, then takes the sound through channel, key edges, signed
// durations and a replay as a recorder would hear it, and saves what the replay kept. The report
// is printed only after the save has succeeded.
int main(int argc, char** argv) {
  command_line::Command command("fist-from-audio",
                                "Makes the keying of a recorded tone (a practice oscillator, a keyer's sidetone, a "
                                "receiver's audio) into a recording file the analyzers load.");
  CLI::App& app = command.app();
  std::filesystem::path input;
  std::filesystem::path output;
  morse::CodeForm form = morse::CodeForm::International;
  double givenHz = 0;
  bool mix = false;
  bool force = false;
  app.add_option("IN", input, "the sound file: WAV, FLAC or Ogg, any rate, any number of channels")->type_name("");
  app.add_option("OUT", output, "the recording file to write (AM-*.DAT or IM-*.DAT)")->type_name("");
  command
      .add_read_option("--form", form, formNamed, "is not a code form: american or international",
                       "the code form, american or international; international when not given")
      ->type_name("FORM");
  command
      .add_read_option("--hz", givenHz, pitchNamed, "is not a pitch from 50 to 20000 Hz",
                       "the tone's pitch in Hz, 50 to 20000; found by itself when not given")
      ->type_name("HZ");
  app.add_flag("--mix", mix, "mix all channels; else the channel with the tone is found by itself");
  app.add_flag("--force", force, "write over OUT when it exists already");
  app.footer(exit_status_help);
  command.set_usage("fist-from-audio IN OUT [--form FORM] [--hz HZ] [--mix] [--force]");
  // A status from parse ends the program at once; an empty one means the options are filled in and
  // the run goes on.
  if (const std::optional<int> status = command.parse(argc, argv)) return *status;
  // Whether --hz was given is asked of the parser, not read from the number; an empty toneHz
  // leaves the pitch to be found by the analysis.
  const std::optional<double> toneHz = app.count("--hz") > 0 ? std::optional<double>(givenHz) : std::nullopt;
  // Neither positional is marked as required, so a missing one shows up here as an empty path.
  if (input.empty()) return command.refuse("the sound file IN is not given");
  if (output.empty()) return command.refuse("the recording file OUT is not given");
  std::error_code error_code;
  // This runs before any sound is read, so a refusal costs no analysis. The error_code overload is
  // used because nothing out here would catch an exception from exists.
  if (std::filesystem::exists(output, error_code) && !force)
    return command.refuse(output.string() + " exists already: give --force to write over it");

  try {
    tone::SoundFileReader reader(input);
    const tone::ChannelChoice channel = tone::choose_channel(reader, mix);
    const tone::KeyingAnalysis analysis = tone::analyse_keying(reader, channel.channel, toneHz);
    const std::vector<std::int16_t> durations = durationsOf(analysis.edges);

    // The path is made absolute first because a bare file name has an empty parent path; this way
    // it yields the current folder.
    const std::filesystem::path folder = std::filesystem::absolute(output).parent_path();
    // Written through the kit's own console, so it is byte for byte what a recorder saves.
    tools::FolderConsole disk(folder);
    // A settings file for the chosen form beside OUT supplies the unit widths, else the kit's own
    // are used, so the speeds can depend on the folder written to.
    const bool haveSettings = std::filesystem::exists(folder / morse::namesOf(form).settingsFile);
    const morse::UnitWidths widths =
        haveSettings ? morse::readUnitWidths(disk.console(), form, morse::SettingsPart::WithCorrection)
                     : morse::kitWidths(form);
    // The replay starts from a unit length estimated from the durations themselves, and returns
    // both the values it kept and the two speeds.
    const recorder::ReplayedRecording recording =
        recorder::replayRecording(form, widths, morse::startingUnitMs(durations), durations);
    // Only the file name is passed, since the folder is already the console's current directory.
    // The values saved are the replay's, which may be fewer than the durations measured.
    saveSafely(disk.console(), output.filename().string(), recording.statistics.characterSpeed,
               recording.statistics.wordSpeed, recording.values);

    const auto marks = std::count_if(recording.values.begin(), recording.values.end(), [](auto v) { return v > 0; });
    std::printf("%s: tone at %.1f Hz%s%s%s, signal-to-noise %.1f dB in %.0f Hz\n", input.string().c_str(),
                analysis.pitch.hz, toneHz ? " (given)" : " (found)", channel.description.empty() ? "" : " on ",
                channel.description.c_str(), analysis.signal_to_noise_db, tone::noise_band_hz);
    // A weak tone is no failure: the recording is already written and the exit status stays 0.
    if (analysis.signal_to_noise_db < tone::weak_signal_to_noise_db)
      std::printf("warning: the tone is weak (under %.0f dB): some marks and spaces may be lost, split or merged\n",
                  tone::weak_signal_to_noise_db);
    std::printf("%zu marks and spaces (%ld marks); character speed %.1f WPM, word speed %.1f WPM (%s)\n",
                recording.values.size(), static_cast<long>(marks), recording.statistics.characterSpeed,
                recording.statistics.wordSpeed, std::string(morse::namesOf(form).standardWord).c_str());
    // Fewer values out of the replay than went in means that the store filled up before the sound
    // ended.
    if (recording.values.size() < durations.size())
      std::printf("the recording is full at %d values, as a recorder's store: the rest is left out\n",
                  recorder::storeCapacity);
    std::printf("written: %s\n", output.string().c_str());
    return 0;
  } catch (const tone::AudioFileError& error) {
    // Only this handler returns its own status; the others print and fall through to the return at
    // the end. The std::exception handler has to stay last, or it would take the errors derived
    // from it before their own handlers could.
    std::cerr << "fist-from-audio: " << error.what() << "\n";
    return exit_status::unreadable_input;
  } catch (const tone::NoKeyingFound& error) {
    std::cerr << "fist-from-audio: " << input.string() << ": " << error.what() << "\n";
  } catch (const console::ConsoleError& error) {
    std::cerr << "fist-from-audio: cannot write the recording: "
              << console::ending_error_text(error.number(), output.string()) << "\n";
  } catch (const std::exception& error) {
    // Whatever else a damaged file or a full memory brings ends in one line, not an abort.
    std::cerr << "fist-from-audio: " << input.string() << ": " << error.what() << "\n";
  }
  return exit_status::failed;
}
