#include "platform/desktop/desktop_audio.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/desktop/quietly.h"
#include "platform/program.h"
#include "platform/sound.h"

namespace platform::desktop {

namespace {
// A device that stopped taking samples must not make the queue grow for as long as the game
// plays: past this much waiting sound the old samples are dropped.
constexpr uint32_t kMostQueuedBytes = kSampleRate * sizeof(int16_t) * 2;
}  // namespace

DesktopAudio::~DesktopAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (service_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopAudio::OpenDevice() {
  // The sound libraries write lines of their own about a missing device at every try; one line
  // of ours says it.
  Quietly([&] { service_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
  if (!service_) return;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  // SDL converts to whatever the device takes.
  Quietly([&] { device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0); });
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

bool DesktopAudio::DeviceOpen() const {
  return device_ != 0;
}

void DesktopAudio::ReleaseWhenSilent() {
  if (device_ != 0 && SDL_GetQueuedAudioSize(device_) == 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    service_ = false;
  }
}

void DesktopAudio::SilenceTones() {
  if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

void DesktopAudio::QueueTone(double frequency, double seconds) {
  if (noDevice_) return;
  if (device_ == 0) OpenDevice();
  if (device_ == 0) {
    // Tried once: from now on the tones are silent, their time still kept by the caller.
    if (service_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    service_ = false;
    noDevice_ = true;
    std::fprintf(stderr, "%s: no sound device; playing silently\n",
                 CurrentProgramIdentity().name.c_str());
    return;
  }
  samples_.clear();
  SynthesizeTone(frequency, seconds, samples_);
  if (SDL_GetQueuedAudioSize(device_) > kMostQueuedBytes) SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, samples_.data(),
                 static_cast<uint32_t>(samples_.size() * sizeof(int16_t)));
}

}  // namespace platform::desktop
