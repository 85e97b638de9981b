// A recording that is captured but not yet saved is not lost when the program ends
// before it is (a break, the window closed, an error): it is written to AM-RECOV.DAT
// or IM-RECOV.DAT in the program's folder, never over an existing file (the next free
// of AM-RECOV1.DAT, AM-RECOV2.DAT, ...), and the user is told where it went.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/console.h"
#include "morse/code_form.h"

namespace recorder {

class UnsavedRecording {
 public:
  UnsavedRecording(console::Console& console, morse::CodeForm form, float characterSpeed, float wordSpeed,
                   std::span<const std::int16_t> values);
  // Keeps the recording when the program is unwinding and it was never settled.
  ~UnsavedRecording();
  UnsavedRecording(const UnsavedRecording&) = delete;
  UnsavedRecording& operator=(const UnsavedRecording&) = delete;

  // Saved, or given up knowingly: nothing to keep any more.
  void settle() { settled_ = true; }

 private:
  void keep();

  console::Console& console_;
  morse::CodeForm form_;
  float characterSpeed_;
  float wordSpeed_;
  std::span<const std::int16_t> values_;
  int unwindingAtStart_;
  bool settled_ = false;
};

// The first of AM-RECOV.DAT, AM-RECOV1.DAT, ... that does not exist yet.
std::string freeRecoveryName(console::Console& console, morse::CodeForm form);

}  // namespace recorder
