// A recording that is being captured or is captured but not yet saved is not lost when
// the program ends before it is saved (a break, the window closed, a signal, the
// runner's limits, an error): from the first key closure on it is closed as Esc would
// close it and written to AM-RECOV.DAT or IM-RECOV.DAT in the program's folder, never
// over an existing file (the next free of AM-RECOV1.DAT, AM-RECOV2.DAT, ...), and the
// user is told where it went.
#pragma once

#include <string>

#include "console/console.h"
#include "morse/code_form.h"
#include "recorder/key_capture.h"
#include "recorder/live_statistics.h"

namespace recorder {

class UnsavedRecording {
 public:
  // Watches the capture and the statistics that closing and saving it would use.
  UnsavedRecording(console::Console& console, morse::CodeForm form, CaptureState& capture,
                   const LiveStatistics& statistics);
  // Keeps the recording when the program is unwinding, something was keyed and it
  // was never settled.
  ~UnsavedRecording();
  UnsavedRecording(const UnsavedRecording&) = delete;
  UnsavedRecording& operator=(const UnsavedRecording&) = delete;

  // Saved, or given up knowingly: nothing to keep any more.
  void settle() { settled_ = true; }

 private:
  void keep();

  console::Console& console_;
  morse::CodeForm form_;
  CaptureState& capture_;
  const LiveStatistics& statistics_;
  int unwindingAtStart_;
  bool settled_ = false;
};

// The first of AM-RECOV.DAT, AM-RECOV1.DAT, ... that does not exist yet.
std::string freeRecoveryName(console::Console& console, morse::CodeForm form);

}  // namespace recorder
