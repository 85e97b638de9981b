// The key sources of a command line, as typed.
#include "command_line/key_source_choice.h"

#include <gtest/gtest.h>

namespace command_line {
namespace {

using Kind = KeySourceChoice::Kind;

TEST(KeySourceChoice, EachSourceAsTyped) {
  struct Case {
    const char* text;
    KeySourceChoice choice;
  };
  // Fields a case leaves out keep their default values, so the plain serial case expects the
  // default input line and plain audio the default tone.
  for (const Case& c : {
           Case{"keyboard", {.kind = Kind::Keyboard}},
           Case{"serial:/dev/ttyUSB0", {.kind = Kind::Serial, .device = "/dev/ttyUSB0"}},
           Case{"serial:/dev/ttyUSB0:dcd",
                {.kind = Kind::Serial, .device = "/dev/ttyUSB0", .serial_input = SerialInput::Dcd}},
           // Colons inside a device's own name stay in it.
           Case{"serial:/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:dsr",
                {.kind = Kind::Serial,
                .device = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0",
                .serial_input = SerialInput::Dsr}},
           Case{"midi", {.kind = Kind::Midi}},
           Case{"midi:2", {.kind = Kind::Midi, .device = "2"}},
           Case{"audio", {.kind = Kind::Audio}},
           Case{"audio:612.5", {.kind = Kind::Audio, .tone_hz = 612.5}},
       }) {
    EXPECT_EQ(key_source_from(c.text), c.choice) << c.text;
  }
}

TEST(KeySourceChoice, ListsAndWhatNamesNoSource) {
  // The arrow needs a value, so the default list must itself parse.
  EXPECT_EQ(key_sources_from(default_key_sources)->size(), 3u);
  EXPECT_EQ(key_sources_from("midi,serial:/dev/ttyACM0")->size(), 2u);
  // One bad entry refuses the whole list: an empty one after a comma, a source named twice, a
  // capital letter, or nothing where a device or tone belongs. "audio:20" is a number and is still
  // refused, and "audio:700hz" fails although it starts with one.
  for (const char* text : {"", "keyboard,", "keyboard,keyboard", "Keyboard", "serial", "serial:", "serial::cts",
                           "midi:", "audio:", "audio:abc", "audio:20", "audio:700hz", "mouse:1", "tone"}) {
    EXPECT_FALSE(key_sources_from(text)) << text;
  }
}

}  // namespace
}  // namespace command_line
