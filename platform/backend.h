// The one seam between the platform services and the machine they run on.
//
// The services (display, pointer, keyboard, sound, clock) keep every rule in the core; a backend
// only does what differs between a desktop window and a scripted test run. One backend is picked
// when the program starts and stays for the whole run, restarts included.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The two animations of the game, which run at different paces.
enum class AnimationStep { BallStep, WinFrame };

class Backend {
 public:
  virtual ~Backend() = default;

  // The program polls for input (a read of the pointer position; on a screen that reads only the
  // keyboard, a key read). The backend takes in what has arrived and may wait here while nothing
  // moves; the input events it has posted (input_event.h) reach the program when it returns.
  virtual void Poll() = 0;

  // The program finished one step of an animation (a ball step, a win frame): show it and keep
  // the pace of the animation.
  virtual void Frame(AnimationStep step) = 0;

  // A music string begins (the notes follow through Tone).
  virtual void MusicStarted(std::string_view text) = 0;
  // Sound a square-wave tone of the frequency for the seconds (frequency 0 is a rest); returns when
  // it has sounded. A desktop keeps its window alive meanwhile.
  virtual void Tone(double frequency, double seconds) = 0;

  // Seconds since midnight.
  virtual double SecondsSinceMidnight() = 0;

  // The game is (re)starting: a fresh start in the same process, in the same window.
  virtual void ProgramStarting() {}

  // A save has landed in the game folder: the named files hold their new content. A backend that
  // keeps the folder elsewhere too (the browser's storage) stores them there before it returns.
  virtual void SaveLanded(const std::vector<std::string>& /*names*/) {}
};

// The program finished one step of an animation; the backend shows it at its pace.
void AnimationFrame(AnimationStep step);

// Picks the backend for the run; the core keeps a reference, so it must outlive the run.
void UseBackend(Backend& backend);
Backend& CurrentBackend();

// Tells the backend, if one is in use, that a save landed (see Backend::SaveLanded).
void SaveLanded(const std::vector<std::string>& names);

}  // namespace platform
