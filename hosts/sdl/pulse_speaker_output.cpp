#include "hosts/sdl/pulse_speaker_output.h"

#include <algorithm>
#include <cstdio>

#include "hosts/sdl/real_time_priority.h"

namespace pc {
namespace {

// What the server holds ahead of what is heard: a thread on either side held up for
// less than this, less what the server has mixed already, is heard as a late change,
// not as a gap.
constexpr std::uint64_t ahead_ns = 12'000'000;
// A change is placed at least this far ahead of the play position, beyond what the
// server has already mixed and would not take back (up to about half of what it holds
// ahead, on PulseAudio's null sink).
constexpr std::uint64_t margin_ns = 5'000'000;
// The server asks for more once this much has been heard.
constexpr std::uint32_t request_frames = 128;
// How late the program's changes came is remembered for half a second to a second: a
// change later than that is placed as soon as it can be, the tone it starts or ends
// that much shorter or longer.
constexpr std::uint64_t need_span_ns = 500'000'000;
// The line is said once the sound has run this long and the lag has settled.
constexpr std::uint64_t report_after_ns = 1'000'000'000;

std::int64_t frames_for(std::uint64_t ns) {
  return static_cast<std::int64_t>(ns * static_cast<std::uint64_t>(PulseSpeakerOutput::rate_hz) / 1'000'000'000ULL);
}

}  // namespace

PulseSpeakerOutput::PulseSpeakerOutput(const MonotonicClock& clock, SpeakerOutputConfig config)
    : clock_(clock),
      report_delay_ns_(need_span_ns),
      lag_ns_(margin_ns),
      switches_(config.switch_log, kept_sound_switches) {
  loop_ = pa_threaded_mainloop_new();
  if (loop_ == nullptr) {
    error_ = "cannot start PulseAudio's main loop";
    return;
  }
  pa_threaded_mainloop_lock(loop_);
  if (pa_threaded_mainloop_start(loop_) < 0) {
    error_ = "cannot start PulseAudio's main loop";
  } else if (!connect() && stream_ != nullptr) {
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  pa_threaded_mainloop_unlock(loop_);
  opened_ns_ = clock_.now_ns();
}

PulseSpeakerOutput::~PulseSpeakerOutput() {
  if (loop_ == nullptr) return;
  pa_threaded_mainloop_lock(loop_);
  if (stream_ != nullptr) {
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  if (context_ != nullptr) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  pa_threaded_mainloop_unlock(loop_);
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

void PulseSpeakerOutput::on_context(pa_context*, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseSpeakerOutput*>(self)->loop_, 0);
}

void PulseSpeakerOutput::on_stream(pa_stream*, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseSpeakerOutput*>(self)->loop_, 0);
}

// Called with the loop's lock held, as every callback of the loop is.
bool PulseSpeakerOutput::connect() {
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "fistlab");
  if (context_ == nullptr) {
    error_ = "cannot make a PulseAudio context";
    return false;
  }
  pa_context_set_state_callback(context_, &PulseSpeakerOutput::on_context, this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    error_ = pa_strerror(pa_context_errno(context_));
    return false;
  }
  const auto wait_for = [&](auto ready, auto failed) {
    while (!ready()) {
      if (failed()) return false;
      pa_threaded_mainloop_wait(loop_);
    }
    return true;
  };
  if (!wait_for([&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
                [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); })) {
    error_ = pa_strerror(pa_context_errno(context_));
    return false;
  }
  // PipeWire's face of PulseAudio is served better by SDL's own PipeWire driver.
  struct ServerName {
    pa_threaded_mainloop* loop;
    std::string name;
    bool answered = false;
  } server{loop_, {}, false};
  pa_operation* asking = pa_context_get_server_info(
      context_,
      [](pa_context*, const pa_server_info* info, void* data) {
        auto* asked = static_cast<ServerName*>(data);
        if (info != nullptr && info->server_name != nullptr) asked->name = info->server_name;
        asked->answered = true;
        pa_threaded_mainloop_signal(asked->loop, 0);
      },
      &server);
  if (asking != nullptr) {
    wait_for([&] { return server.answered; }, [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); });
    pa_operation_unref(asking);
  }
  if (server.name.find("PipeWire") != std::string::npos) {
    error_ = "the server is PipeWire's face of PulseAudio";
    return false;
  }

  const pa_sample_spec spec{PA_SAMPLE_S16NE, rate_hz, 1};
  stream_ = pa_stream_new(context_, "sidetone", &spec, nullptr);
  if (stream_ == nullptr) {
    error_ = pa_strerror(pa_context_errno(context_));
    return false;
  }
  pa_stream_set_state_callback(stream_, &PulseSpeakerOutput::on_stream, this);
  pa_stream_set_write_callback(stream_, &PulseSpeakerOutput::on_writable, this);
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = static_cast<std::uint32_t>(frames_for(ahead_ns) * 2);
  buffer.prebuf = 0;  // plays at once, and goes on after running dry
  buffer.minreq = request_frames * 2;
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
  if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0 ||
      !wait_for([&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
                [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); })) {
    error_ = pa_strerror(pa_context_errno(context_));
    return false;
  }
  return true;
}

