// A console over a fresh PC and a scripted host: replies are typed when the console
// asks for one (a break when they run out), keys can be queued for the next poll,
// and everything written to the screen is kept as a transcript.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_error.h"
#include "pc/host.h"
#include "pc/pc.h"

namespace console::testing {

// The keys of a typed text, one per character.
inline std::vector<pc::KeyStroke> typed(std::string_view text) {
  std::vector<pc::KeyStroke> keys;
  for (char c : text) keys.push_back({static_cast<std::uint8_t>(c), 0});
  return keys;
}

class ScriptHost : public pc::Host {
 public:
  std::uint64_t time_ns = 0;
  std::uint64_t cost_ns = 1000;                    // every machine operation
  std::deque<std::vector<pc::KeyStroke>> replies;  // Enter is added to each
  std::vector<pc::KeyStroke> keys_to_deliver;      // delivered at the next poll
  std::vector<std::pair<std::uint64_t, pc::SpeakerState>> speaker_log;
  std::string transcript;
  int replies_wanted = 0;

  void reply(std::string_view text) { replies.push_back(typed(text)); }

  std::uint64_t now_ns() override { return time_ns; }
  void charge(pc::Operation) override { time_ns += cost_ns; }
  void poll_input(pc::Pc& pc) override {
    for (pc::KeyStroke key : keys_to_deliver) pc.push_key(key);
    keys_to_deliver.clear();
  }
  bool hand_key_down(std::uint64_t) override { return false; }
  void speaker_changed(std::uint64_t at_ns, pc::SpeakerState state) override { speaker_log.emplace_back(at_ns, state); }
  std::uint8_t microphone_sample(std::uint64_t) override { return 128; }
  bool has_sound_card() const override { return false; }
  void reply_wanted(pc::Pc& pc) override {
    ++replies_wanted;
    if (replies.empty()) {
      pc.request_break();
      return;
    }
    for (pc::KeyStroke key : replies.front()) pc.push_key(key);
    pc.push_key(pc::key_enter);
    replies.pop_front();
  }
  void text_output(std::string_view text) override { transcript += text; }
  void present(const pc::Screen&) override {}
};

// A fresh directory under the test's temporary folder, removed again at the end; the
// process id keeps two runs of the suite at the same time apart.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::path(::testing::TempDir()) /
            (std::string("console_") + test->test_suite_name() + "_" + test->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  std::filesystem::path path_;
};

struct ConsoleRig {
  ScratchDirectory disk;
  ScriptHost host;
  pc::Pc machine{host, pc::PcConfig{disk.path(), 0.0, 1234567}};
  Console console{machine};

  // One row of the text grid, trailing blanks trimmed.
  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= pc::text_columns; ++c) text += static_cast<char>(machine.screen().cell(r, c).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::uint8_t pixel(int x, int y) const {
    return machine.screen().pixels[static_cast<std::size_t>(y * pc::graphics_width + x)];
  }
};

// The number of a ConsoleError that `action` throws, or 0.
template <typename Action>
int error_number(Action action) {
  try {
    action();
  } catch (const ConsoleError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace console::testing
