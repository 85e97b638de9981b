#include "tone/keying_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tone/tone_detector.h"

namespace tone {
namespace {

// Envelope values kept for measuring the levels: enough for stable figures.
constexpr std::size_t most_level_samples = 200'000;
// A mark or space shorter than this share of a dot is noise, within these bounds.
constexpr double glitch_share_of_dot = 0.4;
constexpr double shortest_glitch_seconds = 0.004;
constexpr double longest_glitch_seconds = 0.05;
// The envelope's smoothing for the second look: this share of a dot, within bounds.
constexpr double window_share_of_dot = 0.3;
constexpr double longest_window_seconds = 0.03;

// The envelope of the whole signal, every `step`-th value after the averages fill.
std::vector<double> envelope_values(const AudioSignal& signal, double tone_hz, const DetectorSettings& settings,
                                    double& noise_power_gain) {
  ToneEnvelope envelope(signal.sample_rate_hz, tone_hz, settings.window_seconds);
  noise_power_gain = envelope.noise_power_gain();
  const std::size_t step = std::max<std::size_t>(1, signal.samples.size() / most_level_samples);
  std::vector<double> values;
  for (std::size_t i = 0; i < signal.samples.size(); ++i) {
    const double value = envelope.next(signal.samples[i]);
    if (i >= envelope.fill_samples() && i % step == 0) values.push_back(value);
  }
  return values;
}

// Splits the envelope values into the two groups of key up and key down (two means).
FixedLevels levels_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  double low = values[values.size() / 10];
  double high = values[values.size() * 9 / 10];
  auto split = values.begin();
  for (int round = 0; round < 30; ++round) {
    split = std::lower_bound(values.begin(), values.end(), (low + high) / 2);
    if (split == values.begin() || split == values.end()) break;
    double below = 0;
    for (auto v = values.begin(); v != split; ++v) below += *v;
    double above = 0;
    for (auto v = split; v != values.end(); ++v) above += *v;
    low = below / static_cast<double>(split - values.begin());
    high = above / static_cast<double>(values.end() - split);
  }
  FixedLevels levels;
  if (split == values.begin() || split == values.end()) return levels;
  // The noise's power is exponentially distributed: its median is ln 2 of its mean,
  // and the median is not pulled up by the edges of the marks in the lower group.
  const double noise_median = *(values.begin() + (split - values.begin()) / 2);
  levels.floor_power = noise_median * noise_median / std::numbers::ln2;
  levels.level = *(split + (values.end() - split) / 2);
  return levels;
}

double duration(const std::vector<KeyEdge>& edges, std::size_t i) {
  return edges[i + 1].at_seconds - edges[i].at_seconds;
}

// Removes the shortest mark or space below `shortest` until none is left: a mark
// takes its two edges with it and joins the spaces around it, a space joins its marks.
void remove_glitches(std::vector<KeyEdge>& edges, double shortest) {
  for (;;) {
    std::size_t worst = edges.size();
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
      if (duration(edges, i) < shortest && (worst == edges.size() || duration(edges, i) < duration(edges, worst)))
        worst = i;
    if (worst == edges.size()) return;
    edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(worst),
                edges.begin() + static_cast<std::ptrdiff_t>(worst + 2));
  }
}

// A dot's length, judged by the quarter of the marks that are shortest.
double dot_seconds(const std::vector<KeyEdge>& edges) {
  std::vector<double> marks;
  for (std::size_t i = 0; i + 1 < edges.size(); i += 2) marks.push_back(duration(edges, i));
  if (marks.empty()) return 0;
  std::nth_element(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(marks.size() / 4), marks.end());
  return marks[marks.size() / 4];
}

// The key changes by a detector with fixed levels, clicks of noise removed.
std::vector<KeyEdge> keying_edges(const AudioSignal& signal, double tone_hz, const FixedLevels& levels,
                                  const DetectorSettings& settings) {
  std::vector<KeyEdge> edges;
  ToneDetector detector(signal.sample_rate_hz, tone_hz, levels, settings);
  for (float sample : signal.samples)
    if (const std::optional<KeyEdge> edge = detector.push(sample)) edges.push_back(*edge);
  if (detector.state() == KeyState::Down)
    edges.push_back({KeyState::Up, static_cast<double>(signal.samples.size()) / signal.sample_rate_hz});
  remove_glitches(edges, shortest_glitch_seconds);
  remove_glitches(
      edges, std::clamp(glitch_share_of_dot * dot_seconds(edges), shortest_glitch_seconds, longest_glitch_seconds));
  return edges;
}

}  // namespace

KeyingAnalysis analyse_keying(const AudioSignal& signal, std::optional<double> tone_hz) {
  KeyingAnalysis analysis;
  if (tone_hz) {
    analysis.pitch.hz = *tone_hz;
  } else {
    const std::optional<Pitch> pitch = find_pitch(signal.samples, signal.sample_rate_hz);
    if (!pitch)
      throw NoKeyingFound("no steady tone between " + std::to_string(static_cast<int>(lowest_pitch_hz)) + " and " +
                          std::to_string(static_cast<int>(highest_pitch_hz)) + " Hz");
    analysis.pitch = *pitch;
  }
  const DetectorSettings settings;
  double noise_power_gain = 0;
  const std::vector<double> values = envelope_values(signal, analysis.pitch.hz, settings, noise_power_gain);
  if (values.empty()) throw NoKeyingFound("the signal is too short to hold a keyed tone");
  const FixedLevels levels = levels_of(values);
  if (!(levels.level > settings.least_signal_to_floor * std::sqrt(levels.floor_power)))
    throw NoKeyingFound("the tone is never keyed: it does not rise clear of the noise");

  const double noise_variance = levels.floor_power / noise_power_gain;
  const double band_noise = noise_variance * noise_band_hz / (signal.sample_rate_hz / 2.0);
  analysis.signal_to_noise_db = band_noise > 0 ? 10 * std::log10(levels.level * levels.level / 2 / band_noise) : 99.0;
  analysis.signal_to_noise_db = std::min(analysis.signal_to_noise_db, 99.0);

  analysis.edges = keying_edges(signal, analysis.pitch.hz, levels, settings);
  // Slower sending leaves room for a longer smoothing, which holds more of the noise
  // back; the keying is taken again with the envelope fitted to the dot found.
  if (const double dot = dot_seconds(analysis.edges); dot > 0) {
    DetectorSettings fitted = settings;
    fitted.window_seconds = std::clamp(window_share_of_dot * dot, settings.window_seconds, longest_window_seconds);
    if (fitted.window_seconds > settings.window_seconds) {
      double fitted_gain = 0;
      const std::vector<double> fitted_values = envelope_values(signal, analysis.pitch.hz, fitted, fitted_gain);
      if (!fitted_values.empty())
        analysis.edges = keying_edges(signal, analysis.pitch.hz, levels_of(fitted_values), fitted);
    }
  }
  if (analysis.edges.empty()) throw NoKeyingFound("the tone is never keyed");
  return analysis;
}

}  // namespace tone
