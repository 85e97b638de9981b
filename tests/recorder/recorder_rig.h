// A recorder on the headless machine: a scratch disk with the kit's files, scripted
// replies and hand-key events laid out in ticks of the fast clock, and the machine
// kept for a look at its clock and speaker after the run.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "console/program_run.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"
#include "tests/console/console_rig.h"

namespace recorder::testing {

// One tick of the fast time base in ns.
inline constexpr double tickNs = 2386.0 * 1e9 / 1193180.0;

// Hand-key events from a start time on, durations in ticks. A mark of k ticks is seen
// by k samples and stored as (k - 1) ticks plus the correction; a space of k ticks
// as k + 1 ticks less the correction: with the kit's correction of 2 ms both come out
// as 2 k ms.
struct Keying {
  double atNs = 1e9;
  std::vector<pc::ScriptEvent> events;

  Keying& mark(int ticks) {
    add(pc::ScriptEvent::Kind::HandKeyDown);
    atNs += ticks * tickNs;
    add(pc::ScriptEvent::Kind::HandKeyUp);
    return *this;
  }
  Keying& space(int ticks) {
    atNs += ticks * tickNs;
    return *this;
  }
  Keying& keyDown() {
    add(pc::ScriptEvent::Kind::HandKeyDown);
    return *this;
  }
  Keying& press(pc::KeyStroke key, double afterMs = 0) {
    atNs += afterMs * 1e6;
    add(pc::ScriptEvent::Kind::Press).key = key;
    return *this;
  }
  Keying& esc(double afterMs = 500) { return press(pc::key_esc, afterMs); }
  // Ctrl-C or Ctrl-Break.
  Keying& breakKey(double afterMs) {
    atNs += afterMs * 1e6;
    add(pc::ScriptEvent::Kind::Break);
    return *this;
  }

 private:
  pc::ScriptEvent& add(pc::ScriptEvent::Kind kind) {
    pc::ScriptEvent event;
    event.at_ns = static_cast<std::uint64_t>(std::llround(atNs));
    event.kind = kind;
    return events.emplace_back(event);
  }
};

// `Host`: the headless host, or one derived from it that changes how time passes.
template <typename Host = pc::HeadlessHost>
struct BasicRecorderRig {
  console::testing::ScratchDirectory disk;
  Host host;
  pc::Pc machine;
  console::Console console;

  BasicRecorderRig(std::vector<std::string> replies, std::vector<pc::ScriptEvent> events,
                   double startSecondsSinceMidnight = 12 * 3600.0, double maxSeconds = 600)
      : host(pc::HeadlessScript{.replies = std::move(replies),
                                .events = std::move(events),
                                .max_seconds = maxSeconds,
                                .capture_screens = true}),
        machine(host, pc::PcConfig{disk.path(), startSecondsSinceMidnight, 1048576}),
        console(machine) {
    host.attach(machine);
    for (const char* name : {"AM-UNITS.DTA", "IM-UNITS.DTA", "AM-SEND.TXT", "IM-SEND.TXT"}) {
      std::filesystem::copy_file(std::filesystem::path(FISTLAB_KIT_DIR) / name, disk.path() / name);
    }
  }

  console::RunOutcome run(console::ProgramMain main) { return console::run_program(console, main); }

  // Row r of the screen when the program asked for its n-th reply (from 0).
  std::string rowAtReply(std::size_t n, int r) const {
    const std::string& text = host.captures().at(n).text;
    std::size_t start = 0;
    for (int i = 1; i < r; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
  }

  // Every "SPACE:" line written, in order.
  std::vector<std::string> spaceLines(std::size_t length) const {
    std::vector<std::string> lines;
    const std::string& t = host.transcript();
    for (std::size_t at = t.find("SPACE: |"); at != std::string::npos; at = t.find("SPACE: |", at + 1)) {
      lines.push_back(t.substr(at, length));
    }
    return lines;
  }
};

using RecorderRig = BasicRecorderRig<>;

}  // namespace recorder::testing
