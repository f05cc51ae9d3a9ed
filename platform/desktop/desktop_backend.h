// The desktop backend: the game in a window, with the mouse, the keyboard, sound and the clock of
// the machine, at a human pace.
//
// Drawing shows at the next refresh of the display. A ball step and a win frame each keep the
// screen for a set time; a screen where nothing moves sleeps on input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/replay/script.h"
#include "platform/view_transform.h"

namespace platform::desktop {

// Starts the window and the sound, and takes over interrupt and terminate signals. False, with
// the reason, when there is no display to open a window on.
bool StartDesktop(PixelShape shape, std::string& why);
void StopDesktop();

class DesktopBackend final : public Backend {
 public:
  // The game played with the mouse, the keys and the machine's clock.
  DesktopBackend();
  // A replay of a recording: its input and clock at the pace it was played, the pointer drawn
  // where it was. Esc or closing the window ends it.
  // The recording has been checked (CheckScript).
  explicit DesktopBackend(std::string recording);

  // Keeps the digest of the screen the window shows at every poll (ScreenDigest), to compare a
  // run in the window with a headless one.
  void KeepScreenDigests(bool keep);
  const std::vector<uint32_t>& ScreenDigests() const;

  void Poll() override;
  void Frame(AnimationStep step) override;
  void MusicStarted(std::string_view) override {}
  void Tone(double frequency, double seconds) override;
  double SecondsSinceMidnight() override;
  void ProgramStarting() override;
};

}  // namespace platform::desktop
