// The tone key against keyed tones of known timing: seeded random International
// Morse at 15, 25 and 40 WPM with 12 % jitter, a 600-900 Hz tone, WAV files at 8, 16
// and 48 kHz, white noise at 30, 20, 12 and 6 dB in a 500 Hz band around the tone.
// Prints, for the whole-file analysis and for the live key, whether every mark and
// space was found (none split or merged) and the 95th percentile of the duration
// error against the truth rounded to whole milliseconds; then times the detector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tone/audio_file.h"
#include "tone/audio_key.h"
#include "tone/keyed_signal.h"
#include "tone/keying_analysis.h"

namespace {

constexpr double jitter = 0.12;
constexpr std::uint64_t table_seed = 20261222;

// Random letters of one to four elements, five to a word, each element its nominal
// width times the element length with Gaussian jitter.
std::vector<tone::KeyEdge> random_keying(double wpm, double seconds, std::mt19937_64& random) {
  const double unit = 1.2 / wpm;
  std::normal_distribution<double> spread(1.0, jitter);
  std::uniform_int_distribution<int> elements(1, 4);
  std::bernoulli_distribution dash(0.5);
  const auto jittered = [&](double units) { return std::max(0.3, spread(random)) * units * unit; };
  std::vector<tone::KeyEdge> edges;
  double t = 0.5;
  for (int letter = 0; t < seconds; ++letter) {
    const int count = elements(random);
    for (int e = 0; e < count; ++e) {
      edges.push_back({tone::KeyState::Down, t});
      t += jittered(dash(random) ? 3 : 1);
      edges.push_back({tone::KeyState::Up, t});
      if (e + 1 < count) t += jittered(1);
    }
    t += jittered(letter % 5 == 4 ? 7 : 3);
  }
  return edges;
}

struct Score {
  bool all_found = false;
  double p95_ms = 0;
};

Score score(const std::vector<tone::KeyEdge>& truth, const std::vector<tone::KeyEdge>& found) {
  Score result;
  result.all_found = truth.size() == found.size();
  if (!result.all_found) return result;
  std::vector<double> errors;
  for (std::size_t i = 0; i + 1 < truth.size(); ++i) {
    const double true_ms = std::round(1000 * (truth[i + 1].at_seconds - truth[i].at_seconds));
    const double found_ms = std::round(1000 * (found[i + 1].at_seconds - found[i].at_seconds));
    errors.push_back(std::abs(found_ms - true_ms));
  }
  std::sort(errors.begin(), errors.end());
  result.p95_ms = errors[static_cast<std::size_t>(0.95 * static_cast<double>(errors.size() - 1))];
  return result;
}

std::string cell(const Score& s) {
  char text[32];
  if (!s.all_found) return "   missed";
  std::snprintf(text, sizeof text, "%6.1f ms", s.p95_ms);
  return text;
}

void print_table() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "fistlab-tone-bench";
  std::filesystem::create_directories(folder);
  std::mt19937_64 random(table_seed);
  std::printf("tone key, seed %llu: p95 duration error (or \"missed\": an element lost, split or merged)\n",
              static_cast<unsigned long long>(table_seed));
  std::printf("%6s %4s %5s %11s %11s\n", "rate", "wpm", "snr", "whole file", "live key");
  for (int rate : {8000, 16000, 48000}) {
    for (double wpm : {15.0, 25.0, 40.0}) {
      for (double snr : {30.0, 20.0, 12.0, 6.0}) {
        const std::vector<tone::KeyEdge> truth = random_keying(wpm, 30, random);
        tone::KeyedSignalSpec spec;
        spec.sample_rate_hz = rate;
        spec.tone_hz = std::uniform_real_distribution<double>(600, 900)(random);
        spec.signal_to_noise_db = snr;
        spec.seed = random();
        spec.seconds = truth.back().at_seconds + 0.5;
        const std::filesystem::path file = folder / ("keyed-" + std::to_string(rate) + ".wav");
        tone::write_wav_file(file, tone::keyed_signal(truth, spec));
        const tone::AudioSignal signal = tone::read_audio_file(file);
        tone::KeyingAnalysis analysis;
        try {
          analysis = tone::analyse_keying(signal);
        } catch (const tone::NoKeyingFound& none) {
          std::printf("%s\n", none.what());
        }
        tone::AudioKey live(signal.sample_rate_hz, std::nullopt);
        std::vector<tone::KeyEdge> live_edges;
        live.push(signal.samples, live_edges);
        std::printf("%6d %4.0f %5.0f %11s %11s\n", rate, wpm, snr, cell(score(truth, analysis.edges)).c_str(),
                    cell(score(truth, live_edges)).c_str());
      }
    }
  }
  std::filesystem::remove_all(folder);
}

void BM_LiveToneKey(benchmark::State& state) {
  std::mt19937_64 random(1);
  const std::vector<tone::KeyEdge> truth = random_keying(25, 10, random);
  tone::KeyedSignalSpec spec;
  spec.sample_rate_hz = static_cast<int>(state.range(0));
  spec.signal_to_noise_db = 20;
  const tone::AudioSignal signal = tone::keyed_signal(truth, spec);
  for (auto _ : state) {
    tone::AudioKey key(signal.sample_rate_hz, 700.0);
    std::vector<tone::KeyEdge> edges;
    key.push(signal.samples, edges);
    benchmark::DoNotOptimize(edges);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(signal.samples.size()));
}
BENCHMARK(BM_LiveToneKey)->Arg(8000)->Arg(48000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  print_table();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
