// The recorders on the headless machine: how closely a keyed text is stored, and how
// much faster than real time a recording runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "morse/code_table.h"
#include "programs/headless_machine.h"
#include "programs/program_entries.h"
#include "tone/audio_file.h"
#include "tone/keyed_signal.h"
#include "tone/keying_analysis.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view text = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 1234567890";

// True durations in ms, marks positive and spaces negative, of the text at 40 WPM:
// dots of 30 ms, dashes of 90, spaces of 30, 90 and 210. None is a whole number of
// 2 ms ticks, so the key changes fall at every phase of the tick.
std::vector<double> keyedText() {
  constexpr double dotMs = 30;
  std::vector<double> durations;
  bool firstLetter = true;
  bool wordEnded = false;
  for (const char c : text) {
    if (c == ' ') {
      wordEnded = true;
      continue;
    }
    const std::string_view pattern =
        morse::lookupPattern(morse::codeTable(morse::CodeForm::International), std::string_view(&c, 1));
    if (!firstLetter) durations.push_back(-(wordEnded ? 7 : 3) * dotMs);
    firstLetter = false;
    wordEnded = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (i > 0) durations.push_back(-dotMs);
      durations.push_back((pattern[i] == '.' ? 1 : 3) * dotMs);
    }
  }
  return durations;
}

std::vector<pc::ScriptEvent> eventsFor(const std::vector<double>& durations) {
  std::vector<pc::ScriptEvent> events;
  double atMs = 1000.37;
  for (const double d : durations) {
    if (d > 0) {
      events.push_back({static_cast<std::uint64_t>(std::llround(atMs * 1e6)), pc::ScriptEvent::Kind::HandKeyDown, {}});
      events.push_back(
          {static_cast<std::uint64_t>(std::llround((atMs + d) * 1e6)), pc::ScriptEvent::Kind::HandKeyUp, {}});
    }
    atMs += std::abs(d);
  }
  events.push_back(
      {static_cast<std::uint64_t>(std::llround((atMs + 500) * 1e6)), pc::ScriptEvent::Kind::Press, pc::key_esc});
  return events;
}

fs::path scratchDisk() {
  const fs::path disk = fs::temp_directory_path() / "fistlab_recorder_bench";
  fs::remove_all(disk);
  fs::create_directories(disk);
  for (const char* name : {"IM-UNITS.DTA", "IM-SEND.TXT"}) fs::copy_file(fs::path(FISTLAB_KIT_DIR) / name, disk / name);
  return disk;
}

// The values of a saved recording, without the count, the speeds and the closing space.
std::vector<int> savedValues(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  std::vector<int> values;
  while (std::getline(in, line)) {
    for (std::size_t at = 0; at < line.size(); at = line.find(',', at) + 1) {
      values.push_back(std::atoi(line.c_str() + at));
      if (line.find(',', at) == std::string::npos) break;
    }
  }
  values.pop_back();  // the terminating 0
  values.pop_back();  // the closing space
  return values;
}

// 40 WPM keyed exactly: every stored value against its true duration.
void BM_QuenlowAt40Wpm(benchmark::State& state) {
  const std::vector<double> durations = keyedText();
  const fs::path disk = scratchDisk();
  const programs::MachineOptions options{
      .directory = disk, .replies = {"40", "N", "Y", ""}, .events = eventsFor(durations), .capture_screens = false};
  double virtualSeconds = 0;
  std::vector<int> stored;
  for (auto _ : state) {
    virtualSeconds += programs::run_headless(programs::quenlow_main, options).virtual_seconds;
    stored = savedValues(disk / "IM-REC.DAT");
  }
  double worst = 0;
  int withinTick = 0;
  const std::size_t compared = std::min(stored.size(), durations.size());
  for (std::size_t i = 0; i < compared; ++i) {
    const double error = std::abs(stored[i] - durations[i]);
    worst = std::max(worst, error);
    if (error <= 2) ++withinTick;  // one tick, in the whole milliseconds the store keeps
  }
  state.counters["elements"] = static_cast<double>(durations.size());
  state.counters["stored"] = static_cast<double>(stored.size());
  state.counters["within_2_ms"] = static_cast<double>(withinTick);
  state.counters["worst_error_ms"] = worst;
  state.counters["x_real_time"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
  fs::remove_all(disk);
}
BENCHMARK(BM_QuenlowAt40Wpm)->Unit(benchmark::kMillisecond);

// The same text as a 40 WPM keyed tone in a WAV file (16 kHz, 20 dB), recorded through
// the audio key: every stored value against what the whole-file keying analysis (as
// fist-from-audio does it) finds in the same file.
void BM_QuenlowKeyedByATone(benchmark::State& state) {
  std::vector<int> durations;
  for (const double d : keyedText()) durations.push_back(static_cast<int>(d));
  const std::vector<tone::KeyEdge> edges = tone::edges_of_durations(durations, 1.00037);
  tone::KeyedSignalDescription spec;
  spec.tone_hz = 700;
  spec.signal_to_noise_db = 20;
  spec.seconds = edges.back().at_seconds + 1;
  const fs::path disk = scratchDisk();
  tone::write_wav_file(disk / "keyed.wav", tone::keyed_signal(edges, spec));
  std::vector<int> found;
  const tone::KeyingAnalysis analysis = tone::analyse_keying(tone::read_audio_file(disk / "keyed.wav"));
  for (std::size_t i = 0; i + 1 < analysis.edges.size(); ++i) {
    const double ms = std::round(1000 * (analysis.edges[i + 1].at_seconds - analysis.edges[i].at_seconds));
    found.push_back(static_cast<int>(analysis.edges[i].state == tone::KeyState::Down ? ms : -ms));
  }
  const programs::MachineOptions options{
      .directory = disk,
      .replies = {"40", "N", "Y", ""},
      .events = {{static_cast<std::uint64_t>(spec.seconds * 1e9), pc::ScriptEvent::Kind::Press, pc::key_esc}},
      .microphone = pc::load_wav_microphone(disk / "keyed.wav"),
      .audio_key = pc::AudioKeyChoice{},
      .capture_screens = false};
  std::vector<int> stored;
  for (auto _ : state) {
    programs::run_headless(programs::quenlow_main, options);
    stored = savedValues(disk / "IM-REC.DAT");
  }
  double worst = 0;
  int withinTick = 0;
  const std::size_t compared = std::min(stored.size(), found.size());
  for (std::size_t i = 0; i < compared; ++i) {
    const double difference = std::abs(stored[i] - found[i]);
    worst = std::max(worst, difference);
    if (difference <= 2) ++withinTick;
  }
  state.counters["elements"] = static_cast<double>(durations.size());
  state.counters["found"] = static_cast<double>(found.size());
  state.counters["stored"] = static_cast<double>(stored.size());
  state.counters["within_2_ms"] = static_cast<double>(withinTick);
  state.counters["worst_difference_ms"] = worst;
  fs::remove_all(disk);
}
BENCHMARK(BM_QuenlowKeyedByATone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
