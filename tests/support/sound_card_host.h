// The scripted host with a sound card fitted, whose microphone follows a list of steps.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/script_host.h"

namespace test_support {

class SoundCardHost : public ScriptHost {
 public:
  bool sound_card = true;
  // The microphone signal from a time on: (from, sample), in time order; 128 before the first.
  std::vector<std::pair<std::uint64_t, std::uint8_t>> microphone;

  std::uint8_t microphone_sample(std::uint64_t at_ns) override {
    std::uint8_t sample = 128;
    for (auto [from, value] : microphone) {
      if (at_ns >= from) sample = value;
    }
    return sample;
  }
  bool has_sound_card() const override { return sound_card; }
};

}  // namespace test_support
