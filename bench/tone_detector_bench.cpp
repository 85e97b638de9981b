// The tone key against keyed tones of known timing: seeded random International
// Morse with 12 % jitter, 30 s files at 16 kHz, a 600-900 Hz tone, white noise at
// the given ratio in a 500 Hz band around the tone, and the impairments of real
// audio (a slow fade, a drifting pitch, a steady carrier beside the tone, a second
// station keyed beside it). Each row is three files; fist-from-audio's analysis reads
// them from WAV files, the live key hears the same samples 128 at a time. Prints the
// share of marks and spaces found, the 95th percentile of the duration error (both
// rounded to whole ms), the mean mark bias, how far the live key's lengths lie from
// fist-from-audio's, and the share an ideal detector would find; then times the key.
// With --write-hour-file FILE it writes the hour of sound that bench/hour_file.sh
// gives fist-from-audio.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tone/audio_file.h"
#include "tone/audio_key.h"
#include "tone/keyed_signal.h"
#include "tone/keying_analysis.h"
#include "tone/keying_score.h"

namespace {

constexpr double jitter = 0.12;
constexpr std::uint64_t table_seed = 20270102;
constexpr int files_per_row = 3;
constexpr std::size_t capture_block = 128;

// Random letters of one to four elements, five to a word, each element its nominal
// width times the element length with Gaussian jitter.
std::vector<tone::KeyEdge> random_keying(double wpm, double seconds, std::mt19937_64& random, double start = 0.5) {
  const double unit = 1.2 / wpm;
  std::normal_distribution<double> spread(1.0, jitter);
  std::uniform_int_distribution<int> elements(1, 4);
  std::bernoulli_distribution dash(0.5);
  const auto jittered = [&](double units) { return std::max(0.3, spread(random)) * units * unit; };
  std::vector<tone::KeyEdge> edges;
  double t = start;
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

enum class Impairment { None, Fade, Drift, Carrier, Neighbour };

const char* name_of(Impairment impairment) {
  switch (impairment) {
    case Impairment::None:
      return "-";
    case Impairment::Fade:
      return "fade 20 dB";
    case Impairment::Drift:
      return "drift 600-800";
    case Impairment::Carrier:
      return "carrier +150 Hz";
    case Impairment::Neighbour:
      return "station -6 dB +60 Hz";
  }
  return "";
}

struct Row {
  double snr_db;  // at the fade's peak
  double wpm;
  Impairment impairment;
};

struct Tally {
  std::size_t elements = 0;
  std::size_t found = 0;
  double p95_ms = 0;  // the worst file's
  double bias_sum_ms = 0;
  int files = 0;

  void add(const tone::KeyingScore& score) {
    elements += score.elements;
    found += score.found;
    p95_ms = std::max(p95_ms, score.p95_ms);
    bias_sum_ms += score.mark_bias_ms;
    ++files;
  }
  double found_share() const {
    return static_cast<double>(found) / static_cast<double>(std::max<std::size_t>(1, elements));
  }
  std::string cell() const {
    char text[64];
    std::snprintf(text, sizeof text, "%6.2f %% %5.1f ms %+5.2f ms", 100 * found_share(), p95_ms,
                  bias_sum_ms / std::max(1, files));
    return text;
  }
};

tone::KeyedSignalDescription describe(const Row& row, const std::vector<tone::KeyEdge>& truth,
                                      std::mt19937_64& random) {
  tone::KeyedSignalDescription d;
  d.sample_rate_hz = 16000;
  // Low enough that the noise of the deepest rows is not clipped by the 16-bit file.
  d.amplitude = 0.1;
  d.tone_hz = std::uniform_real_distribution<double>(600, 900)(random);
  d.signal_to_noise_db = row.snr_db;
  d.seed = random();
  d.seconds = truth.back().at_seconds + 0.5;
  switch (row.impairment) {
    case Impairment::None:
      break;
    case Impairment::Fade:
      d.fade_db = 20;
      break;
    case Impairment::Drift:
      d.tone_hz = 600;
      d.drift_hz = 200;
      break;
    case Impairment::Carrier:
      d.second_tone_hz = d.tone_hz + 150;
      d.second_amplitude = d.amplitude;
      break;
    case Impairment::Neighbour:
      d.neighbour_edges = random_keying(row.wpm * 0.9, d.seconds, random, 0.3);
      d.neighbour_hz = d.tone_hz + 60;
      d.neighbour_amplitude = d.amplitude / 2;
      break;
  }
  return d;
}

// The largest difference between the lengths the two found, where they found as many.
double largest_difference_ms(const std::vector<tone::KeyEdge>& a, const std::vector<tone::KeyEdge>& b) {
  if (a.size() != b.size()) return 1e9;
  double largest = 0;
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    largest = std::max(
        largest, 1000 * std::abs((a[i + 1].at_seconds - a[i].at_seconds) - (b[i + 1].at_seconds - b[i].at_seconds)));
  return largest;
}

// What an ideal detector finds: one that knows the tone's exact waveform (pitch,
// phase and level through any fade) and where each edge's neighbours lie, and places
// the edge where the likelihood of the key changing peaks, over the samples between
// the midpoints to them. No real detector knows that much: what this one misses, the
// noise has hidden.
tone::KeyingScore ideal_keying(const std::vector<tone::KeyEdge>& truth, tone::KeyedSignalDescription description,
                               const tone::AudioSignal& heard) {
  description.signal_to_noise_db.reset();
  description.second_amplitude = 0;
  description.neighbour_amplitude = 0;
  const std::vector<tone::KeyEdge> always_down{{tone::KeyState::Down, -1}};
  const tone::AudioSignal clean = tone::keyed_signal(always_down, description);
  const double rate = heard.sample_rate_hz;
  std::vector<tone::KeyEdge> placed;
  for (std::size_t j = 0; j < truth.size(); ++j) {
    const double at = truth[j].at_seconds;
    const double from = j > 0 ? (truth[j - 1].at_seconds + at) / 2 : 0;
    const double to = j + 1 < truth.size() ? (at + truth[j + 1].at_seconds) / 2 : at + 0.5;
    const double sign = truth[j].state == tone::KeyState::Down ? -1 : 1;
    // The log-likelihood of the key down up to each sample, against up, summed.
    double sum = 0;
    double best = 0;
    double best_at = from;
    const auto last = std::min({heard.samples.size(), clean.samples.size(), static_cast<std::size_t>(to * rate)});
    for (auto i = static_cast<std::size_t>(from * rate); i < last; ++i) {
      const double x = heard.samples[i];
      const double r = clean.samples[i];
      sum += sign * (x * r - r * r / 2);
      if (sum > best) {
        best = sum;
        best_at = static_cast<double>(i + 1) / rate;
      }
    }
    placed.push_back({truth[j].state, best_at});
  }
  return tone::score_keying(truth, placed);
}

void print_table() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "fistlab-tone-bench";
  std::filesystem::create_directories(folder);
  std::vector<Row> rows;
  for (double snr : {20.0, 12.0, 6.0})
    for (double wpm : {15.0, 25.0, 40.0, 45.0}) rows.push_back({snr, wpm, Impairment::None});
  rows.push_back({3, 25, Impairment::None});
  for (Impairment impairment : {Impairment::Fade, Impairment::Drift, Impairment::Carrier, Impairment::Neighbour})
    rows.push_back({20, 25, impairment});
  rows.push_back({30, 25, Impairment::Fade});
  std::mt19937_64 random(table_seed);
  std::vector<std::string> notes;  // files of which much was lost
  std::printf("tone key, seed %llu, %d files of 30 s at 16 kHz a row: found, p95 error, mean mark bias\n",
              static_cast<unsigned long long>(table_seed), files_per_row);
  std::printf("| SNR dB | WPM | impairment | fist-from-audio | live key | live vs file | ideal |\n");
  std::printf("|---:|---:|---|---|---|---:|---:|\n");
  for (const Row& row : rows) {
    Tally file_tally;
    Tally live_tally;
    Tally ideal_tally;
    double difference_ms = 0;
    for (int f = 0; f < files_per_row; ++f) {
      const std::vector<tone::KeyEdge> truth = random_keying(row.wpm, 30, random);
      const std::filesystem::path file = folder / "keyed.wav";
      const tone::KeyedSignalDescription description = describe(row, truth, random);
      tone::write_wav_file(file, tone::keyed_signal(truth, description));
      std::vector<tone::KeyEdge> from_file;
      std::string fitted = "no keying found";
      try {
        tone::SoundFileReader reader(file);
        const tone::KeyingAnalysis analysis = tone::analyse_keying(reader, 0);
        from_file = analysis.edges;
        char text[96];
        std::snprintf(text, sizeof text, "pitch %.1f Hz (%.1f at the start), dot %.1f ms", analysis.pitch.hz,
                      description.tone_hz, 1000 * analysis.dot_seconds);
        fitted = text;
      } catch (const tone::NoKeyingFound&) {
      }
      const tone::AudioSignal signal = tone::read_audio_file(file);
      tone::AudioKey live(signal.sample_rate_hz, std::nullopt);
      std::vector<tone::KeyEdge> from_live;
      for (std::size_t at = 0; at < signal.samples.size(); at += capture_block)
        live.push(std::span(signal.samples).subspan(at, std::min(capture_block, signal.samples.size() - at)),
                  from_live);
      live.finish(from_live);
      const tone::KeyingScore file_score = tone::score_keying(truth, from_file);
      if (file_score.found_share() < 0.95) notes.push_back(std::string(name_of(row.impairment)) + " " + fitted);
      file_tally.add(file_score);
      live_tally.add(tone::score_keying(truth, from_live));
      ideal_tally.add(ideal_keying(truth, description, signal));
      difference_ms = std::max(difference_ms, largest_difference_ms(from_file, from_live));
    }
    char difference[32];
    if (difference_ms > 1e6)
      std::snprintf(difference, sizeof difference, "differ");
    else
      std::snprintf(difference, sizeof difference, "%.2f ms", difference_ms);
    std::printf("| %4.0f | %3.0f | %s | %s | %s | %s | %6.2f %% |\n", row.snr_db, row.wpm, name_of(row.impairment),
                file_tally.cell().c_str(), live_tally.cell().c_str(), difference, 100 * ideal_tally.found_share());
    std::fflush(stdout);
  }
  for (const std::string& note : notes) std::printf("lost much: %s\n", note.c_str());
  std::filesystem::remove_all(folder);
}

void BM_LiveToneKey(benchmark::State& state) {
  std::mt19937_64 random(1);
  const std::vector<tone::KeyEdge> truth = random_keying(25, 10, random);
  tone::KeyedSignalDescription description;
  description.sample_rate_hz = static_cast<int>(state.range(0));
  description.signal_to_noise_db = 20;
  const tone::AudioSignal signal = tone::keyed_signal(truth, description);
  for (auto _ : state) {
    tone::AudioKey key(signal.sample_rate_hz, std::nullopt);
    std::vector<tone::KeyEdge> edges;
    key.push(signal.samples, edges);
    key.finish(edges);
    benchmark::DoNotOptimize(edges);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(signal.samples.size()));
}
BENCHMARK(BM_LiveToneKey)->Arg(8000)->Arg(48000)->Unit(benchmark::kMillisecond);

// An hour of keying at 48 kHz, 12 dB, written a minute at a time so that the file
// never has to fit in memory: for bench/hour_file.sh.
void write_hour_file(const char* path) {
  constexpr int rate_hz = 48000;
  SF_INFO info{};
  info.samplerate = rate_hz;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "%s: %s\n", path, sf_strerror(nullptr));
    std::exit(1);
  }
  std::mt19937_64 random(table_seed);
  for (int minute = 0; minute < 60; ++minute) {
    const std::vector<tone::KeyEdge> truth = random_keying(25, 59, random);
    tone::KeyedSignalDescription description;
    description.sample_rate_hz = rate_hz;
    // Low enough that the noise of a 48 kHz band is not clipped by the 16-bit file.
    description.amplitude = 0.1;
    description.signal_to_noise_db = 12;
    description.seed = random();
    description.seconds = 60;
    const tone::AudioSignal minute_signal = tone::keyed_signal(truth, description);
    sf_writef_float(file, minute_signal.samples.data(), static_cast<sf_count_t>(rate_hz) * 60);
  }
  sf_close(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write-hour-file") {
    write_hour_file(argv[2]);
    return 0;
  }
  print_table();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
