// The sound-file reader of a build without libsndfile (the page, which hears only the
// microphone): every file is refused with the reason, as a file that cannot be read is.
#include "tone/audio_file.h"

namespace tone {
namespace {

AudioFileError refused(const std::filesystem::path& file) {
  return AudioFileError(file.string() + ": cannot read the sound file (this build reads no sound files)");
}

}  // namespace

struct SoundFileReader::Handle {};

SoundFileReader::SoundFileReader(const std::filesystem::path& file)
    : file_(file), name_(file.string()), handle_(std::make_unique<Handle>()) {
  open();
}

SoundFileReader::~SoundFileReader() = default;

void SoundFileReader::open() { throw refused(file_); }

void SoundFileReader::rewind() { open(); }

std::span<const float> SoundFileReader::read(std::optional<int>) { return {}; }

AudioSignal read_audio_file(const std::filesystem::path& file, ChannelUse) { throw refused(file); }

void write_wav_file(const std::filesystem::path& file, const AudioSignal&) {
  throw AudioFileError(file.string() + ": cannot write the sound file (this build writes no sound files)");
}

}  // namespace tone
