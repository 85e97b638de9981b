// The tone key on generated signals of known keying: the whole-file analysis and the
// live key must find every mark and space and date its edges closely, whatever the
// signal does around the tone; signals without keying are named as such.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tone/audio_key.h"
#include "tone/keyed_signal.h"
#include "tone/keying_analysis.h"
#include "tone/keying_score.h"

namespace tone {
namespace {

// Dots, dashes and the three spaces at 20 WPM (a 60 ms element).
std::vector<KeyEdge> sample_keying() {
  // Positive durations are marks and negative ones spaces, in milliseconds. The moduli 3, 7 and 4
  // run against each other so that marks and spaces meet in varied pairs: i = 3 gives a 180 ms
  // mark and a 180 ms space, i = 6 a 180 ms mark and a 420 ms space.
  std::vector<int> durations;
  for (int i = 0; i < 24; ++i) {
    durations.push_back(i % 3 == 0 ? 180 : 60);
    durations.push_back(i % 7 == 6 ? -420 : (i % 4 == 3 ? -180 : -60));
  }
  return edges_of_durations(durations, 0.6);
}

// Compares the lengths between neighbouring edges, not the edge times, so a constant delay cancels
// out and the callers check the first edge on its own. True edges at 0.600 and 0.780 s found at
// 0.601 and 0.7825 s make 180 against 181.5 ms, an error of 1.5. `found` must hold at least as
// many edges as `truth`, since it is indexed by the size of `truth`; with fewer than two true
// edges the result is 0.
double worst_error_ms(const std::vector<KeyEdge>& truth, const std::vector<KeyEdge>& found) {
  double worst = 0;
  for (std::size_t i = 0; i + 1 < truth.size(); ++i) {
    // The bound is written i + 1 < size because size - 1 would wrap round for an empty vector.
    const double true_ms = 1000 * (truth[i + 1].at_seconds - truth[i].at_seconds);
    const double found_ms = 1000 * (found[i + 1].at_seconds - found[i].at_seconds);
    worst = std::max(worst, std::abs(found_ms - true_ms));
  }
  return worst;
}

// One parameter of the suite: the name becomes part of the test's name, the spec says what is done
// to the signal.
struct SignalCase {
  std::string name;
  KeyedSignalDescription spec;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const SignalCase& value, std::ostream* out) { *out << value.name; }

// Applies `change` to a default description, so a case names just the fields in which it differs.
KeyedSignalDescription with(auto change) {
  KeyedSignalDescription spec;
  change(spec);
  return spec;
}

class ToneKeyTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(ToneKeyTest, FindsEveryElementWithinTwoMilliseconds) {
  const std::vector<KeyEdge> truth = sample_keying();
  KeyedSignalDescription spec = GetParam().spec;
  // Half a second past the last edge gives both analyses signal in which to settle the final edge.
  spec.seconds = truth.back().at_seconds + 0.5;
  const AudioSignal signal = keyed_signal(truth, spec);

  const KeyingAnalysis analysis = analyse_keying(signal);
  // The pitch may lie anywhere the tone passes, plus 5 Hz either side: a drift of 20 accepts
  // tone_hz - 5 to tone_hz + 25. The abs keeps the tolerance positive for a downward drift.
  EXPECT_NEAR(analysis.pitch.hz, spec.tone_hz + spec.drift_hz / 2, std::abs(spec.drift_hz) / 2 + 5);
  // An ASSERT, not an EXPECT: the two checks below index the found edges and would read out of
  // range if some were missing.
  ASSERT_EQ(analysis.edges.size(), truth.size());
  EXPECT_LT(worst_error_ms(truth, analysis.edges), 2.0);
  EXPECT_NEAR(analysis.edges.front().at_seconds, truth.front().at_seconds, 0.002);

