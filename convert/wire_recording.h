// The recordings of the American Morse wire program: one JSON object a line, one code
// packet each, {"ts": <ms since the epoch>, "w": <wire>, "s": "<station>", "o": <source>,
// "c": [<code>]}. The code is signed milliseconds (key down positive, key up negative),
// its first value the pause since the station's packet before; +1 and +2 are no
// durations but the key's closer latching and unlatching the circuit, and a pause that
// long silence cut off is a large negative value. One file may hold several stations.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "morse/code_form.h"

namespace convert {

inline constexpr long long latchMarker = 1;
inline constexpr long long unlatchMarker = 2;
inline constexpr long long longSilenceMs = -32767;
// The shortest mark the code can carry, 1 and 2 being the markers.
inline constexpr long long shortestWireMarkMs = 3;

struct WirePacket {
  double timestampMs = 0;
  std::string station;
  std::vector<long long> code;
  int line = 0;
};

// Every packet of the text, blank lines skipped; ConversionError naming the line of one
// that is no JSON object or lacks a whole-number code, a station or a time stamp.
std::vector<WirePacket> readWirePackets(std::string_view text);

// One station's keying: its packets joined in time order, the latch markers dropped.
struct StationKeying {
  std::string station;
  std::vector<long long> signedMs;
};

// The stations in the order they first sent.
std::vector<StationKeying> stationKeying(std::vector<WirePacket> packets);

struct StationRecording {
  std::string station;
  std::vector<std::int16_t> values;  // as a recording file holds them
};

struct WireStations {
  std::vector<StationRecording> keyed;  // in the order they first sent
  std::vector<std::string> silent;      // the stations that only latched and unlatched
};

// Every station of a wire recording as a recording of its own; ConversionError naming
// the line of a malformed packet, or for a text in which no station keyed.
WireStations wireStations(std::string_view text);

// A station id as part of a file name: letters, digits, "-" and "_", each run of
// anything else one "_".
std::string stationFileName(std::string_view station);

struct WireIdentity {
  long long startMs = 0;  // the time stamp of the first packet
  int wire = 1;
  std::string station;
};

// A recording's values as the packets a sounder plays: the circuit unlatched first,
// one packet a word (each beginning with the space before it), and the recording's
// closing space with the latch last. A mark shorter than shortestWireMarkMs is
// written as that long.
std::string wireRecordingText(std::span<const std::int16_t> values, morse::CodeForm form, const WireIdentity& identity);

}  // namespace convert
