// Music strings and the square-wave tones they sound as.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace platform {

// Plays a music string and returns when its notes have sounded. Only "O" n (octave 0–6), the
// letters A–G in either case and spaces are allowed; anything else is "Illegal function call" and
// nothing is played. The octave holds across calls. Each note sounds 7/8 of 0.5 s, then rests 1/8.
void PlayMusic(std::string_view text);

constexpr double kNoteSeconds = 0.5;
constexpr double kToneSeconds = kNoteSeconds * 7 / 8;
constexpr double kRestSeconds = kNoteSeconds / 8;

// Equal temperament, octave 3 beginning at middle C (261.63 Hz): octave 0-6, note 'A'-'G', as
// ParseMusic gives them.
double NoteFrequency(int octave, char note);

struct ParsedNote {
  int octave;
  char note;  // upper case
};
// The notes of a music string, starting from the octave given; the octave after the string is
// left in octave. Throws "Illegal function call" for a character outside the language.
std::vector<ParsedNote> ParseMusic(std::string_view text, int& octave);

// Square-wave synthesis shared by every backend: 44.1 kHz, 16-bit mono.
constexpr int kSampleRate = 44100;
constexpr int16_t kToneAmplitude = 6000;
// Appends the samples of a tone (frequency 0 is silence) of the given seconds.
void SynthesizeTone(double frequency, double seconds, std::vector<int16_t>& out);
// Writes 16-bit mono samples as a WAV file to an open file; the caller checks its close.
void WriteWav(std::FILE* file, const std::vector<int16_t>& samples);

// Back to a fresh program's sound: octave 4.
void ResetSound();

namespace sound {
extern int octave;  // the octave of the next note until an "O" changes it
}  // namespace sound

}  // namespace platform
