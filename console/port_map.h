// The PC's port numbers and register bits, for the programs that program the timer,
// the speaker, the game port and the sound card themselves through the console's ports.
#pragma once

#include "pc/ports.h"

namespace console {

namespace port = pc::port;
namespace sound_card_port = pc::sound_card_port;
using pc::game_port_button_1;
using pc::pit_channel_0_square_wave;
using pc::pit_channel_2_square_wave;
using pc::pit_input_hz;
using pc::sound_card_direct_adc;
using pc::sound_card_highest_base;
using pc::sound_card_lowest_base;
using pc::sound_card_reset_answer;
using pc::speaker_gate_data;
using pc::speaker_gate_timer_2;
using pc::ticks_per_day;

}  // namespace console
