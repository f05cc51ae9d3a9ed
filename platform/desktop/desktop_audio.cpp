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

struct AudioState {
  bool service = false;          // the audio service started
  SDL_AudioDeviceID device = 0;  // 0: none open
  bool noDevice = false;         // the one try to open a device failed: silent from then on
  std::vector<int16_t> samples;  // reused for each tone
};
AudioState state;

// A device that stopped taking samples must not make the queue grow for as long as the game
// plays: past this much waiting sound the old samples are dropped.
constexpr uint32_t kMostQueuedBytes = kSampleRate * sizeof(int16_t) * 2;
}  // namespace

void OpenAudio() {
  state = AudioState{};
}

void CloseAudio() {
  if (state.device != 0) SDL_CloseAudioDevice(state.device);
  if (state.service) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state = AudioState{};
}

namespace {
void OpenDevice() {
  // The sound libraries write lines of their own about a missing device at every try; one line
  // of ours says it.
  Quietly([] { state.service = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
  if (!state.service) return;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  // SDL converts to whatever the device takes.
  Quietly([&] { state.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0); });
  if (state.device != 0) SDL_PauseAudioDevice(state.device, 0);
}
}  // namespace

bool AudioDeviceOpen() {
  return state.device != 0;
}

void ReleaseAudioWhenSilent() {
  if (state.device != 0 && SDL_GetQueuedAudioSize(state.device) == 0) {
    SDL_CloseAudioDevice(state.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.device = 0;
    state.service = false;
  }
}

void SilenceTones() {
  if (state.device != 0) SDL_ClearQueuedAudio(state.device);
}

void QueueTone(double frequency, double seconds) {
  if (state.noDevice) return;
  if (state.device == 0) OpenDevice();
  if (state.device == 0) {
    // Tried once: from now on the tones are silent, their time still kept by the caller.
    if (state.service) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.service = false;
    state.noDevice = true;
    std::fprintf(stderr, "%s: no sound device; playing silently\n",
                 CurrentProgramIdentity().name.c_str());
    return;
  }
  state.samples.clear();
  SynthesizeTone(frequency, seconds, state.samples);
  if (SDL_GetQueuedAudioSize(state.device) > kMostQueuedBytes) {
    SDL_ClearQueuedAudio(state.device);
  }
  SDL_QueueAudio(state.device, state.samples.data(),
                 static_cast<uint32_t>(state.samples.size() * sizeof(int16_t)));
}

}  // namespace platform::desktop
