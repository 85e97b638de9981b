#include "hosts/keys/quiet_audio_libraries.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace pc {
namespace {

// ALSA reports through this even after the device is open (an underrun, a lost card).
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

QuietAudioLibraries::QuietAudioLibraries() {
  snd_lib_error_set_handler(&ignore_alsa_message);
  std::fflush(stderr);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;
  saved_stderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_stderr_ >= 0) dup2(nowhere, STDERR_FILENO);
  close(nowhere);
}

QuietAudioLibraries::~QuietAudioLibraries() {
  if (saved_stderr_ < 0) return;
  std::fflush(stderr);
  dup2(saved_stderr_, STDERR_FILENO);
  close(saved_stderr_);
}

}  // namespace pc
