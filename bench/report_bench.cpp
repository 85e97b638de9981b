// fistlab-report on a recording of 10000 values, the size of the recorders' store:
// the analysis with every word's passes, the pictures of every display, the JSON
// document and the CSV table; and the progress page of 1000 such recordings of 400
// values each, analysed without pictures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "report/progress.h"
#include "report/report_document.h"
#include "report/report_run.h"
#include "report/trace_svg.h"

namespace {

namespace fs = std::filesystem;

// The benchmarks here share one set of generated recordings, built on first use in a temporary
// directory and removed at exit. This seed makes the large recording, and the small ones count up
// from the next value, so no two files share a seed and repeated runs time the same input.
constexpr unsigned recordingSeed = 1;
constexpr int progressRecordings = 1000;

// International text keyed at 20 WPM by a jittery hand, `values` marks and spaces
// with the closing 0, written as the recorders write it.
void writeRecording(const fs::path& file, int values, unsigned seed) {
  // Built once, since this function runs for each of the 1001 files.
  static const std::vector<std::string> patterns{".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
                                                 ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
                                                 "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
  // One generator drives word length, letter choice and jitter, so adding or reordering a draw
  // changes every value after it.
  std::mt19937 random(seed);
  std::normal_distribution<float> jitter(1, 0.06f);
  std::vector<int> durations;
  // A dot is 60 ms at 20 WPM, so a dash of 3 elements averages 180 ms with a spread of about 11.
  // The floor of 1 keeps a duration from becoming 0, which would lose its sign and look like the
  // closing value.
  const auto add = [&](float elements, int sign) {
    durations.push_back(sign * std::max(1, static_cast<int>(elements * 60 * jitter(random))));
  };
  while (true) {
    const int letters = 2 + static_cast<int>(random() % 5);
    for (int l = 0; l < letters; ++l) {
      const std::string& pattern = patterns[random() % patterns.size()];
      for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (i > 0) add(1, -1);
        add(pattern[i] == '.' ? 1 : 3, 1);
      }
      // Tested only after a whole letter and before its space, so the list can overshoot but still
      // alternates, marks at even indexes. The same test below leaves the outer loop.
      if (static_cast<int>(durations.size()) >= values - 1) break;
      add(l + 1 < letters ? 3 : 7, -1);
    }
    if (static_cast<int>(durations.size()) >= values - 1) break;
  }
  // Cuts the overshoot, leaving room for the closing 0. For 400 values 399 remain and the last,
  // index 398, is a mark; a cut that ended on a space would have it replaced by a 60 ms mark.
  durations.resize(static_cast<std::size_t>(values - 1));
  if (durations.back() < 0) durations.back() = 60;
  std::ofstream out(file);
  out << values << "\n 20.0, 20.0\n";
  // The twelfth value of a line takes a newline in place of its comma.
  for (std::size_t i = 0; i < durations.size(); ++i) out << durations[i] << (i % 12 == 11 ? "\n" : ",");
  out << "0\n";
}

// Owns the directory and everything the benchmarks write into it; the process id in the name keeps
// simultaneous runs apart.
class BenchDirectory {
 public:
  BenchDirectory() : path_(fs::temp_directory_path() / ("fistlab_report_bench_" + std::to_string(::getpid()))) {
    // Creates the parent too, so the large recording can be written next.
    fs::create_directories(path_ / "progress");
    writeRecording(path_ / "IM-BENCH.DAT", 10000, recordingSeed);
    for (int i = 0; i < progressRecordings; ++i) {
      const fs::path file = path_ / "progress" / ("IM-" + std::to_string(i) + ".DAT");
      // Seeds 2 to 1001, as the large recording has 1.
      writeRecording(file, 400, recordingSeed + 1 + static_cast<unsigned>(i));
      progressFiles.push_back(file);
    }
    std::cout << "recordings of 10000 values and " << progressRecordings << " of 400, seed " << recordingSeed << "\n";
  }
  ~BenchDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  std::vector<fs::path> progressFiles;

 private:
  fs::path path_;
};

const BenchDirectory& benchDirectory() {
  // Callers fetch this before their timed loops, so writing the files is not measured, and the
  // library's repeated calls of a benchmark reuse them.
  static const BenchDirectory directory;
  return directory;
}

report::ReportOptions optionsFor(std::vector<fs::path> recordings) {
  report::ReportOptions options;
  options.kitDirectory = FISTLAB_KIT_DIR;
  options.recordings = std::move(recordings);
  return options;
}

// The whole command: analysis, pictures, JSON, CSV, every file written.
void reportWithJsonCsvAndPictures(benchmark::State& state) {
  const BenchDirectory& directory = benchDirectory();
  report::ReportOptions options = optionsFor({directory.path() / "IM-BENCH.DAT"});
  options.json = directory.path() / "out.json";
  options.csv = directory.path() / "out.csv";
  options.pictures = directory.path() / "pictures";
  std::ostringstream errors;
  for (auto _ : state) {
    // Both streams are the same buffer, which keeps the command's text out of the benchmark's
    // output and supplies the message on failure.
    if (report::runReport(options, errors, errors) != report::exitStatus::ok) state.SkipWithError(errors.str().c_str());
  }
}
BENCHMARK(reportWithJsonCsvAndPictures)->Unit(benchmark::kMillisecond);

// Its parts: the analysis with or without its pictures, then the documents made from it.
void analysis(benchmark::State& state, report::Pictures pictures) {
  // No output paths are set, so only the in-memory result is timed; comparing the two captures
  // gives the cost of the pictures.
  const report::ReportOptions options = optionsFor({benchDirectory().path() / "IM-BENCH.DAT"});
  std::ostringstream errors;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        report::reportRecording(options, options.recordings.front(), std::nullopt, pictures, errors));
  }
}
BENCHMARK_CAPTURE(analysis, withPictures, report::Pictures::Capture)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(analysis, withoutPictures, report::Pictures::Skip)->Unit(benchmark::kMillisecond);

void documents(benchmark::State& state) {
  const report::ReportOptions options = optionsFor({benchDirectory().path() / "IM-BENCH.DAT"});
  std::ostringstream errors;
  // Analysed once outside the loop, so the timing covers only turning the result into text.
  const std::optional<report::ReportedRecording> reported =
      report::reportRecording(options, options.recordings.front(), std::nullopt, report::Pictures::Skip, errors);
  for (auto _ : state) {
    benchmark::DoNotOptimize(report::reportJson(*reported).dump(1));
    benchmark::DoNotOptimize(report::elementsCsv(reported->decoded));
    benchmark::DoNotOptimize(report::traceSvg(reported->decoded));
  }
}
BENCHMARK(documents)->Unit(benchmark::kMillisecond);

void progressOfAThousandRecordings(benchmark::State& state) {
  const BenchDirectory& directory = benchDirectory();
  report::ReportOptions options = optionsFor(directory.progressFiles);
  options.progress = directory.path() / "progress.html";
  std::ostringstream errors;
  for (auto _ : state) {
    if (report::runReport(options, errors, errors) != report::exitStatus::ok) state.SkipWithError(errors.str().c_str());
  }
}
// One pass already analyses 400000 values, so the iteration count is fixed instead of left to the
// library.
BENCHMARK(progressOfAThousandRecordings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
