// The deterministic host: virtual time that moves only by the fixed cost of each
// machine operation, scripted replies and timed events, a scripted microphone, and
// everything the program showed kept for inspection (transcript, screen captures,
// speaker changes).
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/audio_hand_key.h"
#include "hosts/headless/live_key.h"
#include "hosts/headless/microphone_reader.h"
#include "hosts/headless/microphone_source.h"
#include "hosts/headless/script_event.h"
#include "pc/host.h"
#include "pc/operation_costs.h"

namespace pc {

struct HeadlessScript {
  std::vector<std::string> replies{};  // one per reply entry, typed without its Enter
  std::vector<ScriptEvent> events{};   // taken in time order, those of one time as given
  MicrophoneSource microphone{};
  // The hand key heard through the microphone instead of taken from the key events
  // (which still key the microphone's tone).
  std::optional<AudioKeyChoice> audio_key{};
  // A hand key of the real world in place of the key events (which still key the
  // microphone's tone), beside the audio key when both are given; made with the host's
  // costs once the host is ready, as the machine's time starts then. With one, the
  // machine keeps to the host's clock (see LiveKey): the time limit and the events'
  // times are then the host's seconds.
  std::function<std::unique_ptr<LiveKey>(const OperationCosts& costs)> live_key{};
  // Virtual seconds after which the run ends as a Ctrl-Break would end it.
  double max_seconds = 600;
  bool capture_screens = false;
  // A signal number that a handler sets (SIGTERM and the like): the run ends as a
  // Ctrl-Break would once it is not 0. None: no signal is looked at.
  const volatile std::sig_atomic_t* stop_signal = nullptr;
};

// A screen as the user saw it: the picture as PNG and the text grid.
struct ScreenCapture {
  std::vector<std::uint8_t> png;
  std::string text;
};

struct SpeakerChange {
  std::uint64_t at_ns = 0;
  SpeakerState state;
};

// Why a run was stopped from outside the program.
enum class StopCause { None, RepliesExhausted, TimeLimit, BreakEvent, Signal };

// Thrown once from charge() when a program keeps running long after it was asked to
// stop (it makes no console call that would notice the break); the run has failed.
struct HeadlessHalt {};

class HeadlessHost : public Host {
 public:
  // Throws what making the live key throws.
  explicit HeadlessHost(HeadlessScript script, OperationCosts costs = {});

  // The PC whose keyboard and break request the scripted events reach between the
  // program's own key polls.
  void attach(Pc& pc) { pc_ = &pc; }

  std::uint64_t now_ns() override { return now_ns_; }
  void charge(Operation operation, std::uint64_t count) override;
  void idle_until(std::uint64_t at_ns) override;
  void clock_unchanged_until(std::uint64_t at_ns) override;
  void poll_input(Pc& pc) override;
  bool hand_key_down(std::uint64_t at_ns) override;
  void speaker_changed(std::uint64_t at_ns, SpeakerState state) override;
  std::uint8_t microphone_sample(std::uint64_t at_ns) override;
  bool has_sound_card() const override;
  void reply_wanted(Pc& pc) override;
  void text_output(std::string_view text) override;
  void present(const Screen& screen) override;
  void tell_user(std::string_view line) override { told_user_.emplace_back(line); }

  void capture(const Screen& screen);

  const std::string& transcript() const { return transcript_; }
  const std::vector<ScreenCapture>& captures() const { return captures_; }
  const std::vector<SpeakerChange>& speaker_log() const { return speaker_log_; }
  StopCause stop_cause() const { return stop_cause_; }
  const std::vector<std::string>& told_user() const { return told_user_; }
  std::size_t replies_used() const { return next_reply_; }
  // What the audio key found (its pitch and delay); empty without one.
  const std::string& audio_key_report() const { return audio_key_report_; }
  // The run is over: the live key is closed, and what it said last is told.
  void close_live_key();

  // How long a program may run on after the runner asked it to stop.
  static constexpr std::uint64_t halt_grace_ns = 10'000'000'000;

 private:
  void stop(Pc& pc, StopCause cause);
  void update_next_due();
  void take_live_notices();

  HeadlessScript script_;
  OperationCosts costs_;
  MicrophoneReader microphone_;  // the script's microphone, moved here
  Pc* pc_ = nullptr;
  std::uint64_t now_ns_ = 0;
  std::uint64_t limit_ns_ = 0;
  std::uint64_t next_due_ns_ = 0;        // the next scripted event or the time limit
  std::size_t next_event_ = 0;           // first event not yet delivered
  HandKeyChanges scripted_key_changes_;  // key the microphone's tone
  HandKeyChanges hand_key_changes_;      // what the game port reads
  std::string audio_key_report_;
  std::size_t next_reply_ = 0;
  StopCause stop_cause_ = StopCause::None;
  std::uint64_t stopped_at_ns_ = 0;  // when stop_cause_ was set
  bool halted_ = false;
  std::string transcript_;
  std::vector<ScreenCapture> captures_;
  std::vector<SpeakerChange> speaker_log_;
  std::vector<std::string> told_user_;
  std::unique_ptr<LiveKey> live_key_;  // none: virtual time
};

}  // namespace pc
