/*
 * Plays the PC speaker's switching through an SDL audio device. The program's thread queues each
 * change with its times; the device's callback drains the queue, has the block clock place the
 * next block on machine time, and renders that block with the synth. The clock and the synth are
 * set up before the device starts and from then on are used by the callback, which publishes its
 * figures through atomics and its logs under a mutex. When the pacing is held to the program, the
 * callback also waits for the program to get past the block's end before it renders.
 */
#include "hosts/sdl/sdl_speaker_output.h"

#include <SDL2/SDL.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "hosts/sdl/audio_frames.h"
#include "hosts/sdl/real_time_priority.h"

namespace pc {
namespace {

constexpr std::size_t kept_blocks = 1'000'000;
// The lag is said once the device has run this long and the lag has settled.
constexpr std::uint64_t report_after_ns = 1'000'000'000;

// Sorted because the constructor's set_difference needs both lists in order. If the directory
// cannot be opened, the error code keeps it from throwing and the list is empty.
std::vector<pid_t> process_threads() {
  std::vector<pid_t> threads;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    threads.push_back(static_cast<pid_t>(std::atoi(entry.path().filename().c_str())));
  }
  std::sort(threads.begin(), threads.end());
  return threads;
}

}  // namespace

// The driver matters only for low latency. At 48000 Hz, 512 frames last about 10.7 ms, 128 about
// 2.7 ms and 64 about 1.3 ms.
int block_frames_for(AudioLatency latency, std::string_view driver) {
  if (latency == AudioLatency::Safe) return 512;
  // PipeWire runs its whole graph at the quantum asked for; elsewhere 128 frames, the
  // smallest block the benchmark could time on PulseAudio.
  return driver == "pipewire" ? 64 : 128;
}

// When the device cannot be opened, this returns early with error_ set and the device closed, and
// no callback ever runs. SDL opens a device paused, so everything up to the last line is set up
// without a callback beside it.
SdlSpeakerOutput::SdlSpeakerOutput(const MonotonicClock& clock, SpeakerOutputConfig config, AudioPacing pacing)
    : clock_(clock),
      config_(config),
      pacing_(pacing),
      switches_(config.switch_log, kept_sound_switches),
      blocks_(config.switch_log, kept_blocks) {
  SDL_AudioSpec wanted{};
  wanted.freq = config.sample_rate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  const char* driver = SDL_GetCurrentAudioDriver();
  // SDL gives null when no audio driver is running; the empty name then counts as a driver other
  // than PipeWire.
  wanted.samples = static_cast<Uint16>(block_frames_for(config.latency, driver != nullptr ? driver : ""));
  wanted.callback = &SdlSpeakerOutput::callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // Must be taken before the device is opened, or the library's new threads would be in both lists
  // and none would be found.
  const std::vector<pid_t> threads_before = process_threads();
  // Rate, channels and block size may come back changed, but not the sample format: SDL converts
  // if need be, so fill can write 16-bit samples whatever the hardware takes.
  device_ = SdlAudioDevice(SDL_OpenAudioDevice(
      nullptr, 0, &wanted, &obtained,
      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE));
  if (!device_.is_open()) {
    error_ = SDL_GetError();
    return;
  }
  // The threads the sound library started for this device (PipeWire's data loop wakes
  // the callback every quantum): held up by the machine's other work, they would let
  // the callback's priority go for nothing.
  const std::vector<pid_t> threads_after = process_threads();
  // Keeps the ids that are only in the second list: 100, 101 before and 100, 101, 105 after leave
  // 105.
  std::set_difference(threads_after.begin(), threads_after.end(), threads_before.begin(), threads_before.end(),
                      std::back_inserter(device_threads_));
  sample_rate_hz_ = obtained.freq;
  // At least 1, since fill divides by it.
  channels_ = std::max<int>(1, obtained.channels);
  block_frames_ = obtained.samples;
  block_clock_ = SoundBlockClock(sample_rate_hz_, obtained.samples, pacing_, config.latency);
  synth_ = SpeakerSynth(sample_rate_hz_);
  // A file-backed device runs at the program's pace: there is no latency to tell of.
  if (pacing_ == AudioPacing::HeldToProgram) reported_.store(true, std::memory_order_relaxed);
  // Comes last, because the callback may run at once and uses the clock, the synth and the thread
  // list set above.
  SDL_PauseAudioDevice(device_.id(), 0);
}

// Only queues the change, leaving the synth to the callback's thread. The host's time goes along
// so that take_changes can tell how late the report came.
void SdlSpeakerOutput::speaker_changed(std::uint64_t at_ns, SpeakerState state) {
  changes_.push({at_ns, state, clock_.now_ns()});
}

std::optional<std::string> SdlSpeakerOutput::take_report() {
  if (reported_.load(std::memory_order_relaxed)) return std::nullopt;
  // The acquire pairs with the release in fill: once a time other than 0 is seen, the priority_
  // text written before it can be read here too.
  const std::uint64_t first_ns = first_callback_ns_.load(std::memory_order_acquire);
  if (first_ns == 0 || clock_.now_ns() < first_ns + report_after_ns) return std::nullopt;
  // Set before the line is made, so later calls return nothing.
  reported_.store(true, std::memory_order_relaxed);
  char line[200];
  std::snprintf(line, sizeof line, "sound: %s latency, %d-frame blocks at %d Hz, %.1f ms behind the machine, %s",
                config_.latency == AudioLatency::Low ? "low" : "safe", block_frames_, sample_rate_hz_,
                static_cast<double>(latency_ns()) / 1e6, priority_.c_str());
  return std::string(line);
}

