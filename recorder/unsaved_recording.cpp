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

UnsavedRecording::UnsavedRecording(console::Console& console, morse::CodeForm form, float characterSpeed,
                                   float wordSpeed, std::span<const std::int16_t> values)
    : console_(console),
      form_(form),
      characterSpeed_(characterSpeed),
      wordSpeed_(wordSpeed),
      values_(values),
      unwindingAtStart_(std::uncaught_exceptions()) {}

UnsavedRecording::~UnsavedRecording() {
  if (settled_ || std::uncaught_exceptions() <= unwindingAtStart_) return;
  try {
    console_.despite_break([this] { keep(); });
  } catch (...) {
    // Nothing more can be done on the way out; the user is told below.
    console_.tell_user("the recording was not saved and could not be kept either");
  }
}

void UnsavedRecording::keep() {
  const std::string name = freeRecoveryName(console_, form_);
  TemporaryFile temporary(console_, name);
  morse::writeRecording(console_, characterSpeed_, wordSpeed_, values_);
  temporary.moveOver(name);
  console_.tell_user("the recording was not saved: it is kept in " + console_.host_path(name));
}

}  // namespace recorder
