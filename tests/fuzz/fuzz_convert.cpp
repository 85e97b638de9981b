// The readers of fist-convert on any bytes, as a wire recording and as a list of key
// times. What they take becomes recordings that begin with a mark, alternate, end with
// a space and fit the file; a station written back for the wire program reads back
// the same.
#include <algorithm>
#include <string>

#include "convert/conversion_error.h"
#include "convert/key_time_list.h"
#include "convert/recording_values.h"
#include "convert/wire_recording.h"
#include "morse/recording.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void requireRecording(const std::vector<std::int16_t>& values) {
  if (values.empty() || values.front() <= 0 || values.back() > 0) fuzz::finding("a recording's ends");
  for (std::size_t i = 1; i < values.size(); ++i) {
    if ((values[i] > 0) == (values[i - 1] > 0)) fuzz::finding("two marks or two spaces in a row");
  }
  if (*std::min_element(values.begin(), values.end()) < morse::longestRecordedSpaceMs)
    fuzz::finding("a space longer than a recording holds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const convert::StationRecording& station : convert::wireStations(text).keyed) {
      requireRecording(station.values);
      std::vector<std::int16_t> carried = station.values;
      for (std::int16_t& ms : carried) {
        if (ms > 0) ms = std::max<std::int16_t>(ms, convert::shortestWireMarkMs);
      }
      const std::string written =
          convert::wireRecordingText(station.values, morse::CodeForm::American, {.station = station.station});
      const convert::WireStations back = convert::wireStations(written);
      if (back.keyed.size() != 1 || back.keyed[0].values != carried) fuzz::finding("a station written back differs");
    }
  } catch (const convert::ConversionError& error) {
    if (error.line < 0) fuzz::finding("a line number below 1");
  }
  try {
    requireRecording(convert::recordingValues(convert::readKeyTimeList(text)));
  } catch (const convert::ConversionError&) {
  }
  return 0;
}
