#include "hosts/sdl/speaker_track.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int rate_hz = 48000;
// 1193180 / 1536: a 776.8 Hz tone, 61.8 samples a period.
constexpr pc::SpeakerState tone{true, 1536};
constexpr pc::SpeakerState quiet{false, 1536};

std::vector<std::int16_t> rendered(const pc::SpeakerTrack& track, std::int64_t first, std::size_t count) {
  std::vector<std::int16_t> samples(count);
  track.render(samples, first);
  return samples;
}

TEST(SpeakerTrackTest, SoundsFromItsSampleOnAndStartsEachToneOnTheSameEdge) {
  pc::SpeakerTrack track(rate_hz);
  track.place(100, tone);
  track.place(400, quiet);
  track.place(1000, tone);
  const std::vector<std::int16_t> samples = rendered(track, 0, 1300);
  for (std::int64_t i = 0; i < 1300; ++i) {
    const bool sounding = (i >= 100 && i < 400) || i >= 1000;
    EXPECT_EQ(samples[i] != 0, sounding) << "sample " << i;
  }
  EXPECT_EQ(samples[100], pc::SpeakerTrack::amplitude);
  // Half a period on, the wave is low; a tone started again begins high again.
  EXPECT_EQ(samples[100 + 31], -pc::SpeakerTrack::amplitude);
  for (std::int64_t i = 0; i < 300; ++i) EXPECT_EQ(samples[1000 + i], samples[100 + i]) << "sample " << i;
}

TEST(SpeakerTrackTest, AnyStretchRendersAsTheWhole) {
  // What is written again must join what the server holds without a step.
  pc::SpeakerTrack track(rate_hz);
  track.place(10, tone);
  track.place(500, pc::SpeakerState{true, 1200});  // a new pitch goes on from the wave
  track.place(2000, quiet);
  const std::vector<std::int16_t> whole = rendered(track, 0, 2100);
  for (const std::int64_t first : {0, 7, 499, 500, 1234}) {
    const std::vector<std::int16_t> part = rendered(track, first, 2100 - static_cast<std::size_t>(first));
    EXPECT_EQ(part, std::vector<std::int16_t>(whole.begin() + first, whole.end())) << "from " << first;
  }
  // Forgetting what lies before a sample keeps the sound from there on.
  track.forget_before(1234);
  EXPECT_EQ(rendered(track, 1234, 866), std::vector<std::int16_t>(whole.begin() + 1234, whole.end()));
}

TEST(SpeakerTrackTest, KeepsTheOrderOfItsChanges) {
  pc::SpeakerTrack track(rate_hz);
  track.place(300, tone);
  // Came later with less lag: placed with the one before, which it replaces.
  track.place(200, quiet);
  EXPECT_EQ(track.last_index(), 300);
  EXPECT_EQ(rendered(track, 0, 600), std::vector<std::int16_t>(600, 0));
  // A tone too high to render is silence.
  track.place(400, pc::SpeakerState{true, 2});
  EXPECT_EQ(rendered(track, 400, 100), std::vector<std::int16_t>(100, 0));
}

}  // namespace
