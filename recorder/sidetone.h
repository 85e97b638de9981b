// The sidetone on the PC speaker: timer channel 2 as the tone generator, port 0x61 as
// its gate. A continuous tone while the key is closed, or a high click when it closes
// and a low one when it opens.
#pragma once

#include <cstdint>
#include <span>

#include "console/console.h"
#include "morse/code_form.h"
#include "recorder/fast_clock.h"

namespace recorder {

enum class SidetoneMode { Tone, Click };

// High bytes of the channel 2 divisor (the low byte is 0): 6 gives 1536, about
// 776.8 Hz, for the tone and the closure click; 9 gives 2304, about 517.9 Hz, for the
// release click.
inline constexpr int closureToneHigh = 6;
inline constexpr int releaseToneHigh = 9;

class Sidetone {
 public:
  Sidetone(console::Console& console, FastClock& clock, SidetoneMode mode)
      : console_(console), clock_(clock), mode_(mode) {}
  // Silences the speaker if the program ends while it may be sounding.
  ~Sidetone();
  Sidetone(const Sidetone&) = delete;
  Sidetone& operator=(const Sidetone&) = delete;

  // Reads port 0x61 as found, sets channel 2 to a square wave of the tone divisor.
  void prepare();
  // Writes port 0x61 back as it was found.
  void off();
  // The key has closed or opened: the tone on or off, or the click of that pitch.
  void closureSound();
  void releaseSound();

 private:
  // The divisor's low byte 0, then its high byte.
  void setPitch(int toneHigh);
  void on();
  // A click: the pitch set, the speaker on until the fast clock has moved on by
  // more than 1 ms (the next tick), then off. The clock moves only at ticks, so the
  // wait rests until the next one.
  void click(int toneHigh);

  console::Console& console_;
  FastClock& clock_;
  SidetoneMode mode_;
  std::uint8_t speakerOff_ = 0;
  std::uint8_t speakerBase_ = 0;
  bool sounding_ = false;  // on() since the last off()
};

// Plays entries 1.. of the recording through the sidetone with the timing of the
// fast clock, marks at the odd entries; Esc, looked for after each entry, stops it.
// International silences the speaker before every space.
void playback(console::Console& console, FastClock& clock, Sidetone& sidetone, morse::CodeForm form,
              std::span<const std::int16_t> values);

}  // namespace recorder
