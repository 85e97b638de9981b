// fist-convert: recordings from and for the tools telegraphers already use. The wire
// program's JSON lines, plain lists of key times and recording files (AM-*.DAT,
// IM-*.DAT) turn into one another, and a recording into a keyed tone (WAV); each kind
// is known by its name.
//   fist-convert IN OUT [--form american|international] [--station ID] [--wpm C[,W]]
//                [--start TIME] [--wire N] [--hz HZ] [--rate HZ] [--force]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "console/console.h"
#include "console/console_error.h"
#include "convert/conversion_error.h"
#include "convert/key_time_list.h"
#include "convert/recording_values.h"
#include "convert/wire_recording.h"
#include "morse/code_form.h"
#include "morse/recording.h"
#include "recorder/temporary_file.h"
#include "tone/audio_file.h"
#include "tone/keyed_signal.h"
#include "tools/folder_console.h"

namespace {

namespace fs = std::filesystem;

// The status for a Failure; an UnreadableInput ends with command_line::bad_command_line instead.
constexpr int exit_failed = 1;

// One set of kinds for both ends of a conversion, though main takes Sound only as the output.
enum class Kind { Wire, Recording, List, Sound };

// Goes by the last extension alone and opens nothing, so "a.json.txt" is a List. Letter case is
// ignored: ".DAT" and ".dat" are the same kind. The cast to unsigned char is needed because
// std::tolower is undefined for negative values, which a plain char can hold.
std::optional<Kind> kindOf(const fs::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".json" || extension == ".jsonl") return Kind::Wire;
  if (extension == ".dat") return Kind::Recording;
  if (extension == ".txt" || extension == ".csv" || extension == ".list") return Kind::List;
  if (extension == ".wav") return Kind::Sound;
  return std::nullopt;
}

// The article is part of the name, since main puts it straight into a sentence: "IN and OUT are
// both a wire recording".
const char* nameOf(Kind kind) {
  switch (kind) {
    case Kind::Wire:
      return "a wire recording";
    case Kind::Recording:
      return "a recording file";
    case Kind::List:
      return "a list of key times";
    case Kind::Sound:
      return "a sound file";
  }
  return "";
}

// Looks at the file's own name, not at its folders, and needs the hyphen: "am-001.dat" is
// American, "AM001.DAT" says nothing. It does not check the extension, so "IM-5.json" counts as
// International too.
std::optional<morse::CodeForm> formOfName(const fs::path& file) {
  std::string name = file.filename().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.starts_with("AM-")) return morse::CodeForm::American;
  if (name.starts_with("IM-")) return morse::CodeForm::International;
  return std::nullopt;
}

// Takes the whole word in either case; shortened forms are refused.
std::optional<morse::CodeForm> formFrom(std::string_view text) {
  std::string name(text);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "american") return morse::CodeForm::American;
  if (name == "international") return morse::CodeForm::International;
  return std::nullopt;
}

// Zero stands for a speed that is not known: wire recordings and lists of key times leave both at
// 0.
struct Speeds {
  float character = 0;
  float word = 0;
};

// "C" for both speeds, or "C,W".
std::optional<Speeds> speedsFrom(std::string_view text) {
  // The number must fill its part to the end, so "20x" is refused. The range test is written as a
  // negation so that it also turns away NaN, which std::from_chars can read.
  const auto speed = [](std::string_view part) -> std::optional<float> {
    float value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || !(value > 0 && value < 1000))
      return std::nullopt;
    return value;
  };
  const std::size_t comma = text.find(',');
  // Without a comma the position is npos and substr gives the whole text, so "20" becomes 20 and
  // 20. "20,13" gives 20 and 13, while "20," fails on its empty second part and "20,13,5" on the
  // text left over after 13.
  const std::optional<float> character = speed(text.substr(0, comma));
  const std::optional<float> word = comma == std::string_view::npos ? character : speed(text.substr(comma + 1));
  if (!character || !word) return std::nullopt;
  return Speeds{*character, *word};
}

