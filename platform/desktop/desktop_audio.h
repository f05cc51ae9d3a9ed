// The tones through the machine's audio device. Without a device the tones are silent; their
// timing is kept by the caller's clock either way.
//
// The audio service and its device are open only while there is sound: an open device wakes the
// program at every buffer it plays, silence included, and the service may watch for devices
// coming and going (SDL's ALSA driver looks ten times a second).
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <vector>

namespace platform::desktop {

// The sound of a run: nothing is open until the first tone; what is open closes when the object
// goes.
class DesktopAudio {
 public:
  DesktopAudio() = default;
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;
  ~DesktopAudio();

  // Queues the samples of a tone (frequency 0 is a rest) behind those still sounding, starting the
  // audio service and opening the default output device for 44.1 kHz, 16-bit mono if they are not
  // open. When no device opens, says so once on standard error and plays silently from then on.
  void QueueTone(double frequency, double seconds);

  // Drops the tones queued and not yet sounded.
  void SilenceTones();

  // The device is open.
  bool DeviceOpen() const;
  // Closes the device and stops the audio service once everything queued has sounded.
  void ReleaseWhenSilent();

 private:
  void OpenDevice();

  bool service_ = false;          // the audio service started
  SDL_AudioDeviceID device_ = 0;  // 0: none open
  bool noDevice_ = false;         // the one try to open a device failed: silent from then on
  std::vector<int16_t> samples_;  // reused for each tone
};

}  // namespace platform::desktop
