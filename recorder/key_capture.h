// Measuring the keying: every mark (key closed) and space (key open) in whole
// milliseconds of the fast time base, stored in sending order and sorted into the
// class histories. Pure state changes; the caller makes the sounds and the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "recorder/class_ring.h"
#include "recorder/element_classes.h"

namespace recorder {

// Measurements the store takes, in slots 1..storeCapacity. Marks go to odd slots
// and spaces to even ones, so a full store ends with a space in its last slot and
// the closing space always finds room.
inline constexpr int storeCapacity = 10000;

// A key-closed event arriving this soon after the last one belongs to the same mark:
// one open tick (about 2 ms) inside a closure is contact bounce.
inline constexpr float releaseAfterSeconds = 0.003f;

struct CaptureState {
  // Index 0 holds no measurement; marks positive, spaces negative, from index 1.
  std::vector<std::int16_t> markSpace = std::vector<std::int16_t>(storeCapacity + 1, 0);
  int nextIndex = 1;
  bool keyDown = false;
  bool waitingForFirstMark = true;
  float markStartSeconds = 0;       // seconds: first closed sample of the current or last mark
  float markEndSeconds = 0;         // seconds: last closed sample of the last completed mark
  float lastClosedSeconds = 0;      // seconds: the most recent key-closed event
  float recordingStartSeconds = 0;  // seconds: the first key closure
  float unitMs = 0;                 // element length u, adapted by the live statistics
  float correctionMs = 0;           // added to every mark, taken from every space
  ClassHistories histories;
};

// A measured duration in milliseconds as the store keeps it: rounded half up and
// held within 16 bits, so that a pause of more than 32.8 s becomes the longest space
// that fits instead of wrapping.
std::int16_t storedMilliseconds(float milliseconds);

struct KeyClosedOutcome {
  bool markBegan = false;           // the key has just closed: sound the closure
  std::optional<SpaceLabel> space;  // the space that ended, for the "SPACE:" line
};

// Stores a measured space (0 or less) or mark at nextIndex and sorts it into its
// history, as the key events do. Nothing when the store is full; a space gives the
// label of its "SPACE:" line.
std::optional<SpaceLabel> recordSpace(CaptureState& capture, const ClassLimits& limits, std::int16_t value);
bool recordMark(CaptureState& capture, const ClassLimits& limits, std::int16_t value);

// A key-closed event at `nowSeconds` of the fast clock.
KeyClosedOutcome onKeyClosed(CaptureState& capture, const ClassLimits& limits, float nowSeconds);

// Looks for the release of the key at `nowSeconds`; true when a mark has just been
// stored (sound the release).
bool pollRelease(CaptureState& capture, const ClassLimits& limits, float nowSeconds);

// Ends the recording with a space of twice the mean letter space: it replaces a
// space at the end (or fills index 0 when nothing was recorded) and follows a mark.
void closeRecording(CaptureState& capture, double avgLetterSpaceMs);

// Entries 1 .. nextIndex - 1.
std::span<const std::int16_t> recordedValues(const CaptureState& capture);

}  // namespace recorder
