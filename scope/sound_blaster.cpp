/*
 * Works the card's DSP through polled port reads and writes. find_sound_card tries each base with
 * reset_dsp and leaves the result in card, from which the other functions form their port
 * addresses. The loops have fixed limits, so an absent card costs time but does not hang the
 * program.
 */
#include "scope/sound_blaster.h"

namespace scope {
namespace {

namespace dsp = console::sound_card_port;

constexpr int base_step = 16;
constexpr int reset_rounds = 100;
constexpr int status_ready = 128;  // bit 7 of the write and read status ports

// Reads the port until bit 7 is set, at most `reads` times; whether it was.
bool wait_for_bit_7(console::Console& console, int port, int reads) {
  for (int i = 0; i < reads; ++i) {
    if ((console.port_in(port) & status_ready) != 0) return true;
  }
  return false;
}

}  // namespace

bool find_sound_card(console::Console& console, SoundBlaster& card) {
  for (int base = console::sound_card_lowest_base; base <= console::sound_card_highest_base; base += base_step) {
    // Set before the probe, because reset_dsp takes its address from card.
    card.sb_base = base;
    if (reset_dsp(console, card)) return true;
  }
  return false;
}

bool reset_dsp(console::Console& console, const SoundBlaster& card) {
  console.port_out(card.sb_base + dsp::reset, 1);
  // The 1 is written once, then every round writes 0 and looks for the answer. The status byte is
  // read and dropped; the data byte alone decides.
  for (int round = 0; round < reset_rounds; ++round) {
    console.port_out(card.sb_base + dsp::reset, 0);
    console.port_in(card.sb_base + dsp::read_status);
    if (console.port_in(card.sb_base + dsp::read_data) == console::sound_card_reset_answer) return true;
  }
  return false;
}

int take_sample(console::Console& console, const SoundBlaster& card) {
  constexpr int wait_reads = 1000;
  // Running out of reads only beeps: the command is still sent, and whatever the data port holds
  // is returned.
  if (!wait_for_bit_7(console, card.sb_base + dsp::write_command, wait_reads)) console.beep();
  console.port_out(card.sb_base + dsp::write_command, console::sound_card_direct_adc);
  if (!wait_for_bit_7(console, card.sb_base + dsp::read_status, wait_reads)) console.beep();
  return console.port_in(card.sb_base + dsp::read_data);
}

int take_sample_quick(console::Console& console, const SoundBlaster& card) {
  constexpr int write_wait_reads = 100;
  constexpr int answer_reads = 101;
  // The result is ignored, so the command goes out after at most 100 reads either way.
  wait_for_bit_7(console, card.sb_base + dsp::write_command, write_wait_reads);
  console.port_out(card.sb_base + dsp::write_command, console::sound_card_direct_adc);
  // A byte that still reads as the reset answer is no sample yet.
  for (int i = 0; i < answer_reads; ++i) {
    if (console.port_in(card.sb_base + dsp::read_data) != console::sound_card_reset_answer) break;
  }
  // A fresh read, not the byte that ended the loop. A real sample of 0xAA looks like the reset
  // answer, so it uses up all 101 reads and is still returned here.
  return console.port_in(card.sb_base + dsp::read_data);
}

void print_detection(console::Console& console, bool found, const SoundBlaster& card) {
  if (found) {
    console.print_text("SOUNDBLASTER 16 DETECTED AT " + console::hex_text(card.sb_base) + " H");
  } else {
    console.print_text("SOUNDBLASTER 16 NOT DETECTED");
  }
  console.new_line();
}

}  // namespace scope
