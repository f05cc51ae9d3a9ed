// The tones through the machine's audio device. Without a device the tones are silent; their
// timing is kept by the caller's clock either way.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <vector>

namespace platform::desktop {

// Opens the default output device for 44.1 kHz, 16-bit mono; no device leaves the sound silent.
void OpenAudio();
void CloseAudio();

// Queues the samples of a tone (frequency 0 is a rest) behind those still sounding.
void QueueTone(double frequency, double seconds);

namespace audio {
struct AudioState {
  SDL_AudioDeviceID device = 0;  // 0: no device
  std::vector<int16_t> samples;  // reused for each tone
};
extern AudioState state;
}  // namespace audio

}  // namespace platform::desktop
