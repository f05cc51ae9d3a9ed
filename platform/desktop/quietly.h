// Standard error muted around a call into the libraries under SDL, which write lines of their own
// there (a missing sound device, no Wayland display): the game says what matters in one line.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform::desktop {

template <class Action>
void Quietly(Action action) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && quiet >= 0) ::dup2(quiet, STDERR_FILENO);
  action();
  if (saved >= 0 && quiet >= 0) ::dup2(saved, STDERR_FILENO);
  if (quiet >= 0) ::close(quiet);
  if (saved >= 0) ::close(saved);
}

}  // namespace platform::desktop