  // The live key as a capture device feeds it, and with the whole signal at once.
  for (const std::size_t block : {std::size_t{256}, signal.samples.size()}) {
    SCOPED_TRACE(block);
    // A new key for each block size, so that no pitch or level learnt in one pass helps the next.
    AudioKey live(signal.sample_rate_hz, std::nullopt);
    std::vector<KeyEdge> live_edges;
    // The last block is cut to what remains. finish() is not called here, so push alone must
    // deliver the final edge, within the half second that follows it.
    for (std::size_t at = 0; at < signal.samples.size(); at += block)
      live.push(std::span(signal.samples).subspan(at, std::min(block, signal.samples.size() - at)), live_edges);
    ASSERT_EQ(live_edges.size(), truth.size());
    // The live key is allowed 2.5 ms, half a millisecond more than the whole-file analysis.
    EXPECT_LT(worst_error_ms(truth, live_edges), 2.5);
    EXPECT_NEAR(live_edges.front().at_seconds, truth.front().at_seconds, 0.002);
  }
}

// gtest builds test names from the case names, so these must be unique and hold only letters,
// digits and underscores.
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
                                                        // Clipping at a third of the amplitude flattens most
                                                        // of each wave's swing.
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
  // Giving the pitch does not get round the check: a signal too short to hold keying still throws.
  EXPECT_THROW(analyse_keying(one_sample, 700.0), NoKeyingFound);
  // A tone that never stops is no keying.
  const std::vector<KeyEdge> held{{KeyState::Down, 0.0}};
  EXPECT_THROW(analyse_keying(keyed_signal(held, with([](auto& s) { s.seconds = 2; }))), NoKeyingFound);

