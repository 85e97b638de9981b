/*
 * Drives the sound card of the machine through port reads and writes alone, with a scripted host
 * supplying the clock, the microphone signal and the presence of a card. The usual path is a reset
 * (1, then 0 on the reset port), a command byte, polling of the status port, and a read of the
 * data port. Time moves only as port accesses are charged or a test advances the host's clock, so
 * results are exact.
 */
#include "pc/sound_card.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "pc/pc.h"
#include "pc/ports.h"
#include "tests/support/sound_card_host.h"

namespace pc {
namespace {

using CardHost = test_support::SoundCardHost;

constexpr std::uint16_t base = 0x240;
constexpr std::uint16_t reset_port = base + sound_card_port::reset;
constexpr std::uint16_t data_port = base + sound_card_port::read_data;
constexpr std::uint16_t command_port = base + sound_card_port::write_command;
constexpr std::uint16_t status_port = base + sound_card_port::read_status;

// On the status port, a set bit 7 means that a byte is waiting on the data port.
bool bit_7(std::uint8_t value) { return (value & 0x80) != 0; }

TEST(SoundCard, ResetAnswersOnceThenTheByteReadsAgainWithoutWaiting) {
  CardHost host;
  Pc pc(host, {.sound_card_base = base});
  EXPECT_FALSE(bit_7(pc.port_in(status_port)));
  pc.port_out(reset_port, 1);
  EXPECT_FALSE(bit_7(pc.port_in(command_port))) << "no command is taken while the DSP is held in reset";
  pc.port_out(reset_port, 0);
  EXPECT_TRUE(bit_7(pc.port_in(status_port)));
  EXPECT_EQ(pc.port_in(data_port), sound_card_reset_answer);
  EXPECT_FALSE(bit_7(pc.port_in(status_port)));
  // Reading takes the byte off the waiting state but not off the port, which repeats the last
  // value.
  EXPECT_EQ(pc.port_in(data_port), sound_card_reset_answer);
  // A second 0 without a 1 before it is no reset.
  pc.port_out(reset_port, 0);
  EXPECT_FALSE(bit_7(pc.port_in(status_port)));
  // Ports of the card that the DSP does not use read as an open bus.
  for (int offset : {0, 4, 5, 8, 15}) EXPECT_EQ(pc.port_in(static_cast<std::uint16_t>(base + offset)), 0xFF) << offset;
}

TEST(SoundCard, DirectConversionSamplesTheMicrophoneAtTheCommandAndTakesItsTime) {
  CardHost host;
  host.cost_ns = 1000;
  Pc pc(host, {.sound_card_base = base});
  pc.port_out(reset_port, 1);
  pc.port_out(reset_port, 0);
  // Takes the reset answer, so that a waiting byte seen later can only come from the conversion.
  pc.port_in(data_port);
  // The signal changes from 200 to 40 just after the command is written.
  host.microphone = {{0, 200}, {host.time_ns + 2500, 40}};
  EXPECT_TRUE(bit_7(pc.port_in(command_port)));
  pc.port_out(command_port, sound_card_direct_adc);
  // The poll and the command cost 1 us each, so this is 2000 ns after the script was set and the
  // signal drops 500 ns later. Reading 200 at the end proves that the sample is not taken when the
  // conversion finishes.
  const std::uint64_t command_ns = host.time_ns;
  EXPECT_FALSE(bit_7(pc.port_in(command_port))) << "busy while converting";
  // The command port read above used 1 us, so the six status reads end 2 to 7 us after the
  // command, and the fourth, ending at 5 us, is the first to find data. A change to the access
  // cost or the conversion time changes this list.
  std::vector<bool> waiting;
  while (host.time_ns < command_ns + sound_card_conversion_ns + 2000) waiting.push_back(bit_7(pc.port_in(status_port)));
  // Each read costs 1 us: data waits from the read at the conversion's end on.
  const std::vector<bool> expected{false, false, false, true, true, true};
  EXPECT_EQ(waiting, expected);
  EXPECT_TRUE(bit_7(pc.port_in(command_port)));
  EXPECT_EQ(pc.port_in(data_port), 200);
  EXPECT_FALSE(bit_7(pc.port_in(status_port)));
  // Another command byte does nothing.
  pc.port_out(command_port, 0xD1);
  // Lets a full conversion time pass, so a conversion started by mistake would show up as a
  // waiting byte.
  host.time_ns += sound_card_conversion_ns;
  EXPECT_FALSE(bit_7(pc.port_in(status_port)));
}

TEST(SoundCard, SitsWhereTheMachineSaysOnlyWhenTheHostHasOne) {
  for (bool fitted : {false, true}) {
    for (std::uint16_t at : {sound_card_lowest_base, sound_card_default_base, sound_card_highest_base}) {
      CardHost host;
      host.sound_card = fitted;
      Pc pc(host, {.sound_card_base = at});
      // Tries a reset at each 0x10 step, so a card answering at a second address also fails.
      for (std::uint16_t probe = sound_card_lowest_base; probe <= sound_card_highest_base; probe += 0x10) {
        pc.port_out(probe + sound_card_port::reset, 1);
        pc.port_out(probe + sound_card_port::reset, 0);
        const bool answers = pc.port_in(probe + sound_card_port::read_data) == sound_card_reset_answer;
        EXPECT_EQ(answers, fitted && probe == at) << std::hex << at << " " << probe;
      }
    }
  }
}

TEST(SoundCard, ABaseTheJumpersDoNotAllowIsRefused) {
  // 0x218 lies off the 0x10 steps on which the bases sit.
  for (int at : {0x200, 0x218, 0x290}) {
    CardHost host;
    EXPECT_THROW(Pc(host, {.sound_card_base = static_cast<std::uint16_t>(at)}), std::invalid_argument)
        << std::hex << at;
  }
}

}  // namespace
}  // namespace pc
