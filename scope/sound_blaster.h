// The sound card as both scopes reach it: found by probing its base addresses, its
// DSP reset, and one sample at a time by the direct-ADC command, polling the status
// bits. Every wait is bounded, so sampling goes on with no card at all.
#pragma once

#include "console/console.h"
#include "console/port_map.h"

namespace scope {

struct SoundBlaster {
  // The first base that answered the reset; after a failed search the last one tried.
  int sb_base = console::sound_card_highest_base;
};

// Probes 0x210, 0x220, ... 0x280; whether a card answered (sb_base is then its base).
bool find_sound_card(console::Console& console, SoundBlaster& card);
// Whether the DSP at sb_base answered the reset with 0xAA within 100 rounds.
bool reset_dsp(console::Console& console, const SoundBlaster& card);
// One sample with waits of 1000 status reads, each one that runs out beeping.
int take_sample(console::Console& console, const SoundBlaster& card);
// One sample with the short waits and no beeps.
int take_sample_quick(console::Console& console, const SoundBlaster& card);
// The line that says whether and where the card was found.
void print_detection(console::Console& console, bool found, const SoundBlaster& card);

}  // namespace scope