// Milliseconds since the epoch, or a UTC date and time "2027-01-02T04:30:00" (a "Z"
// after it allowed).
std::optional<long long> startFrom(std::string_view text) {
  // Tried first as a plain number. A date stops the number at its first hyphen, so end falls short
  // of the text and the date is read below. A bare "2027" is therefore 2027 ms after the epoch,
  // not a year, and "-5" is refused here without being tried as a date.
  long long ms = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (!text.empty() && error == std::errc() && end == text.data() + text.size()) {
    return ms >= 0 ? std::optional(ms) : std::nullopt;
  }
  if (text.ends_with('Z')) text.remove_suffix(1);
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  // Exactly six fields must be read. Fewer means that a part is missing; a seventh means that the
  // tail caught something after the seconds, such as the "." of "04:30:00.5". The copy into a
  // std::string gives sscanf the terminating zero that a string_view need not have.
  if (std::sscanf(std::string(text).c_str(), "%4d-%2u-%2uT%2u:%2u:%2u%c", &year, &month, &day, &hour, &minute, &second,
                  &tail) != 6)
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  // ok() knows the lengths of the months, so 30 February is refused. A second of 60 is refused as
  // well.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const auto at = std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                  std::chrono::seconds(second);
  // "1970-01-02T00:00:01" is one day and one second, 86401 s, and gives 86401000.
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

// Zero is a valid wire number. A sign of minus, a number too large for an int or text after the
// digits, as in "1.5", is refused.
std::optional<int> wireFrom(std::string_view text) {
  int wire = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wire);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || wire < 0) return std::nullopt;
  return wire;
}

// The defaults here hold for options that are not given. The form, station and speeds stay empty
// instead, because their fallbacks depend on the files. The start time is taken once, when main
// creates the options, so all outputs of one run carry the same time stamp.
struct Options {
  fs::path input;
  fs::path output;
  std::optional<morse::CodeForm> form;
  std::optional<std::string> station;
  std::optional<Speeds> speeds;  // given with --wpm
  long long startMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  int wire = 1;
  double toneHz = 700;
  int rateHz = 16000;
  bool force = false;
};

// One station's keying, or the whole input's ("" as the station).
struct Keying {
  std::string station;
  // Milliseconds in turn, key down positive and key up negative.
  std::vector<std::int16_t> values;
};

// Owns the values that the outputs only point into, so it has to outlive them.
struct Input {
  std::vector<Keying> keyings;
  Speeds speeds;  // as a recording file holds them
};

// An input that could not be read at all, rather than one that holds a fault.
struct UnreadableInput {
  std::string message;
};

// A conversion that cannot be done, with its one line for the terminal.
struct Failure {
  std::string message;
};

// Reads in binary, so line ends arrive as they are in the file. An empty file is no error here: it
// comes back as empty text, and the reader of its format decides what that means. Directories are
// asked about separately because opening one as a stream succeeds on some platforms.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream contents;
  if (in) contents << in.rdbuf();
  if (!in || in.bad() || fs::is_directory(file)) throw UnreadableInput{file.string() + ": cannot read it"};
  return contents.str();
}

// Turns a ConversionError into a Failure that names the file and, where there is one, the station.
// Failure is no ConversionError, so the handlers of the callers let it pass with this text
// unchanged.
std::vector<std::int16_t> valuesOf(std::span<const long long> signedMs, const fs::path& file,
                                   const std::string& station = "") {
  try {
    return convert::recordingValues(signedMs);
  } catch (const convert::ConversionError& error) {
    const std::string of = station.empty() ? "" : " (station \"" + station + "\")";
    throw Failure{file.string() + of + ": " + error.what()};
  }
}

