// The sound libraries under SDL and RtMidi (ALSA, its plugins, JACK) write their
// complaints to the terminal themselves; a missing sound device then fills it with
// lines the user cannot act on. While this lives, whatever they write goes nowhere,
// and ALSA's own error logging stays off for good. The host says in one line of its
// own what is missing.
#pragma once

namespace pc {

class QuietAudioLibraries {
 public:
  QuietAudioLibraries();
  ~QuietAudioLibraries();
  QuietAudioLibraries(const QuietAudioLibraries&) = delete;
  QuietAudioLibraries& operator=(const QuietAudioLibraries&) = delete;

 private:
  int saved_stderr_ = -1;
};

}  // namespace pc
