#include "recorder/recorder_program.h"

#include <cmath>
#include <string>

#include "console/integer_math.h"
#include "console/number_format.h"
#include "console/prompt.h"
#include "morse/timing_model.h"
#include "morse/unit_widths.h"
#include "recorder/element_classes.h"
#include "recorder/fast_clock.h"
#include "recorder/key_capture.h"
#include "recorder/key_sampler.h"
#include "recorder/live_statistics.h"
#include "recorder/recording_save.h"
#include "recorder/sidetone.h"
#include "recorder/time_of_day.h"
#include "recorder/unsaved_recording.h"

namespace recorder {
namespace {

using console::Console;

constexpr std::string_view escKey = "\x1b";
constexpr float defaultCharacterWpm = 12;

void showBanner(Console& console, const RecorderForm& form) {
  console.clear_screen();
  for (const std::string_view line : morse::describe(form.codeForm).recorderBanner) console.print_line(line);
  console.print_line(" HAND KEY ON THE GAME PORT, SIDETONE ON THE PC SPEAKER");
  console.new_line();
  console.print_line("PRESS ESC TO END RECORDING");
  console.print_line("CHECK PC CLOCK TIME AFTER USING PROGRAM");
  console.new_line();
}

// The design divides by the speed; a speed of 0 or less (or one too large to be a
// number) is asked again.
float askCharacterSpeed(Console& console) {
  for (;;) {
    float characterWpm = defaultCharacterWpm;
    console.print_text("ENTER CHARACTER WPM +-50%");
    console::prompt_number(console, characterWpm);
    if (characterWpm > 0 && std::isfinite(characterWpm)) return characterWpm;
    console.print_line("*** THE SPEED MUST BE MORE THAN 0 ***");
  }
}

SidetoneMode askSidetoneMode(Console& console, const RecorderForm& form) {
  if (!form.asksSidetone) return SidetoneMode::Tone;
  console.new_line();
  std::string answer = "C";
  console.print_text("USE TONE OR CLICK (T/C)");
  console::prompt_text(console, answer);
  return console::is_answer(answer, 'T') ? SidetoneMode::Tone : SidetoneMode::Click;
}

void showSendText(Console& console, const RecorderForm& form, std::string_view fileName) {
  console.clear_screen();
  console.locate(form.sendTextRow, 1);
  console.open_input(fileName);
  console.print_line("SEND THE FOLLOWING TEXT:");
  while (!console.at_end()) console.print_line(console.read_line());
  console.close_file();
}

// Everything the recording loop works on.
struct RecordingSession {
  Console& console;
  const RecorderForm& form;
  FastClock& clock;
  Sidetone& sidetone;
  KeySampler& sampler;
  CaptureState& capture;
  const ClassLimits& limits;
  double msPerUnitAt1Wpm = 0;
  LiveStatistics& statistics;
  float elapsedMinutes = 0;
  float elapsedSeconds = 0;
  // What the live display shows now, so that it is redrawn only when that changes.
  std::string shownTime{};
  int shownIndex = -1;
};

void showSpaceLine(RecordingSession& s, SpaceLabel label) {
  const int row = s.console.cursor_row();
  const int column = s.console.cursor_column();
  s.console.locate(s.form.spaceLineRow, 1);
  s.console.print_text(spaceLineText(s.form.codeForm, label));
  s.console.locate(row, column);
}

// Handles the pending key-closed events, the ones posted meanwhile included.
void takeKeyEvents(RecordingSession& s) {
  while (s.sampler.takeKeyEvent()) {
    const KeyClosedOutcome outcome = onKeyClosed(s.capture, s.limits, s.clock.nowSeconds());
    if (outcome.markBegan) s.sidetone.closureSound();
    if (outcome.space) showSpaceLine(s, *outcome.space);
  }
}

void printDisplayLine(RecordingSession& s, std::string_view text) {
  s.console.print_line(text);
  takeKeyEvents(s);
}

// Rows 1 and 2 and the live statistics; true when the store is full. The rows are
// drawn only when their content would change, which keeps the loop quick while
// showing the same screen.
bool refreshDisplay(RecordingSession& s) {
  const std::string timeLine = "TIME ELAPSED:" + console::using_format(" ##:", s.elapsedMinutes) +
                               console::using_format("## MIN:SEC", s.elapsedSeconds);
  const bool full = s.capture.nextIndex >= storeCapacity;
  if (!full && timeLine == s.shownTime && s.capture.nextIndex == s.shownIndex) return false;
  s.shownTime = timeLine;
  s.shownIndex = s.capture.nextIndex;
  s.console.locate(1, 1);
  printDisplayLine(s, timeLine);
  const float percentFull = static_cast<float>(s.capture.nextIndex) / storeCapacity * 100;
  printDisplayLine(s, "FILE SIZE:" + console::using_format("###.# % FULL", percentFull));
  if (full) {
    s.console.beep();
    // The beep took timer channel 2 for its own pitch; playback keeps the sidetone's.
    s.sidetone.prepare();
    s.console.print_line("*** RECORDING FULL *** ");
    return true;
  }
  for (const std::string& line : refreshStatistics(s.form.codeForm, s.msPerUnitAt1Wpm, s.capture, s.statistics)) {
    printDisplayLine(s, line);
  }
  return false;
}

// Until Esc or a full store. Between two ticks nothing can change but the keyboard:
// no key event is posted and the clock stands still. So after each pass the loop
// rests until the next tick, which handles every event within its own tick and
// leaves the processor idle meanwhile.
void runRecordingLoop(RecordingSession& s) {
  for (;;) {
    takeKeyEvents(s);
    if (s.console.poll_key() == escKey) return;
    takeKeyEvents(s);
    const float nowSeconds = s.clock.nowSeconds();
    // The reading may have let ticks pass that found the key closed (the machine was
    // held up meanwhile): they come first, or a held key would read as released.
    takeKeyEvents(s);
    if (pollRelease(s.capture, s.limits, nowSeconds)) s.sidetone.releaseSound();
    takeKeyEvents(s);
    if (!s.capture.waitingForFirstMark && !s.capture.keyDown) {
      const float sinceStartSeconds = nowSeconds - s.capture.recordingStartSeconds;
      s.elapsedMinutes = static_cast<float>(console::floor_of(sinceStartSeconds / 60));
      s.elapsedSeconds = static_cast<float>(console::mod_of(sinceStartSeconds, 60));
      if (refreshDisplay(s)) return;
    }
    s.console.wait_for_tick();
  }
}

void offerPlayback(Console& console, FastClock& clock, Sidetone& sidetone, const RecorderForm& form,
                   const CaptureState& capture) {
  console.locate(23, 1);
  std::string answer = "N";
  console.print_text("PLAYBACK MORSE CODE (Y/N)");
  console::prompt_text(console, answer);
  while (console::is_answer(answer, 'Y')) {
    playback(console, clock, sidetone, form.codeForm, recordedValues(capture));
    answer = "N";
    console.print_text("PLAYBACK MORSE CODE AGAIN (Y/N)");
    console::prompt_text(console, answer);
  }
}

}  // namespace

void runRecorder(Console& console, const RecorderForm& form) {
  const morse::CodeFormNames& names = morse::namesOf(form.codeForm);
  const morse::UnitWidths widths = morse::readUnitWidths(console, form.codeForm, morse::SettingsPart::WithCorrection);
  const ClassLimits limits = classLimits(widths, form.codeForm);
  const double msPerUnitAt1Wpm = morse::standardWordUnits(widths, form.codeForm).msPerUnitAt1Wpm;
  CaptureState capture;
  capture.correctionMs = widths.correctionMs;

  TimeOfDayGuard timeOfDay(console);
  showBanner(console, form);
  capture.unitMs = static_cast<float>(msPerUnitAt1Wpm / askCharacterSpeed(console));
  const SidetoneMode mode = askSidetoneMode(console, form);
  showSendText(console, form, names.sendTextFile);

  // Destroyed in reverse order on any end: the hook comes off, the speaker falls
  // silent, the timer slows down, what was keyed is kept if it was not saved, then
  // the time of day is put back.
  LiveStatistics statistics;
  UnsavedRecording unsaved(console, form.codeForm, capture, statistics);
  FastClock clock(console);
  Sidetone sidetone(console, clock, mode);
  KeySampler sampler(console);
  clock.startTimeBase();
  sidetone.prepare();
  sampler.armKeyEvents();

  RecordingSession session{.console = console,
                           .form = form,
                           .clock = clock,
                           .sidetone = sidetone,
                           .sampler = sampler,
                           .capture = capture,
                           .limits = limits,
                           .msPerUnitAt1Wpm = msPerUnitAt1Wpm,
                           .statistics = statistics};
  runRecordingLoop(session);

  sampler.disarmKeyEvents();
  sidetone.off();
  closeRecording(capture, statistics.avgLetterSpaceMs);
  offerPlayback(console, clock, sidetone, form, capture);
  clock.restoreTimeBase();
  sidetone.off();

  offerSave(console, form.codeForm, statistics.characterSpeed, statistics.wordSpeed, recordedValues(capture));
  unsaved.settle();
  timeOfDay.repair(session.elapsedMinutes, session.elapsedSeconds);
  console.end_program();
}

}  // namespace recorder
