#include "recorder/key_capture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console/integer_math.h"

namespace recorder {

std::int16_t storedMilliseconds(float milliseconds) {
  const float rounded = std::floor(milliseconds + 0.5f);
  if (!(rounded > std::numeric_limits<std::int16_t>::min())) return std::numeric_limits<std::int16_t>::min();
  if (rounded > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(rounded);
}

namespace {

// Marks sit at odd indices and spaces at even ones: a recording starts with a mark,
// and a value that finds no slot stops the storing for good.
bool isMarkIndex(int index) { return index % 2 == 1; }

// Stores the value at nextIndex unless the store is used up; a value that finds no
// slot is dropped, and the recording loop ends the recording as full.
bool store(CaptureState& capture, std::int16_t value) {
  if (capture.nextIndex > storeCapacity) return false;
  capture.markSpace[static_cast<std::size_t>(capture.nextIndex)] = value;
  capture.nextIndex += 1;
  return true;
}

void addMark(ClassHistories& histories, const ClassLimits& limits, int markMs, float unitMs) {
  switch (classifyMark(limits, markMs, unitMs)) {
    case MarkClass::Dot:
      addToRing(histories[morse::ElementClass::Dot], markMs);
      break;
    case MarkClass::Dash:
      addToRing(histories[morse::ElementClass::Dash], markMs);
      break;
    case MarkClass::Longer:
      break;
  }
}

}  // namespace

std::optional<SpaceLabel> recordSpace(CaptureState& capture, const ClassLimits& limits, std::int16_t value) {
  if (!store(capture, value)) return std::nullopt;
  const int spaceMs = -value;
  const SpaceLabel label = classifySpace(limits, spaceMs, capture.unitMs);
  addToRing(capture.histories[label.spaceClass], spaceMs);
  return label;
}

bool recordMark(CaptureState& capture, const ClassLimits& limits, std::int16_t value) {
  if (!store(capture, value)) return false;
  addMark(capture.histories, limits, value, capture.unitMs);
  return true;
}

KeyClosedOutcome onKeyClosed(CaptureState& capture, const ClassLimits& limits, float nowSeconds) {
  KeyClosedOutcome outcome;
  if (!capture.keyDown) {
    capture.markStartSeconds = nowSeconds;
    capture.keyDown = true;
    outcome.markBegan = true;
    if (capture.waitingForFirstMark) {
      capture.waitingForFirstMark = false;
      capture.recordingStartSeconds = nowSeconds;
    } else {
      const float gap = (capture.markStartSeconds - capture.markEndSeconds) - capture.correctionMs / 1000;
      // A space shorter than the correction is stored as 0, never as a positive
      // value that would read as a mark.
      outcome.space = recordSpace(capture, limits, std::min<std::int16_t>(storedMilliseconds(-1000 * gap), 0));
    }
  }
  capture.lastClosedSeconds = nowSeconds;
  return outcome;
}

bool pollRelease(CaptureState& capture, const ClassLimits& limits, float nowSeconds) {
  if (!(nowSeconds - capture.lastClosedSeconds > releaseAfterSeconds && capture.keyDown)) return false;
  capture.markEndSeconds = capture.lastClosedSeconds;
  const float mark = (capture.markEndSeconds - capture.markStartSeconds) + capture.correctionMs / 1000;
  recordMark(capture, limits, std::max<std::int16_t>(storedMilliseconds(1000 * mark), 0));
  capture.keyDown = false;
  return true;
}

void closeRecording(CaptureState& capture, double avgLetterSpaceMs) {
  const int last = capture.nextIndex - 1;
  const auto closing = static_cast<std::int16_t>(console::to_integer(std::max(-2.0 * avgLetterSpaceMs, -32768.0)));
  if (isMarkIndex(last)) {
    capture.markSpace[static_cast<std::size_t>(capture.nextIndex)] = closing;
    capture.nextIndex += 1;
  } else {
    capture.markSpace[static_cast<std::size_t>(last)] = closing;
  }
}

std::span<const std::int16_t> recordedValues(const CaptureState& capture) {
  return std::span<const std::int16_t>(capture.markSpace).subspan(1, static_cast<std::size_t>(capture.nextIndex - 1));
}

}  // namespace recorder
