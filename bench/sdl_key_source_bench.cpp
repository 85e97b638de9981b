// The serial and MIDI hand keys on this machine: how long from a line change (or a
// MIDI message handed over) to the timestamp the key gives it, with a stand-in port
// driven from a thread other than the key's, and what a serial key's 1 kHz poll costs in CPU.
// Prints the figures; the stand-ins leave out the driver (an ioctl for the modem
// lines, ALSA's sequencer for MIDI).
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "hosts/keys/hand_key_timeline.h"
#include "hosts/keys/midi_key_source.h"
#include "hosts/keys/monotonic_clock.h"
#include "hosts/keys/serial_key_source.h"
#include "tests/support/fake_key_inputs.h"

namespace {

using fistlab_test::FakeMidiInput;
using fistlab_test::FakeSerialLines;

// The time the timeline puts the change at: the first moment from `from_ns` on at
// which it shows the key `down`.
std::uint64_t stamp_of(pc::HandKeyTimeline& timeline, std::uint64_t from_ns, std::uint64_t to_ns, bool down) {
  while (from_ns < to_ns) {
    const std::uint64_t middle = from_ns + (to_ns - from_ns) / 2;
    if (timeline.down_at(middle) == down) {
      to_ns = middle;
    } else {
      from_ns = middle + 1;
    }
  }
  return from_ns;
}

void print(const char* what, std::vector<double> latencies_us) {
  std::sort(latencies_us.begin(), latencies_us.end());
  const double mean =
      std::accumulate(latencies_us.begin(), latencies_us.end(), 0.0) / static_cast<double>(latencies_us.size());
  const double p99 = latencies_us[static_cast<std::size_t>(0.99 * static_cast<double>(latencies_us.size() - 1))];
  std::printf("%-44s mean %8.2f us, p99 %8.2f us (%zu changes)\n", what, mean, p99, latencies_us.size());
}

void serial_latency() {
  pc::MonotonicClock clock;
  pc::HandKeyTimeline timeline;
  FakeSerialLines::Shared lines;
  pc::UserNotices notices;
  pc::SerialKeySource source(timeline, clock, std::make_unique<FakeSerialLines>(lines), pc::SerialInput::Cts,
                             "serial bench", notices);
  std::vector<double> latencies;
  bool down = false;
  for (int i = 0; i < 400; ++i) {
    // At every phase of the poll.
    std::this_thread::sleep_for(std::chrono::microseconds(1500 + 37 * (i % 29)));
    down = !down;
    const std::uint64_t set_ns = clock.now_ns();
    lines.cts = down;  // from this thread; the key polls from its own
    while (timeline.down_at(clock.now_ns()) != down) std::this_thread::yield();
    const std::uint64_t seen_ns = clock.now_ns();
    latencies.push_back(static_cast<double>(stamp_of(timeline, set_ns, seen_ns, down) - set_ns) / 1000);
  }
  print("serial line change to its timestamp", latencies);
}

void midi_latency() {
  pc::MonotonicClock clock;
  pc::HandKeyTimeline timeline;
  pc::MidiInput::Receiver send;
  pc::MidiKeySource source(timeline, clock, std::make_unique<FakeMidiInput>(send));
  std::vector<double> latencies;
  for (int i = 0; i < 2000; ++i) {
    const bool down = i % 2 == 0;
    const std::vector<unsigned char> message = {static_cast<unsigned char>(down ? 0x90 : 0x80), 60, 64};
    const std::uint64_t set_ns = clock.now_ns();
    send(message);  // as the MIDI system's thread hands a message over
    const std::uint64_t seen_ns = clock.now_ns();
    latencies.push_back(static_cast<double>(stamp_of(timeline, set_ns, seen_ns, down) - set_ns) / 1000);
  }
  print("MIDI message handed over to its timestamp", latencies);
}

double process_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void poll_cpu() {
  pc::MonotonicClock clock;
  pc::HandKeyTimeline timeline;
  FakeSerialLines::Shared lines;
  pc::UserNotices notices;
  const double cpu_before = process_cpu_seconds();
  const auto wall_before = std::chrono::steady_clock::now();
  {
    pc::SerialKeySource source(timeline, clock, std::make_unique<FakeSerialLines>(lines), pc::SerialInput::Cts,
                               "serial bench", notices);
    std::this_thread::sleep_for(std::chrono::seconds(3));
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  std::printf("%-44s %8.2f %% of one core\n", "CPU of the serial key's 1 kHz poll",
              100 * (process_cpu_seconds() - cpu_before) / wall);
}

}  // namespace

int main() {
  serial_latency();
  midi_latency();
  poll_cpu();
  return 0;
}
