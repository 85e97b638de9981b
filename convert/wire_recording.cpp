/*
 * Converts between wire recordings, one JSON packet a line, and the values of recording files.
 * Reading runs from readWirePackets through stationKeying, which sorts the packets by time and
 * joins them per station, to wireStations, which passes each station with a mark to
 * recordingValues and lists the others as silent. Writing is done by wireRecordingText, which cuts
 * the values into words and keeps a running time for the packets' stamps.
 */
#include "convert/wire_recording.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "convert/conversion_error.h"
#include "convert/recording_values.h"
#include "convert/whole_number.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"

namespace convert {
namespace {

using nlohmann::json;

// The pause between the unlatching and the first word, which a recording does not hold.
constexpr long long openingPauseMs = 1000;
// What the packets say they came from.
constexpr int recordedSource = 1;

std::string problemOf(const json::exception& error) {
  // nlohmann's text begins with its own error number, and a parse error names "line 1"
  // of the one line it was given.
  const std::string text = error.what();
  const std::size_t column = text.find("column ");
  const std::size_t reason = text.find("] ");
  const std::string shown = column != std::string::npos   ? text.substr(column)
                            : reason != std::string::npos ? text.substr(reason + 2)
                                                          : text;
  return "not valid JSON (" + shown + ")";
}

// A key time as whole milliseconds, within what the readers take.
std::optional<long long> wholeMs(const json& value) {
  // This test must come first: is_number_integer is true for unsigned values too, and one beyond
  // the signed range would turn negative when read as long long.
  if (value.is_number_unsigned()) {
    const auto ms = value.get<unsigned long long>();
    if (ms > static_cast<unsigned long long>(largestKeyTimeMs)) return std::nullopt;
    return static_cast<long long>(ms);
  }
  if (value.is_number_integer()) {
    const auto ms = value.get<long long>();
    if (ms < -largestKeyTimeMs || ms > largestKeyTimeMs) return std::nullopt;
    return ms;
  }
  if (value.is_number_float()) {
    const double ms = value.get<double>();
    // 95.0 is taken as 95, while 95.5 is refused. The range is checked before the cast, which is
    // undefined for a value that does not fit.
    if (std::floor(ms) == ms && std::fabs(ms) <= static_cast<double>(largestKeyTimeMs))
      return static_cast<long long>(ms);
  }
  return std::nullopt;
}

// Only "ts", "s" and "c" are looked up; other members of the object are ignored. The first problem
// found ends the reading with an error.
WirePacket packetOf(std::string_view line, int number) {
  json object;
  try {
    object = json::parse(line);
  } catch (const json::exception& error) {
    throw ConversionError(number, problemOf(error));
  }
  if (!object.is_object()) throw ConversionError(number, "not a JSON object");
  WirePacket packet;
  packet.line = number;
  const auto ts = object.find("ts");
  if (ts == object.end()) throw ConversionError(number, "no time stamp (\"ts\")");
  if (!ts->is_number()) throw ConversionError(number, "the time stamp (\"ts\") is not a number");
  packet.timestampMs = ts->get<double>();
  const auto station = object.find("s");
  if (station == object.end()) throw ConversionError(number, "no station (\"s\")");
  if (!station->is_string()) throw ConversionError(number, "the station (\"s\") is not a text");
  packet.station = station->get<std::string>();
  const auto code = object.find("c");
  if (code == object.end()) throw ConversionError(number, "no code (\"c\")");
  if (!code->is_array()) throw ConversionError(number, "the code (\"c\") is not a list");
  for (std::size_t i = 0; i < code->size(); ++i) {
    const std::optional<long long> ms = wholeMs((*code)[i]);
    if (!ms) {
      throw ConversionError(number, "value " + std::to_string(i + 1) + " of the code (" + (*code)[i].dump() +
                                        ") is not a whole number of milliseconds");
    }
    packet.code.push_back(*ms);
  }
  return packet;
}

// Where a space ends a word: the kit's letter-to-word boundary times the element a
// recorder would start from.
float wordSpaceLimitMs(std::span<const std::int16_t> values, morse::CodeForm form) {
  const morse::Boundaries boundaries = morse::deriveBoundaries(morse::kitWidths(form), form);
  return boundaries.letterWordSpace.value * morse::startingUnitMs(values);
}

// `station` is inserted as it stands, so it must already be JSON text with its quotes and escapes.
std::string packetLine(long long timestampMs, const WireIdentity& identity, const std::string& station,
                       std::span<const long long> code) {
  std::string line = "{\"ts\": " + std::to_string(timestampMs) + ", \"w\": " + std::to_string(identity.wire) +
                     ", \"s\": " + station + ", \"o\": " + std::to_string(recordedSource) + ", \"c\": [";
  for (std::size_t i = 0; i < code.size(); ++i) line += (i ? ", " : "") + std::to_string(code[i]);
  return line + "]}\n";
}

}  // namespace

std::vector<WirePacket> readWirePackets(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<WirePacket> packets;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Blank lines are counted before they are skipped, so an error names the line as an editor
    // shows it.
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    packets.push_back(packetOf(line, number));
  }
  return packets;
}