// Called from the first callback, so that it acts on the thread that fills the blocks. With no
// real-time priority to share, the device's other threads are left as they are.
void SdlSpeakerOutput::take_priority() {
  priority_ = take_real_time_priority();
  const int priority = real_time_priority();
  if (priority == 0) return;
  const auto self = static_cast<pid_t>(syscall(SYS_gettid));
  for (const pid_t thread : device_threads_) {
    // Threads that already have a real-time policy keep it. For a thread that has ended, the query
    // gives -1 and it is skipped.
    if (thread != self && sched_getscheduler(thread) == SCHED_OTHER) make_real_time(thread, priority);
  }
}

std::uint64_t SdlSpeakerOutput::latency_ns() const { return latency_ns_.load(std::memory_order_relaxed); }

int SdlSpeakerOutput::resyncs() const { return moves_.load(std::memory_order_relaxed); }

std::vector<SoundSwitch> SdlSpeakerOutput::switches() const {
  // The result is copied while the lock is held, so the callback cannot add an entry halfway
  // through.
  std::lock_guard lock(log_mutex_);
  return switches_.entries();
}

std::vector<SoundBlockAsked> SdlSpeakerOutput::blocks() const {
  std::lock_guard lock(log_mutex_);
  return blocks_.entries();
}

void SdlSpeakerOutput::callback(void* self, Uint8* stream, int length) {
  static_cast<SdlSpeakerOutput*>(self)->fill(stream, length);
}

// A file-backed device is held until the program has reported every change of its
// block, however long the program's thread is held up, so that no change comes after
// its sound was written; only closing the device lets it go.
void SdlSpeakerOutput::wait_for_program(std::uint64_t block_end_ns) const {
  hold_callback([&] {
    return caught_up_ns_.load(std::memory_order_acquire) >= block_end_ns || closing_.load(std::memory_order_acquire);
  });
}

void SdlSpeakerOutput::take_changes() {
  changes_.take_all([this](const SpeakerChangeQueue::Entry& change) {
    synth_.add_change(change.at_ns, change.state);
    // The times are unsigned, so a report that is not later than its change counts as 0 instead of
    // wrapping. A change at 5,000,000 reported at 7,000,000 was 2,000,000 ns late.
    block_clock_.change_reported(change.reported_ns > change.at_ns ? change.reported_ns - change.at_ns : 0,
                                 change.reported_ns);
  });
}

void SdlSpeakerOutput::fill(Uint8* stream, int length) {
  // A frame has one 16-bit sample for each channel: 1024 bytes for two channels are 1024 / (2 * 2)
  // = 256 frames.
  const auto frames = static_cast<std::size_t>(length) / (sizeof(std::int16_t) * static_cast<std::size_t>(channels_));
  // Read before any other work, so that the time is when the device asked and not when the block
  // was ready.
  const std::uint64_t asked_ns = clock_.now_ns();
  if (first_callback_ns_.load(std::memory_order_relaxed) == 0) {
    if (pacing_ == AudioPacing::Device) take_priority();
    // Stored after take_priority, so that a reader who sees it also sees priority_. At least 1,
    // because 0 means that no callback has run.
    first_callback_ns_.store(std::max<std::uint64_t>(1, asked_ns), std::memory_order_release);
  }
  // Drained before the block is placed, since the block clock goes by the report delays and by how
  // long the synth stays quiet.
  take_changes();
  const SoundBlockClock::Block block = block_clock_.next(asked_ns, frames, synth_.quiet_until_ns());
  latency_ns_.store(block_clock_.latency_ns(), std::memory_order_relaxed);
  moves_.store(block_clock_.moves(), std::memory_order_relaxed);
  if (pacing_ == AudioPacing::HeldToProgram) {
    wait_for_program(block.start_ns + frames_ns(frames, sample_rate_hz_));
    // Drained again for the changes reported during the wait; without this they would be missing
    // from the block they belong to.
    take_changes();
  }

  mono_.resize(frames);
  synth_.render(mono_, block.start_ns, block.frame_ns);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  for (std::size_t i = 0; i < frames; ++i) {
    // The speaker is mono, so every channel gets the same sample.
    for (int c = 0; c < channels_; ++c) *out++ = mono_[i];
  }
  std::vector<std::uint64_t> switched = synth_.take_switches();
  // Both logs are built with the same switch, so this one test covers the switches below as well.
  if (!blocks_.on()) return;
  std::lock_guard lock(log_mutex_);
  blocks_.add({asked_ns, static_cast<std::uint32_t>(frames), block.start_ns, block_clock_.latency_ns(), block.moved,
               block_clock_.asked_ahead_ns(asked_ns), block_clock_.report_delay_ns(asked_ns)});
  // One time for the whole block: each switch in it is logged with the moment the finished block
  // goes back to SDL.
  const std::uint64_t handed_over_ns = clock_.now_ns();
  for (std::uint64_t at_ns : switched) switches_.add({at_ns, handed_over_ns});
}

}  // namespace pc
