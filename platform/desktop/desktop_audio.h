// The tones through the machine's audio device. Without a device the tones are silent; their
// timing is kept by the caller's clock either way.
#pragma once

namespace platform::desktop {

// Starts the audio service; without one the sound is silent.
void OpenAudio();
void CloseAudio();

// Queues the samples of a tone (frequency 0 is a rest) behind those still sounding, opening the
// default output device for 44.1 kHz, 16-bit mono if it is not open. When no device opens, says
// so once on standard error and plays silently from then on.
void QueueTone(double frequency, double seconds);

// Drops the tones queued and not yet sounded.
void SilenceTones();

// Closes the device once everything queued has sounded: an open device wakes the program at
// every buffer it plays, silence included.
void ReleaseAudioWhenSilent();

}  // namespace platform::desktop
