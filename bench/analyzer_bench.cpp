// The analyzer on a recording of 10000 values, the size of the recorders' store:
// loading it, and the overall pass with its report and both histograms drawn. The
// replies are typed by the headless machine, which waits for nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <vector>

#include "analyzer/analysis_pass.h"
#include "analyzer/analyzer_program.h"
#include "console/console.h"
#include "hosts/headless/headless_host.h"
#include "morse/recording.h"
#include "pc/pc.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned recordingSeed = 1;

// A machine with its console, answering `replies`.
struct Machine {
  explicit Machine(const fs::path& directory, std::vector<std::string> replies = {})
      : host({.replies = std::move(replies)}), pc(host, {.current_directory = directory}), console(pc) {
    host.attach(pc);
  }
  pc::HeadlessHost host;
  pc::Pc pc;
  console::Console console;
};

// International keying at about 20 WPM with a jittery hand: 5000 marks and spaces.
std::vector<std::int16_t> keyedValues() {
  std::mt19937 random(recordingSeed);
  std::normal_distribution<float> jitter(0, 6);
  const float markMs[] = {60, 180};
  const float spaceMs[] = {60, 60, 60, 180, 420};
  std::vector<std::int16_t> values;
  for (int i = 0; i < morse::maxRecordingValues / 2; ++i) {
    values.push_back(static_cast<std::int16_t>(markMs[random() % 2] + jitter(random)));
    values.push_back(static_cast<std::int16_t>(-(spaceMs[random() % 5] + jitter(random))));
  }
  return values;
}

class RecordingDirectory {
 public:
  RecordingDirectory() : path_(fs::temp_directory_path() / ("fistlab_analyzer_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
    Machine machine(path_);
    morse::saveRecording(machine.console, "IM-BENCH.DAT", 20, 20, keyedValues());
    machine.console.open_output("IM-UNITS.DTA");
    machine.console.write_text("1,3,1,3,7,0");
    machine.console.end_line();
    machine.console.close_file();
    std::cout << "recording of " << morse::maxRecordingValues << " values, seed " << recordingSeed << "\n";
  }
  ~RecordingDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const RecordingDirectory& recordingDirectory() {
  static const RecordingDirectory directory;
  return directory;
}

void loadRecording(benchmark::State& state) {
  Machine machine(recordingDirectory().path());
  for (auto _ : state) {
    benchmark::DoNotOptimize(morse::loadRecording(machine.console, "IM-BENCH.DAT"));
  }
}
BENCHMARK(loadRecording)->Unit(benchmark::kMillisecond);

void overallPass(benchmark::State& state) {
  // The dialogue (times, separation, two speeds, F, W, five boundaries), the pause
  // after the report and the one of the histogram display.
  const std::vector<std::string> replies(13);
  for (auto _ : state) {
    state.PauseTiming();
    Machine machine(recordingDirectory().path(), replies);
    analyzer::AnalyzerState analyzer;
    analyzer::prepareAnalyzer(analyzer, morse::CodeForm::International);
    analyzer.fileName = "IM-BENCH.DAT";
    analyzer::loadNamedRecording(machine.console, analyzer);
    analyzer::startRecordingAnalysis(machine.console, analyzer);
    machine.console.set_graphics_mode();
    state.ResumeTiming();
    analyzer::runAnalysisPass(machine.console, analyzer, analyzer::AnalysisPass::Overall, 1, analyzer.recording.count);
    if (machine.host.replies_used() != replies.size()) state.SkipWithError("the pass did not take every reply");
  }
}
BENCHMARK(overallPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
