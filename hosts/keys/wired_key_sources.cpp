/*
 * Opens the serial keys and then the MIDI keys, turning a port's failure into a line of text so
 * that one bad port does not stop the rest.
 */
#include "hosts/keys/wired_key_sources.h"

#include <utility>

#include "hosts/keys/midi_key_source.h"
#include "hosts/keys/serial_key_source.h"

namespace pc {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

WiredKeySources open_wired_key_sources(const WiredKeyChoices& choices, HandKeyTimeline& timeline,
                                       const MonotonicClock& clock, UserNotices& notices,
                                       const KeyPortOpeners& openers) {
  WiredKeySources opened;
  for (const SerialKeyChoice& serial : choices.serial) {
    try {
      // Both the opener and the source's constructor can throw SerialLinesError, the latter when
      // it raises or reads the lines. In that case KeySource has already added an id to the
      // timeline, which stays there, up.
      opened.sources.push_back(std::make_unique<SerialKeySource>(timeline, clock, openers.serial(serial.device),
                                                                 serial.input, "serial " + serial.device, notices));
    } catch (const SerialLinesError& failure) {
      opened.failures.push_back(std::string("no serial key: ") + failure.what());
    }
  }
  for (const std::string& port : choices.midi) {
    try {
      opened.sources.push_back(std::make_unique<MidiKeySource>(timeline, clock, openers.midi(port)));
    } catch (const MidiInputError& failure) {
      opened.failures.push_back("no MIDI key" + (port.empty() ? std::string() : " \"" + port + "\"") + ": " +
                                failure.what());
    }
  }
  return opened;
}

// The base class is built before the failures member, so joined reads the lines before they are
// moved away.
KeySourceError::KeySourceError(std::vector<std::string> lines)
    : std::runtime_error(joined(lines)), failures(std::move(lines)) {}

}  // namespace pc
