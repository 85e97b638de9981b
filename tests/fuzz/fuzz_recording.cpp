// The recording loader on any bytes; a recording it loads is saved and loaded again,
// and must come back with the same values (a space too long to be written becomes
// the longest the writer writes), then stay the same at every further round.
#include <algorithm>

#include "console/console_error.h"
#include "morse/recording.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool same(const morse::Recording& a, const morse::Recording& b) {
  return a.count == b.count && a.characterSpeed == b.characterSpeed && a.wordSpeed == b.wordSpeed &&
         a.durations == b.durations;
}

// What a save writes for each duration: spaces of 10 s or more as -9999.
std::vector<std::int16_t> asWritten(const morse::Recording& r) {
  std::vector<std::int16_t> values = r.durations;
  for (std::int16_t& v : values) v = std::max<std::int16_t>(v, -9999);
  if (!values.empty()) values.back() = 0;
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = fuzz::fresh_folder(fuzz::scratch_folder() / "recording");
  fuzz::write_file(folder / "IM-F.DAT", {reinterpret_cast<const char*>(data), size});
  fuzz::Machine machine(folder);
  console::Console& console = machine.console();
  morse::Recording first;
  try {
    first = morse::loadRecording(console, "IM-F.DAT");
  } catch (const console::ConsoleError&) {
    return 0;
  }
  if (first.count < 0 || static_cast<std::size_t>(first.count) + 1 != first.durations.size()) {
    fuzz::finding("count and durations disagree");
  }
  morse::saveRecording(console, "IM-G.DAT", first);
  const morse::Recording second = morse::loadRecording(console, "IM-G.DAT");
  if (second.count != std::max(first.count, 1)) fuzz::finding("the count changed on the way through a file");
  if (first.count >= 1 && second.durations != asWritten(first)) fuzz::finding("a duration changed");
  morse::saveRecording(console, "IM-H.DAT", second);
  if (!same(second, morse::loadRecording(console, "IM-H.DAT"))) fuzz::finding("a second round changed the recording");
  return 0;
}