  // The live key does not throw where the analysis does; it reports no edges and no pitch. One key
  // hears the silence and then the noise, so the step from one to the other must not pass for a
  // mark either.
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
  // 31 ms is about half a dot, so the weaker station's edges fall inside the marks and spaces of
  // the stronger one.
  for (KeyEdge& edge : other) edge.at_seconds += 0.031;
  const AudioSignal weaker = keyed_signal(other, with([](auto& s) {
                                            s.tone_hz = 1050;
                                            s.amplitude = 0.2;
                                            // Must be at least as long as the stronger signal,
                                            // because the mixing loop below indexes both by that
                                            // one's length. The sample keying's durations add up
                                            // to under 6 s, so 30 s is ample.
                                            s.seconds = 30;
                                          }));
  for (std::size_t i = 0; i < signal.samples.size(); ++i) signal.samples[i] += weaker.samples[i];
  const KeyingAnalysis analysis = analyse_keying(signal);
  EXPECT_NEAR(analysis.pitch.hz, 650, 5);
  ASSERT_EQ(analysis.edges.size(), truth.size());
  EXPECT_LT(worst_error_ms(truth, analysis.edges), 2.0);
}

// Random letters of one to four elements at `wpm` with 12 % jitter, for `seconds`.
std::vector<KeyEdge> random_keying(double wpm, double seconds, std::uint64_t seed) {
  // The order of the draws from this one generator fixes the keying: adding or moving a draw gives
  // other edges for the same seed. The standard does not fix the distributions' algorithms, so
  // another standard library may differ too.
  std::mt19937_64 random(seed);
  // The length of a dot in seconds: 48 ms at 25 WPM, about 26.7 ms at 45.
  const double unit = 1.2 / wpm;
  std::normal_distribution<double> spread(1.0, 0.12);
  std::uniform_int_distribution<int> elements(1, 4);
  std::bernoulli_distribution dash(0.5);
  // The floor of 0.3 keeps a rare extreme draw from making a length zero or negative, which would
  // put edges out of order.
  const auto jittered = [&](double units) { return std::max(0.3, spread(random)) * units * unit; };
  std::vector<KeyEdge> edges;
  double t = 0.5;
  // The time is checked between letters only, so the last letter may run past `seconds` but is
  // always complete, and the edges end with an Up.
  for (int letter = 0; t < seconds; ++letter) {
    const int count = elements(random);
    for (int e = 0; e < count; ++e) {
      edges.push_back({KeyState::Down, t});
      t += jittered(dash(random) ? 3 : 1);
      edges.push_back({KeyState::Up, t});
      // No element space after the last element; the letter or word space below takes its place.
      if (e + 1 < count) t += jittered(1);
    }
    // Every fifth letter ends a word with 7 units; the others are followed by 3.
    t += jittered(letter % 5 == 4 ? 7 : 3);
  }
  return edges;
}

// The cases use designated initializers, which must follow the order of these fields.
struct ImpairedCase {
  std::string name;
  double wpm = 25;
  KeyedSignalDescription description;
  // Left at 1, it also makes the test demand an exact score.
  double least_found_share = 1;  // of the marks and spaces
  double most_p95_ms = 8;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const ImpairedCase& value, std::ostream* out) { *out << value.name; }

class ImpairedSignalTest : public ::testing::TestWithParam<ImpairedCase> {};

// Real audio's impairments on short seeded files: the file's analysis and the live
// key, fed as a capture device feeds it, find the same keying, as closely as asked.
TEST_P(ImpairedSignalTest, TheKeyingIsFollowed) {
  const ImpairedCase& c = GetParam();
  constexpr std::uint64_t seed = 20270102;
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::vector<KeyEdge> truth = random_keying(c.wpm, 20, seed);
  KeyedSignalDescription description = c.description;
  description.seed = seed;
  description.seconds = truth.back().at_seconds + 0.5;
  // The neighbour keys a tenth slower and from another seed, so its edges do not keep step with
  // the true ones: 22.5 WPM beside 25.
  if (description.neighbour_amplitude > 0) description.neighbour_edges = random_keying(c.wpm * 0.9, 20, seed + 1);
  const AudioSignal signal = keyed_signal(truth, description);

  const KeyingAnalysis analysis = analyse_keying(signal);
  const KeyingScore score = score_keying(truth, analysis.edges);
  EXPECT_GE(score.found_share(), c.least_found_share) << score.found << " of " << score.elements;
  EXPECT_LE(score.p95_ms, c.most_p95_ms);
  if (c.least_found_share == 1) {
    EXPECT_TRUE(score.exact) << analysis.edges.size() << " edges for " << truth.size();
  }

  AudioKey live(signal.sample_rate_hz, std::nullopt);
  std::vector<KeyEdge> live_edges;
  for (std::size_t at = 0; at < signal.samples.size(); at += 128)
    live.push(std::span(signal.samples).subspan(at, std::min<std::size_t>(128, signal.samples.size() - at)),
              live_edges);
  // Delivers what the key still holds back at the end of the signal; it must come before the
  // comparison, which asks for equal edges and not merely close ones.
  live.finish(live_edges);
  EXPECT_EQ(live_edges, analysis.edges);
  // A weak tone is followed, and said to be weak.
  if (*description.signal_to_noise_db < weak_signal_to_noise_db - 1) {
    EXPECT_LT(analysis.signal_to_noise_db, weak_signal_to_noise_db);
    EXPECT_NE(live.report().find("; weak: "), std::string::npos) << live.report();
  }
}

// `change` runs last, so a case can override the 720 Hz and 20 dB set here.
KeyedSignalDescription impaired(auto change) {
  KeyedSignalDescription description;
  description.tone_hz = 720;
  description.signal_to_noise_db = 20;
  change(description);
  return description;
}

INSTANTIATE_TEST_SUITE_P(
    Impairments, ImpairedSignalTest,
    ::testing::Values(ImpairedCase{.name = "Fade20dB", .description = impaired([](auto& d) {
                                                         d.signal_to_noise_db = 30;
                                                         d.fade_db = 20;
                                                       })},
                      ImpairedCase{.name = "Fade20dBFrom20dB",
                                   .description = impaired([](auto& d) { d.fade_db = 20; }),
                                   .least_found_share = 1},
                      ImpairedCase{.name = "Drift600To800Hz", .description = impaired([](auto& d) {
                                                                d.tone_hz = 600;
                                                                d.drift_hz = 200;
                                                              })},
                      ImpairedCase{.name = "EqualCarrier150HzAway", .description = impaired([](auto& d) {
                                                                      d.second_tone_hz = 870;
                                                                      // Taken from the description itself, so the carrier
                                                                      // stays as strong as the tone if the default
                                                                      // amplitude changes.
                                                                      d.second_amplitude = d.amplitude;
                                                                    })},
                      ImpairedCase{.name = "StationAtMinus6dB60HzAway", .description = impaired([](auto& d) {
                                                                          d.neighbour_hz = 780;
                                                                          // Half the amplitude is 20 log10(0.5), about -6 dB.
                                                                          d.neighbour_amplitude = d.amplitude / 2;
                                                                        })},
                      ImpairedCase{.name = "Noise6dBAt45Wpm", .wpm = 45, .description = impaired([](auto& d) {
                                                                           // The limits stay at their defaults: even with dots
                                                                           // of about 26.7 ms the score must be exact and the
                                                                           // p95 error at most 8 ms.
                                                                           d.signal_to_noise_db = 6;
                                                                         })},
                      ImpairedCase{.name = "Noise3dB",
                                   .description = impaired([](auto& d) { d.signal_to_noise_db = 3; }),
                                   .least_found_share = 0.95,
                                   .most_p95_ms = 10}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tone
