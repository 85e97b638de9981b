/*
 * Finds a MIDI port by number or by part of its name, opens it through RtMidi and passes its
 * messages to one receiver. Both public functions begin with new_input, which turns RtMidi's
 * failure to start into MidiInputError. Opening a port does not yet deliver anything; that waits
 * for start.
 */
#include "hosts/keys/midi_input.h"

#include <RtMidi.h>

#include <charconv>
#include <optional>

#include "hosts/keys/quiet_audio_libraries.h"

namespace pc {
namespace {

constexpr const char* client_name = "fistlab";

// RtMidi says its warnings on stderr by itself; they are reported here instead.
void quiet(RtMidiError::Type, const std::string&, void*) {}

std::unique_ptr<RtMidiIn> new_input() {
  std::unique_ptr<RtMidiIn> input;
  try {
    input = std::make_unique<RtMidiIn>(RtMidi::UNSPECIFIED, client_name);
  } catch (const RtMidiError& error) {
    throw MidiInputError("the MIDI system cannot be reached (" + error.getMessage() + ")");
  }
  input->setErrorCallback(&quiet, nullptr);
  return input;
}

// The whole text must be a number that fits an unsigned: "2" gives 2, while "2x" and "-1" give
// nothing, and the caller then searches the port names.
std::optional<unsigned> port_number(const std::string& text) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return number;
}

class RtMidiInput final : public MidiInput {
 public:
  RtMidiInput(std::unique_ptr<RtMidiIn> input, unsigned port) : input_(std::move(input)) {
    input_->openPort(port, "hand key");
  }
  ~RtMidiInput() override { input_->closePort(); }

  void start(Receiver receiver) override {
    // The receiver is stored before the callback is set, as a message may arrive on RtMidi's
    // thread at once and deliver calls it without a check.
    receiver_ = std::move(receiver);
    input_->setCallback(&RtMidiInput::deliver, this);
  }

 private:
  static void deliver(double, std::vector<unsigned char>* message, void* self) {
    static_cast<RtMidiInput*>(self)->receiver_(*message);
  }

  std::unique_ptr<RtMidiIn> input_;
  Receiver receiver_;
};

}  // namespace

std::unique_ptr<MidiInput> open_midi_input(const std::string& port) {
  // RtMidi and ALSA say a missing sequencer on the terminal themselves; the caller says it once.
  const QuietAudioLibraries quiet;
  try {
    std::unique_ptr<RtMidiIn> input = new_input();
    const unsigned count = input->getPortCount();
    if (count == 0) throw MidiInputError("no MIDI input port");
    // A text that reads as a number is taken as an index and is not searched for in the names.
    std::optional<unsigned> chosen = port.empty() ? std::optional(0u) : port_number(port);
    if (!chosen) {
      for (unsigned i = 0; i < count && !chosen; ++i)
        if (input->getPortName(i).find(port) != std::string::npos) chosen = i;
      if (!chosen) throw MidiInputError("no MIDI input port is called \"" + port + "\"");
    }
    // Only a given number can fail here, since port 0 and a name match are below count; with 2
    // ports, "2" is refused.
    if (*chosen >= count)
      throw MidiInputError("there is no MIDI input port " + port + " (" + std::to_string(count) + " ports)");
    return std::make_unique<RtMidiInput>(std::move(input), *chosen);
  } catch (const RtMidiError& error) {
    throw MidiInputError(error.getMessage());
  }
}

std::vector<std::string> midi_input_names() {
  std::vector<std::string> names;
  const QuietAudioLibraries quiet;
  try {
    std::unique_ptr<RtMidiIn> input = new_input();
    for (unsigned i = 0; i < input->getPortCount(); ++i) names.push_back(input->getPortName(i));
  } catch (const MidiInputError&) {
    // No MIDI system: no ports to list.
  }
  return names;
}

}  // namespace pc
