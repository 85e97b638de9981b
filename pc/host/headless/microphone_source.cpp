/*
 * Turns a WAV file into 8-bit unsigned samples and tells what the microphone hears at a given
 * machine time. The loader takes the whole file into memory and walks its chunks until a format
 * has been followed by data, throwing if it finds no usable pair. Sampling depends on nothing but
 * its arguments, so moments can be asked for repeatedly or out of order.
 */
#include "pc/host/headless/microphone_source.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>

#include "pc/host/headless/input_error.h"

namespace pc {
namespace {

// Builds the value from the last byte down: 0x44 0xAC gives 0xAC44, 44100. The caller must ensure
// that count bytes exist from at on.
std::uint32_t little_endian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

constexpr std::uint16_t wav_format_pcm = 1;

}  // namespace

MicrophoneSource load_wav_microphone(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw HeadlessInputError(name + ": cannot open the WAV file");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto tag_at = [&](std::size_t at, std::string_view tag) {
    return at + 4 <= bytes.size() &&
           std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  };
  if (!tag_at(0, "RIFF") || !tag_at(8, "WAVE"))
    throw HeadlessInputError(name + ": not a WAV file (no RIFF/WAVE header)");

  std::uint32_t channels = 0;
  std::uint32_t bits = 0;
  std::uint32_t format = 0;
  MicrophoneSource source;
  source.kind = MicrophoneSource::Kind::Recording;
  bool have_format = false;
  bool have_data = false;
  // Chunks follow the 12-byte header: a tag, a 32-bit size, the body padded to even length.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = little_endian(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // The size is only the file's claim; cutting it to the bytes present lets a truncated
    // recording load as far as it goes.
    const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
    if (tag_at(at, "fmt ")) {
      // The fields read below reach up to byte 15 of the body.
      if (available < 16) throw HeadlessInputError(name + ": the format chunk is too short");
      format = little_endian(bytes, body, 2);
      channels = little_endian(bytes, body + 2, 2);
      source.sample_rate_hz = little_endian(bytes, body + 4, 4);
      bits = little_endian(bytes, body + 14, 2);
      have_format = true;
    } else if (tag_at(at, "data") && have_format) {
      // Checked here because the format is known by now: a data chunk ahead of the format chunk is
      // passed over like an unknown one.
      if (format != wav_format_pcm || channels != 1 || (bits != 8 && bits != 16) || source.sample_rate_hz == 0) {
        throw HeadlessInputError(
            name + ": only PCM mono WAV files of 8 or 16 bits are supported (this one has format " +
            std::to_string(format) + ", " + std::to_string(channels) + " channels, " + std::to_string(bits) + " bits)");
      }
      if (bits == 8) {
        source.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                              bytes.begin() + static_cast<std::ptrdiff_t>(body + available));
      } else {
        // A last odd byte is half a sample and is dropped.
        for (std::size_t i = 0; i + 1 < available; i += 2) {
          const auto sample = static_cast<std::int16_t>(little_endian(bytes, body + i, 2));
          // Keeps the high byte and moves it to unsigned: -32768 gives 0, 0 gives 128, 32767 gives
          // 255.
          source.samples.push_back(static_cast<std::uint8_t>((sample >> 8) + 128));
        }
      }
      have_data = true;
      break;
    }
    at = body + size + (size & 1);
    // Only a wrapped sum can land before body; going on would walk backwards.
    if (at < body) break;
  }
  if (!have_format) throw HeadlessInputError(name + ": the WAV file has no format chunk");
  if (!have_data) throw HeadlessInputError(name + ": the WAV file has no data chunk");
  return source;
}

std::uint8_t microphone_sample_at(const MicrophoneSource& source, std::uint64_t at_ns, bool key_down) {
  switch (source.kind) {
    case MicrophoneSource::Kind::Recording: {
      // Going to microseconds first keeps the product small: 1 ms at 8000 Hz is 1000 * 8000 /
      // 1000000, sample 8.
      const std::uint64_t index = at_ns / 1000 * source.sample_rate_hz / 1'000'000;
      return index < source.samples.size() ? source.samples[index] : std::uint8_t{128};
    }
    case MicrophoneSource::Kind::KeyedTone: {
      if (!key_down) return 128;
      // The phase follows machine time, not the moment the key closed; fmod keeps the sine's
      // argument within one turn.
      const double phase = std::fmod(static_cast<double>(at_ns) * 1e-9 * source.tone_hz, 1.0);
      return static_cast<std::uint8_t>(128 +
                                       std::lround(keyed_tone_amplitude * std::sin(2 * std::numbers::pi * phase)));
    }
    case MicrophoneSource::Kind::NoCard:
    case MicrophoneSource::Kind::Silence:
      break;
  }
  return 128;
}

}  // namespace pc
