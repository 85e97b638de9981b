// How an audio device asks for its blocks.
#pragma once

namespace pc {

enum class AudioPacing {
  // A sound card asks at its own pace, in real time.
  Device,
  // A file-backed driver (the tests' disk driver) asks at once, as fast as it can;
  // the callbacks hold it to the program so that every sample keeps its time.
  HeldToProgram,
};

// Whether the speaker output keeps a log of when each tone was handed over, for a
// benchmark of the key-to-sound latency.
enum class SoundSwitchLog { Off, Kept };

}  // namespace pc
