// The two sound-file readers on any bytes. The headless microphone's WAV loader: a
// file it takes gives 8-bit samples at a positive rate that the sound card reads at
// any time; any other is refused with its name. The tone key's reader (libsndfile):
// a file it takes gives finite samples at a positive rate, which the pitch search
// takes; any other is refused with its name.
#include <cmath>

#include "hosts/headless/input_error.h"
#include "hosts/headless/microphone_reader.h"
#include "hosts/headless/microphone_source.h"
#include "tests/fuzz/fuzz_support.h"
#include "tone/audio_file.h"
#include "tone/pitch_search.h"

namespace {

bool names(const std::exception& error, std::string_view file) {
  return std::string_view(error.what()).find(file) != std::string_view::npos;
}

void microphone(const std::filesystem::path& file) {
  pc::MicrophoneSource source;
  try {
    source = pc::load_wav_microphone(file);
  } catch (const pc::HeadlessInputError& error) {
    if (!names(error, "mic.wav")) fuzz::finding("a refusal that does not name the file");
    return;
  }
  if (source.kind != pc::MicrophoneSource::Kind::Recording || source.sample_rate_hz == 0) {
    fuzz::finding("a loaded file without samples at a rate");
  }
  pc::MicrophoneReader reader(source);
  for (const std::uint64_t at_ns : {std::uint64_t{0}, std::uint64_t{1'000'000}, std::uint64_t{1} << 62}) {
    reader.sample_at(at_ns, false);
  }
}

void tone_key(const std::filesystem::path& file) {
  tone::AudioSignal signal;
  try {
    signal = tone::read_audio_file(file, tone::ChannelUse::Mix);
  } catch (const tone::AudioFileError& error) {
    if (!names(error, "mic.wav")) fuzz::finding("a refusal that does not name the file");
    return;
  }
  if (signal.sample_rate_hz <= 0) fuzz::finding("a read file without a rate");
  for (const float sample : signal.samples) {
    if (!std::isfinite(sample)) fuzz::finding("a sample that is not a number");
  }
  // The search costs time with the length; a second of sound shows what it does.
  const std::size_t second = static_cast<std::size_t>(signal.sample_rate_hz);
  const std::span<const float> start(signal.samples.data(), std::min(signal.samples.size(), second));
  tone::find_pitch(start, signal.sample_rate_hz);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = fuzz::fresh_folder(fuzz::scratch_folder() / "wav");
  const std::filesystem::path file = folder / "mic.wav";
  fuzz::write_file(file, {reinterpret_cast<const char*>(data), size});
  microphone(file);
  tone_key(file);
  return 0;
}