std::vector<StationKeying> stationKeying(std::vector<WirePacket> packets) {
  // A stable sort keeps packets with equal time stamps in file order. Sorting before the grouping
  // also puts the stations in the order they first sent.
  std::stable_sort(packets.begin(), packets.end(),
                   [](const WirePacket& a, const WirePacket& b) { return a.timestampMs < b.timestampMs; });
  std::vector<StationKeying> stations;
  for (const WirePacket& packet : packets) {
    auto station = std::find_if(stations.begin(), stations.end(),
                                [&](const StationKeying& s) { return s.station == packet.station; });
    if (station == stations.end()) station = stations.insert(stations.end(), {packet.station, {}});
    for (const long long ms : packet.code) {
      // A station that sent only markers still has its entry, with no key times; wireStations
      // reports it as silent.
      if (ms != latchMarker && ms != unlatchMarker) station->signedMs.push_back(ms);
    }
  }
  return stations;
}

WireStations wireStations(std::string_view text) {
  const std::vector<StationKeying> stations = stationKeying(readWirePackets(text));
  if (stations.empty()) throw ConversionError(0, "no code packet in it: an empty recording");
  WireStations result;
  for (const StationKeying& s : stations) {
    // recordingValues throws for key times without a mark, so one silent station would otherwise
    // stop the conversion of all the others.
    if (std::none_of(s.signedMs.begin(), s.signedMs.end(), [](long long ms) { return ms > 0; })) {
      result.silent.push_back(s.station);
    } else {
      result.keyed.push_back({s.station, recordingValues(s.signedMs)});
    }
  }
  if (result.keyed.empty()) throw ConversionError(0, "no key-down time in it: an empty recording");
  return result;
}

std::string stationFileName(std::string_view station) {
  std::string name;
  for (const char c : station) {
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    // The underscore is added only after some other character, so "/KB 5//x" gives "KB_5_x"; the
    // loop below drops those left at the end.
    if (kept || (!name.empty() && name.back() != '_')) name += kept ? c : '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "station" : name;
}

std::string wireRecordingText(std::span<const std::int16_t> values, morse::CodeForm form,
                              const WireIdentity& identity) {
  // Bytes that are not valid UTF-8 are replaced; by default dump would throw on them.
  const std::string station = json(identity.station).dump(-1, ' ', false, json::error_handler_t::replace);
  const float limitMs = wordSpaceLimitMs(values, form);
  // The final space is kept out of the loop because it travels with the latch in the last packet.
  // When the values end with a mark, all of them go through the loop and a 0 takes its place.
  const std::size_t closing = !values.empty() && values.back() <= 0 ? values.size() - 1 : values.size();
  long long elapsedMs = 0;
  std::string text = packetLine(identity.startMs, identity, station, std::vector{longSilenceMs, unlatchMarker});
  std::vector<long long> word{-openingPauseMs};
  elapsedMs += openingPauseMs;
  bool wordHasMark = false;
  for (std::size_t i = 0; i < closing; ++i) {
    const std::int16_t ms = values[i];
    // A word packet is stamped with the time its own code ends. With a limit of 500 ms, the values
    // 100, -100, 100, -700, 100, 0 give the packet -1000, 100, -100, 100 at start + 1300 and then
    // -700, 100 at start + 2100. A long space with no mark before it in the packet stays in it, so
    // no packet goes out with pauses alone.
    if (ms <= 0 && wordHasMark && static_cast<float>(-ms) >= limitMs) {
      text += packetLine(identity.startMs + elapsedMs, identity, station, word);
      word.clear();
      wordHasMark = false;
    }
    // A mark of 1 or 2 would be read back as a latch marker. The time below advances by the
    // lengthened mark too, so the stamps agree with the code written.
    const long long carried = ms > 0 ? std::max<long long>(ms, shortestWireMarkMs) : ms;
    word.push_back(carried);
    elapsedMs += std::abs(carried);
    wordHasMark = wordHasMark || ms > 0;
  }
  // The loop sends a word only when the next one begins, so the last is still waiting here. With
  // no values this packet holds just the opening pause.
  text += packetLine(identity.startMs + elapsedMs, identity, station, word);
  const long long closingMs = closing < values.size() ? values.back() : 0;
  // closingMs is 0 or negative, so subtracting it moves the time forward.
  elapsedMs -= closingMs;
  text += packetLine(identity.startMs + elapsedMs, identity, station, std::vector{closingMs, latchMarker});
  return text;
}

}  // namespace convert