void PulseSpeakerOutput::on_writable(pa_stream* stream, std::size_t bytes, void* data) {
  auto* self = static_cast<PulseSpeakerOutput*>(data);
  // The loop's thread keeps the stream fed: held up longer than the stream holds, the
  // tone would break.
  if (!self->prioritized_.load(std::memory_order_relaxed)) {
    self->priority_ = take_real_time_priority();
    self->prioritized_.store(true, std::memory_order_release);
  }
  const std::size_t frames = bytes / 2;
  self->samples_.resize(frames);
  self->track_.render(self->samples_, self->written_);
  pa_stream_write(stream, self->samples_.data(), frames * 2, nullptr, 0, PA_SEEK_RELATIVE);
  self->written_ += static_cast<std::int64_t>(frames);
  // What has been heard is not written again.
  std::int64_t heard = 0;
  if (self->play_index(heard)) self->track_.forget_before(heard);
}

bool PulseSpeakerOutput::play_index(std::int64_t& index) const {
  pa_usec_t played_us = 0;
  if (pa_stream_get_time(stream_, &played_us) < 0) return false;
  index = static_cast<std::int64_t>(played_us * rate_hz / 1'000'000);
  return true;
}

void PulseSpeakerOutput::write_again(std::int64_t first) {
  if (first >= written_) return;
  const auto frames = static_cast<std::size_t>(written_ - first);
  samples_.resize(frames);
  track_.render(samples_, first);
  // Written over what the server holds from `first` on; the write ends where it ended.
  pa_stream_write(stream_, samples_.data(), frames * 2, nullptr, (first - written_) * 2, PA_SEEK_RELATIVE);
}

void PulseSpeakerOutput::speaker_changed(std::uint64_t at_ns, SpeakerState state) {
  if (stream_ == nullptr) return;
  pa_threaded_mainloop_lock(loop_);
  const std::uint64_t now_ns = clock_.now_ns();
  report_delay_ns_.add(static_cast<double>(now_ns > at_ns ? now_ns - at_ns : 0), now_ns);
  // Behind the machine by as much as its changes came late lately, and the margin. The
  // lag comes down only as a tone starts, so that no tone's length changes with it.
  const auto wanted_ns = static_cast<std::uint64_t>(report_delay_ns_.peak(now_ns)) + margin_ns;
  std::uint64_t lag_ns = lag_ns_.load(std::memory_order_relaxed);
  if (wanted_ns > lag_ns || (state.sounding && !sounding_)) lag_ns = wanted_ns;
  lag_ns_.store(lag_ns, std::memory_order_relaxed);

  std::int64_t heard = 0;
  const bool timed = play_index(heard);
  // Heard at machine time plus the lag: that far ahead of what is heard now, and never
  // sooner than the server can still take it.
  const std::int64_t due =
      at_ns + lag_ns >= now_ns ? frames_for(at_ns + lag_ns - now_ns) : -frames_for(now_ns - at_ns - lag_ns);
  const std::int64_t soonest = frames_for(margin_ns) - 1;
  if (timed && due < soonest) late_.fetch_add(1, std::memory_order_relaxed);
  // Before the server has told its timing, after what it holds.
  track_.place(timed ? heard + std::max(due, soonest) : written_, state);
  write_again(track_.last_index());
  const bool switched = state.sounding != sounding_;
  sounding_ = state.sounding;
  pa_threaded_mainloop_unlock(loop_);

  if (!switched || !switches_.on()) return;
  std::lock_guard lock(log_mutex_);
  switches_.add({at_ns, clock_.now_ns()});
}

std::optional<std::string> PulseSpeakerOutput::take_report() {
  if (stream_ == nullptr || reported_.load(std::memory_order_relaxed) ||
      clock_.now_ns() < opened_ns_ + report_after_ns || !prioritized_.load(std::memory_order_acquire)) {
    return std::nullopt;
  }
  reported_.store(true, std::memory_order_relaxed);
  char line[200];
  std::snprintf(line, sizeof line,
                "sound: low latency, a PulseAudio stream %.0f ms ahead written again at each change at %d Hz, "
                "%.1f ms behind the machine, %s",
                static_cast<double>(ahead_ns) / 1e6, rate_hz, static_cast<double>(latency_ns()) / 1e6,
                priority_.c_str());
  return std::string(line);
}

std::vector<SoundSwitch> PulseSpeakerOutput::switches() const {
  std::lock_guard lock(log_mutex_);
  return switches_.entries();
}

}  // namespace pc
