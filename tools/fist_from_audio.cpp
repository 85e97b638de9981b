// fist-from-audio: the keying of a recorded tone (a practice oscillator, a keyer's
// sidetone, a receiver's audio) as a recording file the analyzers load, with the two
// speeds a recorder's live statistics would have measured.
//   fist-from-audio IN.wav OUT.DAT [--form american|international] [--hz HZ] [--mix]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_error.h"
#include "morse/code_form.h"
#include "morse/recording.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"
#include "programs/main/command_line.h"
#include "recorder/key_capture.h"
#include "recorder/recording_replay.h"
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
    "  2  a bad command line, or a sound file that cannot be read\n";

std::vector<std::int16_t> durationsOf(const std::vector<tone::KeyEdge>& edges) {
  std::vector<std::int16_t> values;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const auto ms = static_cast<float>(1000 * (edges[i + 1].at_seconds - edges[i].at_seconds));
    values.push_back(recorder::storedMilliseconds(edges[i].state == tone::KeyState::Down ? ms : -ms));
  }
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  command_line::Command command("fist-from-audio", "the keying of a recorded tone as a recording file");
  CLI::App& app = command.app();
  std::filesystem::path input;
  std::filesystem::path output;
  morse::CodeForm form = morse::CodeForm::International;
  std::optional<double> toneHz;
  bool mix = false;
  app.add_option("IN", input, "the sound file (WAV, FLAC, Ogg)")->required();
  app.add_option("OUT", output, "the recording file to write (AM-*.DAT or IM-*.DAT)")->required();
  const std::map<std::string, morse::CodeForm> forms{{"american", morse::CodeForm::American},
                                                     {"international", morse::CodeForm::International}};
  app.add_option("--form", form, "the code form")->transform(CLI::CheckedTransformer(forms, CLI::ignore_case));
  app.add_option("--hz", toneHz, "the tone's pitch (found by itself when not given)")->check(CLI::Range(50.0, 20000.0));
  app.add_flag("--mix", mix, "mix all channels instead of taking the first");
  app.footer(exit_status_help);
  if (const std::optional<int> status = command.parse(argc, argv)) return *status;

  try {
    const tone::AudioSignal signal =
        tone::read_audio_file(input, mix ? tone::ChannelUse::Mix : tone::ChannelUse::First);
    const tone::KeyingAnalysis analysis = tone::analyse_keying(signal, toneHz);
    const std::vector<std::int16_t> durations = durationsOf(analysis.edges);

    const std::filesystem::path folder = std::filesystem::absolute(output).parent_path();
    // Written through the kit's own console, so it is byte for byte what a recorder saves.
    tools::FolderConsole disk(folder);
    const bool haveSettings = std::filesystem::exists(folder / morse::namesOf(form).settingsFile);
    const morse::UnitWidths widths =
        haveSettings ? morse::readUnitWidths(disk.console(), form, morse::SettingsPart::WithCorrection)
                     : morse::kitWidths(form);
    const recorder::ReplayedRecording recording =
        recorder::replayRecording(form, widths, morse::startingUnitMs(durations), durations);
    morse::saveRecording(disk.console(), output.filename().string(), recording.statistics.characterSpeed,
                         recording.statistics.wordSpeed, recording.values);

    const auto marks = std::count_if(recording.values.begin(), recording.values.end(), [](auto v) { return v > 0; });
    std::printf("%s: tone at %.1f Hz%s, signal-to-noise %.1f dB in %.0f Hz\n", input.string().c_str(),
                analysis.pitch.hz, toneHz ? " (given)" : " (found)", analysis.signal_to_noise_db, tone::noise_band_hz);
    std::printf("%zu marks and spaces (%ld marks); character speed %.1f WPM, word speed %.1f WPM (%s)\n",
                recording.values.size(), static_cast<long>(marks), recording.statistics.characterSpeed,
                recording.statistics.wordSpeed, std::string(morse::namesOf(form).standardWord).c_str());
    if (recording.values.size() < durations.size())
      std::printf("the recording is full at %d values, as a recorder's store: the rest is left out\n",
                  recorder::storeCapacity);
    std::printf("written: %s\n", output.string().c_str());
    return 0;
  } catch (const tone::AudioFileError& error) {
    std::cerr << "fist-from-audio: " << error.what() << "\n";
    return exit_status::unreadable_input;
  } catch (const tone::NoKeyingFound& error) {
    std::cerr << "fist-from-audio: " << input.string() << ": " << error.what() << "\n";
  } catch (const console::ConsoleError& error) {
    std::cerr << "fist-from-audio: cannot write the recording: "
              << console::ending_error_text(error.number(), output.string()) << "\n";
  }
  return exit_status::failed;
}
