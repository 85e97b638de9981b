// How an audio device asks for its blocks, and how a test's file-backed device is held
// to the program's time.
#pragma once

#include <cstdint>
#include <functional>

#include "hosts/keys/monotonic_clock.h"
#include "hosts/sdl/source_clock.h"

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

// How far the sound may lag the machine: as little as the device allows, or never
// less than its block and 3 ms (the lag of earlier versions, for a device that needs it).
enum class AudioLatency { Low, Safe };

// Holds a file-backed device's callback until `released` says its block is due.
void hold_callback(const std::function<bool()>& released);

// Holds a file-backed capture until a microphone would have delivered sample `count`
// by the samples' clock so far, so that each sample arrives in real time; never more
// than two blocks of `block_ns` (a clock not yet placed does not hold it at all).
void hold_capture(const MonotonicClock& clock, const SourceClock& sample_clock, std::uint64_t count,
                  std::uint64_t block_ns);

}  // namespace pc
