// The sampler of the hand key: at every tick of the system timer it reads the game
// port and, while the key is closed, posts a key-closed event. There is one pending
// flag; the recording loop takes it and handles the event on the program thread.
#pragma once

#include "console/console.h"

namespace recorder {

class KeySampler {
 public:
  explicit KeySampler(console::Console& console) : console_(console) {}
  // Takes the hook off the timer, whatever ended the program.
  ~KeySampler();
  KeySampler(const KeySampler&) = delete;
  KeySampler& operator=(const KeySampler&) = delete;

  void armKeyEvents();
  // No more events; a pending one is discarded.
  void disarmKeyEvents();
  // Whether an event was pending; clears it.
  bool takeKeyEvent();

 private:
  console::Console& console_;
  bool armed_ = false;
  bool pending_ = false;
};

}  // namespace recorder
