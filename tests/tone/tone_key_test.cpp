// The tone key on generated signals of known keying: the whole-file analysis and the
// live key must find every mark and space and date its edges closely, whatever the
// signal does around the tone; signals without keying are named as such.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tone/audio_key.h"
#include "tone/keyed_signal.h"
#include "tone/keying_analysis.h"

namespace tone {
namespace {

// Dots, dashes and the three spaces at 20 WPM (a 60 ms element).
std::vector<KeyEdge> sample_keying() {
  std::vector<int> durations;
  for (int i = 0; i < 24; ++i) {
    durations.push_back(i % 3 == 0 ? 180 : 60);
    durations.push_back(i % 7 == 6 ? -420 : (i % 4 == 3 ? -180 : -60));
  }
  return edges_of_durations(durations, 0.6);
}

double worst_error_ms(const std::vector<KeyEdge>& truth, const std::vector<KeyEdge>& found) {
  double worst = 0;
  for (std::size_t i = 0; i + 1 < truth.size(); ++i) {
    const double true_ms = 1000 * (truth[i + 1].at_seconds - truth[i].at_seconds);
    const double found_ms = 1000 * (found[i + 1].at_seconds - found[i].at_seconds);
    worst = std::max(worst, std::abs(found_ms - true_ms));
  }
  return worst;
}

struct SignalCase {
  std::string name;
  KeyedSignalDescription spec;
};

KeyedSignalDescription with(auto change) {
  KeyedSignalDescription spec;
  change(spec);
  return spec;
}

class ToneKeyTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(ToneKeyTest, FindsEveryElementWithinTwoMilliseconds) {
  const std::vector<KeyEdge> truth = sample_keying();
  KeyedSignalDescription spec = GetParam().spec;
  spec.seconds = truth.back().at_seconds + 0.5;
  const AudioSignal signal = keyed_signal(truth, spec);

  const KeyingAnalysis analysis = analyse_keying(signal);
  EXPECT_NEAR(analysis.pitch.hz, spec.tone_hz + spec.drift_hz / 2, std::abs(spec.drift_hz) / 2 + 5);
  ASSERT_EQ(analysis.edges.size(), truth.size());
  EXPECT_LT(worst_error_ms(truth, analysis.edges), 2.0);
  EXPECT_NEAR(analysis.edges.front().at_seconds, truth.front().at_seconds, 0.002);

  // The live key as a capture device feeds it, and with the whole signal at once.
  for (const std::size_t block : {std::size_t{256}, signal.samples.size()}) {
    SCOPED_TRACE(block);
    AudioKey live(signal.sample_rate_hz, std::nullopt);
    std::vector<KeyEdge> live_edges;
    for (std::size_t at = 0; at < signal.samples.size(); at += block)
      live.push(std::span(signal.samples).subspan(at, std::min(block, signal.samples.size() - at)), live_edges);
    ASSERT_EQ(live_edges.size(), truth.size());
    EXPECT_LT(worst_error_ms(truth, live_edges), 2.5);
    EXPECT_NEAR(live_edges.front().at_seconds, truth.front().at_seconds, 0.002);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, ToneKeyTest,
                         ::testing::Values(SignalCase{"Clean", {}},
                                           SignalCase{"Noisy", with([](auto& s) { s.signal_to_noise_db = 15; })},
                                           SignalCase{"Drifting", with([](auto& s) { s.drift_hz = 20; })},
                                           SignalCase{"SecondTone", with([](auto& s) {
                                                        s.second_tone_hz = 1200;
                                                        s.second_amplitude = 0.15;
                                                      })},
                                           SignalCase{"Clipped", with([](auto& s) {
                                                        s.amplitude = 0.9;
                                                        s.clip_at = 0.3;
                                                      })},
                                           SignalCase{"DcOffset", with([](auto& s) { s.dc_offset = 0.4; })},
                                           SignalCase{"Rate8000At1400Hz", with([](auto& s) {
                                                        s.sample_rate_hz = 8000;
                                                        s.tone_hz = 1400;
                                                      })},
                                           SignalCase{"Rate48000", with([](auto& s) { s.sample_rate_hz = 48000; })},
                                           // A first mark that only just stands out of the noise.
                                           SignalCase{"WeakAt8000", with([](auto& s) {
                                                        s.sample_rate_hz = 8000;
                                                        s.signal_to_noise_db = 12;
                                                      })}),
                         [](const auto& test) { return test.param.name; });

TEST(ToneKeyTest, SignalsWithoutKeyingAreNamedAsSuch) {
  const AudioSignal silence{std::vector<float>(16000, 0.0f), 16000};
  EXPECT_THROW(analyse_keying(silence), NoKeyingFound);
  const AudioSignal one_sample{{0.5f}, 16000};
  EXPECT_THROW(analyse_keying(one_sample), NoKeyingFound);
  EXPECT_THROW(analyse_keying(one_sample, 700.0), NoKeyingFound);
  // A tone that never stops is no keying.
  const std::vector<KeyEdge> held{{KeyState::Down, 0.0}};
  EXPECT_THROW(analyse_keying(keyed_signal(held, with([](auto& s) { s.seconds = 2; }))), NoKeyingFound);

  AudioKey live(16000, std::nullopt);
  std::vector<KeyEdge> edges;
  live.push(silence.samples, edges);
  live.push(keyed_signal({}, with([](auto& s) {
                           s.signal_to_noise_db = 10;
                           s.seconds = 3;
                         }))
                .samples,
            edges);
  EXPECT_TRUE(edges.empty());
  EXPECT_FALSE(live.pitch());
}

TEST(ToneKeyTest, TheStrongerOfTwoKeyedTonesIsFollowed) {
  const std::vector<KeyEdge> truth = sample_keying();
  AudioSignal signal = keyed_signal(truth, with([&](auto& s) {
                                      s.tone_hz = 650;
                                      s.seconds = truth.back().at_seconds + 0.5;
                                    }));
  // A weaker station 400 Hz up, keyed at other times.
  std::vector<KeyEdge> other = truth;
  for (KeyEdge& edge : other) edge.at_seconds += 0.031;
  const AudioSignal weaker = keyed_signal(other, with([](auto& s) {
                                            s.tone_hz = 1050;
                                            s.amplitude = 0.2;
                                            s.seconds = 30;
                                          }));
  for (std::size_t i = 0; i < signal.samples.size(); ++i) signal.samples[i] += weaker.samples[i];
  const KeyingAnalysis analysis = analyse_keying(signal);
  EXPECT_NEAR(analysis.pitch.hz, 650, 5);
  ASSERT_EQ(analysis.edges.size(), truth.size());
  EXPECT_LT(worst_error_ms(truth, analysis.edges), 2.0);
}

}  // namespace
}  // namespace tone