// With --station there is one keying, and asking for a station that is not in the file is a
// Failure. Without it every station that keyed something gets its own, in the order wireStations
// gives them.
std::vector<Keying> wireKeyings(const Options& options) {
  const std::string text = readText(options.input);
  try {
    if (options.station) {
      const std::vector<convert::StationKeying> stations = convert::stationKeying(convert::readWirePackets(text));
      const auto chosen = std::find_if(stations.begin(), stations.end(),
                                       [&](const convert::StationKeying& s) { return s.station == *options.station; });
      if (chosen != stations.end())
        return {{chosen->station, valuesOf(chosen->signedMs, options.input, chosen->station)}};
      // Lists the stations the file does hold, as in "A", "B", so that a mistyped name can be
      // corrected from the message alone.
      std::string held;
      for (const convert::StationKeying& s : stations) held += (held.empty() ? "\"" : ", \"") + s.station + "\"";
      throw Failure{options.input.string() + ": no station \"" + *options.station + "\" in it" +
                    (held.empty() ? "" : " (it holds " + held + ")")};
    }
    // A station without any key-down time is reported and skipped; it does not fail the
    // conversion.
    const convert::WireStations stations = convert::wireStations(text);
    for (const std::string& station : stations.silent)
      std::printf("station \"%s\" sent no key-down time: left out\n", station.c_str());
    std::vector<Keying> keyings;
    for (const convert::StationRecording& s : stations.keyed) keyings.push_back({s.station, s.values});
    return keyings;
  } catch (const convert::ConversionError& error) {
    throw Failure{convert::describe(error, options.input.string())};
  }
}

// Errors part in two here: a path that is no regular file is an UnreadableInput, while a file that
// opens but does not load as a recording is a Failure, with another exit status.
Input recordingInput(const fs::path& file) {
  std::error_code error;
  // The overload with an error code answers false for a missing file instead of throwing.
  if (!fs::is_regular_file(file, error)) throw UnreadableInput{file.string() + ": cannot read it"};
  // The console works inside one folder, so the path is split into folder and file name. It is
  // made absolute first because a bare "AM-1.DAT" has an empty parent path.
  tools::FolderConsole disk(fs::absolute(file).parent_path());
  morse::Recording recording;
  try {
    recording = morse::loadRecording(disk.console(), file.filename().string());
  } catch (const console::ConsoleError& e) {
    if (e.number() == console::error::input_past_end)
      throw Failure{file.string() + ": the file ends before the values its first line counts"};
    throw Failure{file.string() + ": cannot read it as a recording (error " + std::to_string(e.number()) + ", " +
                  std::string(console::error_meaning(e.number())) + ")"};
  }
  // The values start at index 1 and number one less than count: a count of 5 takes durations 1 to
  // 4. The max keeps a count of 0 from turning into a huge size when it is cast to an unsigned
  // type.
  const std::size_t data = static_cast<std::size_t>(std::max(recording.count - 1, 0));
  const std::vector<long long> signedMs(recording.durations.begin() + 1, recording.durations.begin() + 1 + data);
  // A loaded recording goes through the same check as a list of key times, and it is the one input
  // that brings speeds along.
  return {{{"", valuesOf(signedMs, file)}}, {recording.characterSpeed, recording.wordSpeed}};
}

Input readInput(const Options& options, Kind kind) {
  switch (kind) {
    case Kind::Wire:
      return {wireKeyings(options), {}};
    case Kind::List:
      try {
        return {{{"", valuesOf(convert::readKeyTimeList(readText(options.input)), options.input)}}, {}};
      } catch (const convert::ConversionError& error) {
        throw Failure{convert::describe(error, options.input.string())};
      }
    case Kind::Recording:
      return recordingInput(options.input);
    case Kind::Sound:
      break;
  }
  throw UnreadableInput{options.input.string() + ": a sound file is made into a recording by fist-from-audio"};
}

// One file to be written. The values are a view into the Input, not a copy.
struct Output {
  std::string name;  // in the output's folder
  std::string station;
  std::span<const std::int16_t> values;
};

