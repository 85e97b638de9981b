#include "scope/sound_blaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "pc/pc.h"
#include "pc/ports.h"
#include "pc/sound_card.h"
#include "tests/support/sound_card_host.h"

namespace scope {
namespace {

using CardHost = test_support::SoundCardHost;

// A console over a PC whose card sits at `base`, or that has none; every machine
// operation costs 1 us, so the time passed counts the port accesses.
struct CardRig {
  explicit CardRig(bool fitted, std::uint16_t base = pc::sound_card_default_base)
      : machine(with_card(fitted), {.sound_card_base = base}) {}

  CardHost& with_card(bool fitted) {
    host.sound_card = fitted;
    return host;
  }
  long operations_since(std::uint64_t start_ns) const {
    return static_cast<long>((host.time_ns - start_ns) / host.cost_ns);
  }
  long beeps() const {
    return std::count_if(host.speaker_log.begin(), host.speaker_log.end(),
                         [](const auto& change) { return change.second.sounding; });
  }
  void reset_card(SoundBlaster& card) { ASSERT_TRUE(reset_dsp(console, card)); }

  CardHost host;
  pc::Pc machine;
  console::Console console{machine};
};

TEST(FindSoundCard, ProbesTheBasesInOrderAndSaysWhereTheCardIs) {
  // A failed probe is the reset write and 100 rounds of three accesses; one that
  // answers at once takes four.
  constexpr long failed_probe = 1 + 100 * 3;
  constexpr long answered_probe = 4;
  struct Case {
    bool fitted;
    std::uint16_t base;
    bool found;
    int sb_base;
    long operations;
    std::string line;
  };
  const Case cases[] = {
      {true, 0x210, true, 0x210, answered_probe, "SOUNDBLASTER 16 DETECTED AT 210 H\n"},
      {true, 0x220, true, 0x220, failed_probe + answered_probe, "SOUNDBLASTER 16 DETECTED AT 220 H\n"},
      {true, 0x280, true, 640, 7 * failed_probe + answered_probe, "SOUNDBLASTER 16 DETECTED AT 280 H\n"},
      {false, 0x220, false, 640, 8 * failed_probe, "SOUNDBLASTER 16 NOT DETECTED\n"},
  };
  for (const Case& c : cases) {
    CardRig rig(c.fitted, c.base);
    SoundBlaster card;
    const std::uint64_t start = rig.host.time_ns;
    const bool found = find_sound_card(rig.console, card);
    EXPECT_EQ(found, c.found) << std::hex << c.base;
    EXPECT_EQ(card.sb_base, c.sb_base) << std::hex << c.base;
    EXPECT_EQ(rig.operations_since(start), c.operations) << std::hex << c.base;
    print_detection(rig.console, found, card);
    EXPECT_EQ(rig.host.transcript, c.line);
  }
}

TEST(TakeSample, ConvertsTheMicrophoneAtTheCommandAndWaitsForTheData) {
  CardRig rig(true);
  SoundBlaster card{.sb_base = 0x220};
  rig.reset_card(card);
  rig.host.microphone = {{0, 200}, {rig.host.time_ns + 2500, 40}};
  EXPECT_EQ(take_sample(rig.console, card), 200);
  EXPECT_EQ(take_sample(rig.console, card), 40);
  EXPECT_EQ(rig.beeps(), 0);
}

TEST(TakeSample, BeepsForEachWaitThatRunsOutAndStillReadsTheData) {
  CardRig rig(true);
  SoundBlaster card{.sb_base = 0x220};
  rig.reset_card(card);
  // A DSP held in reset takes no command and makes no data.
  rig.console.port_out(card.sb_base + pc::sound_card_port::reset, 1);
  EXPECT_EQ(take_sample(rig.console, card), pc::sound_card_reset_answer);
  EXPECT_EQ(rig.beeps(), 2);

  // Without a card every status reads 0xFF: nothing waits, nothing beeps.
  CardRig bare(false);
  SoundBlaster none;
  EXPECT_EQ(take_sample(bare.console, none), 0xFF);
  EXPECT_EQ(bare.beeps(), 0);
}

TEST(TakeSampleQuick, ReadsPastTheResetAnswerAtMost101Times) {
  CardRig rig(true);
  SoundBlaster card{.sb_base = 0x220};
  rig.reset_card(card);
  // Right after the reset the data port still holds 0xAA until the conversion is done.
  rig.host.microphone = {{0, 60}};
  EXPECT_EQ(take_sample_quick(rig.console, card), 60);

  // A signal that is itself 0xAA: the write wait, the command, 101 reads and one more.
  rig.host.microphone = {{0, pc::sound_card_reset_answer}};
  take_sample_quick(rig.console, card);
  rig.host.time_ns += pc::sound_card_conversion_ns;
  const std::uint64_t start = rig.host.time_ns;
  EXPECT_EQ(take_sample_quick(rig.console, card), pc::sound_card_reset_answer);
  EXPECT_EQ(rig.operations_since(start), 1 + 1 + 101 + 1);
}

}  // namespace
}  // namespace scope
