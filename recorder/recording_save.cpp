/*
 * Runs the save dialogue as a loop in which each pass creates a temporary file, writes the
 * recording into it and moves it over the named target. A ConsoleError from these steps becomes a
 * message and a new question. The dialogue ends after a successful save or an answer other than Y.
 */
#include "recorder/recording_save.h"

#include "console/console_error.h"
#include "console/prompt.h"
#include "morse/recording.h"
#include "recorder/temporary_file.h"

namespace recorder {
namespace {

std::string failureReason(int errorNumber) {
  switch (errorNumber) {
    case console::error::bad_file_name:
      return "BAD FILE NAME";
    case console::error::path_not_found:
      return "PATH NOT FOUND";
    case console::error::disk_full:
      return "DISK FULL";
    case console::error::path_file_access:
      return "FILE ACCESS ERROR";
    // The TemporaryFile constructor passes this error on once its names are all taken, so it need
    // not concern the file the user named.
    case console::error::file_exists:
      return "FILE ALREADY EXISTS";
    default:
      return "ERROR " + std::to_string(errorNumber);
  }
}

}  // namespace

void offerSave(console::Console& console, morse::CodeForm form, float characterSpeed, float wordSpeed,
               std::span<const std::int16_t> values) {
  const morse::CodeFormNames& names = morse::namesOf(form);
  std::string answer = "Y";
  console.print_text("SAVE FILE OF MORSE CODE (Y/N)");
  console::prompt_text(console, answer);
  std::string fileName(names.recorderDefaultName);
  while (console::is_answer(answer, 'Y')) {
    console.print_text("ENTER FILE NAME (" + std::string(names.promptPattern) + ")");
    console::prompt_text(console, fileName);
    console.print_text("*** SAVING FILE ***");
    console.new_line();
    try {
      // Scoped to the try block, so when writing or moving throws, the destructor discards the
      // file before the handler reports the failure.
      TemporaryFile temporary(console, fileName);
      morse::writeRecording(console, characterSpeed, wordSpeed, values);
      temporary.moveOver(fileName);
      console.tell_user("saved " + console.host_path(fileName));
      return;
    } catch (const console::ConsoleError& error) {
      console.print_text("*** " + fileName + " NOT SAVED: " + failureReason(error.number()) + " ***");
      console.new_line();
    }
    answer = "N";
    console.print_text("SAVE FILE OF MORSE CODE (Y/N)");
    console::prompt_text(console, answer);
  }
}

}  // namespace recorder
