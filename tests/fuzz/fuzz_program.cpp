// One program in-process on the headless machine (the program named by FUZZ_PROGRAM),
// fed from one input cut into its replies, its events, its data file (the recording
// an analyzer proposes, the send text of a recorder, a scope's presets) and its
// settings file (the kit's when that part is empty) or, for a scope, the 8-bit
// samples its microphone hears. The run must end by itself or by the runner's limits,
// show no infinity or NaN, and leave the folder as it was (an analyzer, a scope) or
// holding complete recordings only where it changed (a recorder).
#include <algorithm>
#include <fstream>
#include <iterator>

#include "hosts/headless/input_error.h"
#include "hosts/headless/reply_script.h"
#include "hosts/headless/script_event.h"
#include "programs/headless_machine.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/run_checks/run_checks.h"

namespace {

constexpr std::string_view program = FUZZ_PROGRAM;
constexpr bool is_analyzer = program == "keldrin" || program == "varnost";
constexpr bool is_recorder = program == "ostbrook" || program == "quenlow";
constexpr bool is_american = program == "keldrin" || program == "ostbrook";

// The file that the input's third part becomes, and the one its fourth part becomes
// (a scope has none: the fourth part is what its microphone hears).
constexpr const char* data_file = is_analyzer   ? (is_american ? "AM-29.DAT" : "IM-12.DAT")
                                  : is_recorder ? (is_american ? "AM-SEND.TXT" : "IM-SEND.TXT")
                                                : "PRESET.DTA";
constexpr const char* settings_file = is_american ? "AM-UNITS.DTA" : "IM-UNITS.DTA";
constexpr std::uint32_t microphone_rate_hz = 22050;

std::string kit_file(const char* name) {
  std::ifstream in(std::filesystem::path(FISTLAB_KIT_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::input_parts({reinterpret_cast<const char*>(data), size}, 4);
  const std::filesystem::path folder = fuzz::fresh_folder(fuzz::scratch_folder() / "program");
  programs::MachineOptions options;
  // A text that the program echoes or lists must not itself spell an infinity.
  const std::string data_text = is_recorder ? fuzz::without_infinity_words(parts[2]) : std::string(parts[2]);
  fuzz::write_file(folder / data_file, data_text.empty() && !is_analyzer ? kit_file(data_file) : data_text);
  if (!is_analyzer && !is_recorder) {
    options.microphone = {.kind = pc::MicrophoneSource::Kind::Recording,
                          .samples = {parts[3].begin(), parts[3].end()},
                          .sample_rate_hz = microphone_rate_hz};
  } else {
    fuzz::write_file(folder / settings_file, parts[3].empty() ? kit_file(settings_file) : std::string(parts[3]));
  }

  options.directory = folder;
  // A scope samples without pause, so a virtual second of it costs the most: half a
  // second holds many sweeps of a short trace time, which the fuzzer finds.
  options.max_seconds = is_analyzer || is_recorder ? 30 : 0.5;
  options.capture_screens = false;
  for (std::string reply : pc::parse_reply_script(parts[0])) {
    // Without the control characters, which the reply entry drops or acts on, so that
    // none can join two halves of a word the check looks for ("NA", NUL, "N").
    std::erase_if(reply, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    options.replies.push_back(fuzz::without_infinity_words(reply));
  }
  try {
    options.events = pc::parse_event_script(parts[1], "fuzz.events");
  } catch (const pc::HeadlessInputError&) {
  }

  const run_checks::FolderSnapshot before = run_checks::snapshot(folder);
  const programs::MachineResult result = programs::run_headless(program, options);
  if (result.outcome == programs::MachineOutcome::Halted) fuzz::finding("the program ignored the break");
  if (run_checks::shows_infinity_or_nan(result.transcript)) fuzz::finding("an infinity or NaN on the screen");
  const run_checks::FolderSnapshot after = run_checks::snapshot(folder);
  for (const std::string& change : run_checks::differences(before, after)) {
    if (!is_recorder) fuzz::finding("a program that only reads changed its folder: " + change);
    if (change.starts_with("removed")) fuzz::finding("the recorder removed a file: " + change);
    const std::string name = change.substr(change.find(' ') + 1);
    if (after.at(name).is_folder) continue;
    if (const auto why = run_checks::incomplete_recording(after.at(name).bytes)) {
      fuzz::finding("an incomplete recording " + name + ": " + *why);
    }
  }
  return 0;
}
