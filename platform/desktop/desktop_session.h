// The SDL session of a run: the window and the sound, started together and ended together, and
// the signals taken over for them.
#pragma once

#include <optional>
#include <string>

#include "platform/desktop/desktop_audio.h"
#include "platform/desktop/desktop_window.h"
#include "platform/view_transform.h"

namespace platform::desktop {

// The window and the sound of a run: started by Start, and stopped when the object goes, on
// every way out of the program. The window takes its icon and its first-frame report before
// Start; its failure dialog shows with or without a window open.
class DesktopSession {
 public:
  DesktopSession() = default;
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;
  ~DesktopSession();

  // Starts the window, its picture scaled as asked, and the sound, and takes over interrupt,
  // hang-up and terminate signals. False, with the reason, when there is no display to open a
  // window on.
  bool Start(PixelShape shape, Scaling scaling, std::string& why);

  DesktopWindow& Window() { return window_; }
  // The sound; only after Start has succeeded.
  DesktopAudio& Audio() { return *audio_; }

  // The connection to the display was lost (the X server ended, or the connection was killed):
  // the game left as closing its window does.
  static bool DisplayLost();

 private:
  bool started_ = false;
  DesktopWindow window_;
  std::optional<DesktopAudio> audio_;
};

}  // namespace platform::desktop