// Settles all names before anything is written. A single keying keeps the plain name of OUT; with
// several, each adds its station, and a keying split into parts adds a number counted from 1, as
// in "out-1.dat" and "out-2.dat".
std::vector<Output> outputsOf(const Input& input, const Options& options, Kind kind) {
  const std::string stem = options.output.stem().string();
  const std::string extension = options.output.extension().string();
  std::vector<Output> outputs;
  std::map<std::string, int> used;
  for (const Keying& keying : input.keyings) {
    std::string name = stem;
    if (input.keyings.size() > 1) {
      name += "-" + convert::stationFileName(keying.station);
      // Names are compared in capitals, since a file system may not tell cases apart. If two
      // stations gave "out-KA" and "out-Ka", the second would become "out-Ka-2".
      std::string key = name;
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (const int n = ++used[key]; n > 1) name += "-" + std::to_string(n);
    }
    // Only a recording file has an upper limit on its values; the other kinds take the whole
    // keying as one part.
    const std::vector<std::span<const std::int16_t>> parts =
        kind == Kind::Recording ? convert::recordingParts(keying.values, morse::maxRecordingValues)
                                : std::vector{std::span<const std::int16_t>(keying.values)};
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const std::string numbered = parts.size() > 1 ? "-" + std::to_string(p + 1) : "";
      outputs.push_back({name + numbered + extension, keying.station, parts[p]});
    }
    if (parts.size() > 1) {
      std::printf("%s%s: %zu values, more than a recording holds (%d): in %zu numbered files\n",
                  options.input.string().c_str(),
                  keying.station.empty() ? "" : (" (station \"" + keying.station + "\")").c_str(), keying.values.size(),
                  morse::maxRecordingValues, parts.size());
    }
  }
  return outputs;
}

// The tone starts after half a second of silence. The edges and the total length must both include
// that lead-in, or the end of the keying would be cut off.
tone::AudioSignal keyedTone(std::span<const std::int16_t> values, const Options& options) {
  constexpr double leadInSeconds = 0.5;
  const std::vector<int> durations(values.begin(), values.end());
  tone::KeyedSignalDescription sound;
  sound.sample_rate_hz = options.rateHz;
  sound.tone_hz = options.toneHz;
  sound.ramp_seconds = 0.005;
  const std::vector<tone::KeyEdge> edges = tone::edges_of_durations(durations, leadInSeconds);
  sound.seconds = leadInSeconds;
  // Key-up times are negative, so their size is what counts: 100, -50, 100 make 0.25 s, and 0.75 s
  // with the lead-in.
  for (const int ms : durations) sound.seconds += std::abs(ms) / 1000.0;
  return tone::keyed_signal(edges, sound);
}

// IN and OUT differ in kind, so a station given when a wire recording is written can only be the
// name to write. Without one, the input's name without its extension serves.
std::string wireText(const Output& output, const Options& options, morse::CodeForm form) {
  const std::string station = options.station.value_or(options.input.stem().string());
  // Counts for the notice only; the values are passed on as they are. Key-up times are negative
  // and do not count as short marks.
  const auto short_marks = std::count_if(output.values.begin(), output.values.end(),
                                         [](std::int16_t ms) { return ms > 0 && ms < convert::shortestWireMarkMs; });
  if (short_marks > 0) {
    std::printf("%ld marks of 1 or 2 ms written as %lld ms: the wire program takes 1 and 2 for its latch markers\n",
                static_cast<long>(short_marks), convert::shortestWireMarkMs);
  }
  return convert::wireRecordingText(output.values, form, {options.startMs, options.wire, station});
}

// The speeds can only come from the input here, because main refuses --wpm unless a recording file
// is written.
std::string listText(const Output& output, const Options& options, const Input& input) {
  char speeds[96];
  std::snprintf(speeds, sizeof speeds, "recorded speeds %.1f WPM (characters), %.1f WPM (words)",
                input.speeds.character, input.speeds.word);
  std::vector<std::string> heading{options.input.filename().string() + ": " + std::to_string(output.values.size()) +
                                   " key times in ms, key down positive, key up negative"};
  // A list made from a wire recording has both speeds at 0 and gets no line about them.
  if (input.speeds.character > 0 || input.speeds.word > 0) heading.emplace_back(speeds);
  return convert::keyTimeListText(output.values, heading);
}

std::string consoleProblem(const console::ConsoleError& error) {
  return "error " + std::to_string(error.number()) + ", " + std::string(console::error_meaning(error.number()));
}

