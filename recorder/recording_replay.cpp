/*
 * Feeds the values in order into a fresh capture state; refreshStatistics can change
 * capture.unitMs after a mark, so earlier marks influence how later values are classified.
 */
#include "recorder/recording_replay.h"

#include "morse/timing_model.h"
#include "recorder/key_capture.h"

namespace recorder {

ReplayedRecording replayRecording(morse::CodeForm form, const morse::UnitWidths& widths, float startUnitMs,
                                  std::span<const std::int16_t> values) {
  const ClassLimits limits = classLimits(widths, form);
  const double msPerUnitAt1Wpm = morse::standardWordUnits(widths, form).msPerUnitAt1Wpm;
  CaptureState capture;
  capture.unitMs = startUnitMs;
  ReplayedRecording replayed;
  for (const std::int16_t value : values) {
    if (value > 0) {
      if (!recordMark(capture, limits, value)) break;
      refreshStatistics(form, msPerUnitAt1Wpm, capture, replayed.statistics);
    } else if (!recordSpace(capture, limits, value)) {
      break;
    }
  }
  // Has to follow the loop, because it takes the average letter space from the last refresh, which
  // is 0 if no mark was stored.
  closeRecording(capture, replayed.statistics.avgLetterSpaceMs);
  const std::span<const std::int16_t> stored = recordedValues(capture);
  replayed.values.assign(stored.begin(), stored.end());
  return replayed;
}

}  // namespace recorder
