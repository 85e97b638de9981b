// Stand-ins for the operating system's side of the serial and MIDI hand keys: the real
// key source runs up to the system call, and the test or benchmark sets the lines and
// sends the messages from a thread of its own, as a wired key would.
#pragma once

#include <atomic>
#include <utility>

#include "hosts/keys/midi_input.h"
#include "hosts/keys/serial_lines.h"

namespace fistlab_test {

class FakeSerialLines final : public pc::SerialLines {
 public:
  struct Shared {
    std::atomic<bool> raised{false};
    std::atomic<bool> cts{false};
    std::atomic<bool> dsr{false};
    std::atomic<bool> unplugged{false};
    std::atomic<int> reads{0};
    std::atomic<bool> closed{false};
  };
  explicit FakeSerialLines(Shared& shared) : shared_(shared) {}
  ~FakeSerialLines() override { shared_.closed = true; }
  void raise_outputs() override { shared_.raised = true; }
  pc::ModemInputs read_inputs() override {
    ++shared_.reads;
    if (shared_.unplugged) throw pc::SerialLinesError("/dev/fake: cannot read the modem lines (unplugged)");
    return {.cts = shared_.cts, .dsr = shared_.dsr};
  }

 private:
  Shared& shared_;
};

// Hands the key source's receiver to the caller, who then calls it with the messages.
class FakeMidiInput final : public pc::MidiInput {
 public:
  explicit FakeMidiInput(Receiver& receiver) : receiver_(receiver) {}
  void start(Receiver receiver) override { receiver_ = std::move(receiver); }

 private:
  Receiver& receiver_;
};

}  // namespace fistlab_test