// Every output is written to a temporary file of its folder first and all are moved
// over their names at the end, so a failure leaves none of them half written.
void writeOutputs(const std::vector<Output>& outputs, const Input& input, const Options& options, Kind kind,
                  morse::CodeForm form) {
  tools::FolderConsole disk(fs::absolute(options.output).parent_path());
  console::Console& console = disk.console();
  const fs::path folder = options.output.parent_path();
  // All names are checked before the first temporary file is made, so one existing file among
  // several stops the run before any work is done. The Failure thrown inside the try is not a
  // ConsoleError and passes the handler by.
  for (const Output& output : outputs) {
    std::error_code error;
    try {
      if (!options.force && fs::exists(console.host_path(output.name), error))
        throw Failure{(folder / output.name).string() + ": it exists already (give --force to write over it)"};
    } catch (const console::ConsoleError& e) {
      throw Failure{(folder / output.name).string() + ": cannot write it (" + consoleProblem(e) + ")"};
    }
  }
  // Speeds from --wpm win over those of the input; a wire recording or a list without --wpm gives
  // 0.0 for both.
  const Speeds speeds = options.speeds.value_or(input.speeds);
  // Holds the temporary files together until the last one is complete; the moves below start only
  // then.
  std::vector<std::unique_ptr<recorder::TemporaryFile>> written;
  // Declared outside the try so that the handlers can name the output that was being worked on.
  std::string current;
  try {
    for (const Output& output : outputs) {
      current = output.name;
      written.push_back(std::make_unique<recorder::TemporaryFile>(console, output.name));
      switch (kind) {
        case Kind::Recording:
          morse::writeRecording(console, speeds.character, speeds.word, output.values);
          break;
        case Kind::Wire:
          console.write_text(wireText(output, options, form));
          console.close_file();
          break;
        case Kind::List:
          console.write_text(listText(output, options, input));
          console.close_file();
          break;
        case Kind::Sound:
          // The sound writer takes a path, not the console, so the console lets go of its open
          // file first. The tone then goes to the temporary file's path on the host and is moved
          // like the others.
          console.close_file();
          tone::write_wav_file(console.host_path(written.back()->name()), keyedTone(output.values, options));
          break;
      }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      current = outputs[i].name;
      written[i]->moveOver(outputs[i].name);
    }
  } catch (const console::ConsoleError& e) {
    throw Failure{(folder / current).string() + ": cannot write it (" + consoleProblem(e) + ")"};
  } catch (const tone::AudioFileError&) {
    // Names the output asked for; the writer itself was given only the temporary path.
    throw Failure{(folder / current).string() + ": cannot write the sound file"};
  }
  // Reached only when every move went through, so a printed line means that the file stands under
  // its final name.
  for (const Output& output : outputs) {
    const std::string of = output.station.empty() ? "" : ", station \"" + output.station + "\"";
    std::printf("written: %s (%zu values%s)\n", (folder / output.name).string().c_str(), output.values.size(),
                of.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  command_line::Command command("fist-convert",
                                "recordings from and for the wire program's JSON lines and lists of key times, "
                                "and a recording as a keyed tone");
  CLI::App& app = command.app();
  Options options;
  // The speeds, like the form below, are read into a plain variable and copied into the options
  // only when the option was given. That keeps "not given" apart from a value that equals the
  // default.
  Speeds givenSpeeds;
  app.add_option("IN", options.input,
                 "what to convert: a wire recording (.json), a recording file (.DAT), a list of "
                 "key times (.txt, .csv, .list)")
      ->required();
  app.add_option("OUT", options.output, "what to write: one of those of another kind, or a keyed tone (.wav)")
      ->required();
  morse::CodeForm givenForm = morse::CodeForm::American;
  CLI::Option* const formOption =
      command
          .add_read_option("--form", givenForm, formFrom, "is neither american nor international",
                           "the code form (default: a recording file's AM- or IM-, else american)")
          ->type_name("american|international");
  CLI::Option* const stationOption =
      app.add_option(
             "--station", options.station,
             "the station to take from a wire recording (default: every one to its own file), or to write into one")
          ->type_name("ID");
  CLI::Option* const wpmOption =
      command
          .add_read_option("--wpm", givenSpeeds, speedsFrom, "is not a speed, or two with a comma, above 0",
                           "the recorded character and word speeds written into a recording file (default 0.0)")
          ->type_name("C[,W]");
  CLI::Option* const startOption =
      command
          .add_read_option("--start", options.startMs, startFrom,
                           "is neither milliseconds since 1970 nor a UTC time like 2027-01-02T04:30:00",
                           "the time stamp of a wire recording's first packet (default: now)")
          ->type_name("TIME");
  CLI::Option* const wireOption =
      command.add_read_option("--wire", options.wire, wireFrom, "is not a wire number", "the wire number (default 1)")
          ->type_name("N");
  CLI::Option* const hzOption = app.add_option("--hz", options.toneHz, "the keyed tone's pitch (default 700)")
                                    ->check(CLI::Range(50.0, 20000.0))
                                    ->type_name("HZ");
  CLI::Option* const rateOption =
      app.add_option("--rate", options.rateHz, "the sound file's sample rate (default 16000)")
          ->check(CLI::Range(8000, 192000))
          ->type_name("HZ");
  app.add_flag("--force", options.force, "write over an existing OUT");
  app.footer(
      "Exit status:\n"
      "  0  every file was written\n"
      "  1  the input holds a fault (named with its line) or a file could not be written;\n"
      "     nothing is written then\n"
      "  2  a bad command line, or an input that cannot be read\n");
  // An empty result means that the command line was read and the work can start; a status ends the
  // program at once.
  if (const std::optional<int> status = command.parse(argc, argv)) return *status;
  if (wpmOption->count() > 0) options.speeds = givenSpeeds;
  if (formOption->count() > 0) options.form = givenForm;

  // From here to the try block the request is checked by names and options alone, before any file
  // is opened.
  const std::optional<Kind> in = kindOf(options.input);
  const std::optional<Kind> out = kindOf(options.output);
  if (!in || *in == Kind::Sound) {
    return command.refuse(options.input.string() +
                          ": not known by its name as something to convert (.json, .DAT, .txt, .csv, .list)");
  }
  if (!out)
    return command.refuse(options.output.string() + ": not known by its name (.json, .DAT, .txt, .csv, .list, .wav)");
  // Two extensions of one kind count as the same, so "a.txt" to "b.csv" is refused.
  if (*in == *out) return command.refuse(std::string("IN and OUT are both ") + nameOf(*in) + ": nothing to convert");
  // Refuses an option that was given but has no effect on this conversion. It goes by the count,
  // not the value, so the defaults never set it off.
  const auto onlyFor = [&](CLI::Option* option, bool applies, const char* what) -> std::optional<int> {
    if (option->count() == 0 || applies) return std::nullopt;
    return command.refuse(option->get_name() + " belongs to " + what);
  };
  // The braced list is evaluated in full before the loop starts: with two misplaced options both
  // refusals are made, and the status of the first is returned.
  for (const std::optional<int> refused :
       {onlyFor(stationOption, *in == Kind::Wire || *out == Kind::Wire, "a wire recording in or out"),
        onlyFor(wpmOption, *out == Kind::Recording, "a recording file written"),
        onlyFor(startOption, *out == Kind::Wire, "a wire recording written"),
        onlyFor(wireOption, *out == Kind::Wire, "a wire recording written"),
        onlyFor(hzOption, *out == Kind::Sound, "a sound file written"),
        onlyFor(rateOption, *out == Kind::Sound, "a sound file written")}) {
    if (refused) return *refused;
  }
  // Dividing by 2.0 keeps the half of an odd rate: 11025 allows pitches below 5512.5. The limit
  // itself is refused, so 4000 Hz does not go with a rate of 8000.
  if (*out == Kind::Sound && options.toneHz >= options.rateHz / 2.0)
    return command.refuse("--hz must be below half the --rate");

  // The form is taken from --form, else from the name of the input if that is a recording file,
  // else from the name of the output, else it is American. Only wireText uses it.
  const morse::CodeForm form = options.form.value_or(
      formOfName(*in == Kind::Recording ? options.input : options.output).value_or(morse::CodeForm::American));
  try {
    // Must stay alive until writeOutputs returns, since the outputs point into its values.
    const Input input = readInput(options, *in);
    writeOutputs(outputsOf(input, options, *out), input, options, *out, form);
    return 0;
  } catch (const UnreadableInput& error) {
    std::cerr << "fist-convert: " << error.message << "\n";
    return command_line::bad_command_line;
  } catch (const Failure& failure) {
    // Falls through to the return of exit_failed below.
    std::cerr << "fist-convert: " << failure.message << "\n";
  }
  return exit_failed;
}
