// A finished list of marks and spaces taken through a recorder's capture as if it
// had been keyed: each value sorted into its class history, the live statistics
// refreshed after every mark as the recording loop does while the key is up, and the
// recording closed with its final space. Tools that make recordings from other
// sources get the speeds a recorder would have saved.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "morse/code_form.h"
#include "morse/unit_widths.h"
#include "recorder/live_statistics.h"

namespace recorder {

struct ReplayedRecording {
  std::vector<std::int16_t> values;  // as stored, the closing space included
  LiveStatistics statistics;         // as last refreshed
};

// `values`: marks positive and spaces negative, starting with a mark; those beyond
// the store are dropped, as a full store drops them. `startUnitMs`: the element
// length the recorder would start from (its prompted speed).
ReplayedRecording replayRecording(morse::CodeForm form, const morse::UnitWidths& widths, float startUnitMs,
                                  std::span<const std::int16_t> values);

}  // namespace recorder
