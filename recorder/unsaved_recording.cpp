#include "recorder/unsaved_recording.h"

#include <exception>

#include "console/console_error.h"
#include "morse/recording.h"
#include "recorder/temporary_file.h"

namespace recorder {
namespace {

bool exists(console::Console& console, const std::string& name) {
  try {
    console.open_input(name);
  } catch (const console::ConsoleError& error) {
    return error.number() != console::error::file_not_found;
  }
  console.close_file();
  return true;
}

}  // namespace

std::string freeRecoveryName(console::Console& console, morse::CodeForm form) {
  const std::string stem = std::string(morse::namesOf(form).filePrefix) + "RECOV";
  std::string name = stem + ".DAT";
  for (int n = 1; exists(console, name); ++n) name = stem + std::to_string(n) + ".DAT";
  return name;
}

UnsavedRecording::UnsavedRecording(console::Console& console, morse::CodeForm form, CaptureState& capture,
                                   const LiveStatistics& statistics)
    : console_(console),
      form_(form),
      capture_(capture),
      statistics_(statistics),
      unwindingAtStart_(std::uncaught_exceptions()) {}

UnsavedRecording::~UnsavedRecording() {
  if (settled_ || capture_.waitingForFirstMark || std::uncaught_exceptions() <= unwindingAtStart_) return;
  try {
    console_.despite_break([this] { keep(); });
  } catch (...) {
    // Nothing more can be done on the way out; the user is told below.
    console_.tell_user("the recording was not saved and could not be kept either");
  }
}

void UnsavedRecording::keep() {
  // Closing twice gives the same recording: ended while keying, it is closed here
  // as Esc closes it (a mark still held is not stored).
  closeRecording(capture_, statistics_.avgLetterSpaceMs);
  const std::string name = freeRecoveryName(console_, form_);
  TemporaryFile temporary(console_, name);
  morse::writeRecording(console_, statistics_.characterSpeed, statistics_.wordSpeed, recordedValues(capture_));
  temporary.moveOver(name);
  console_.tell_user("the recording was not saved: it is kept in " + console_.host_path(name));
}

}  // namespace recorder
