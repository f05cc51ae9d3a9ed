// The words the screen shows, said as they change: for a screen reader, a terminal and the tests.
//
// Whatever puts words on the screen (a text, a picture that reads as a digit) tells where they
// lie; whatever covers a place takes its words away. The words are said once they have settled on
// the screen: at a poll or a tune everything drawn, at an animation step what outlasted a whole
// step (a rolling ball is said where it comes to rest, not at every step of the way). A place
// whose words are as they were when last said is quiet; a row of touching places with new words
// is said as one line. The module knows the screen's geometry and nothing of what is drawn.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A place on the screen, corners included, in screen pixels.
struct ScreenBox {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

// Hears each line of words as it is said.
class WordsListener {
 public:
  virtual ~WordsListener() = default;
  virtual void Said(std::string_view line) = 0;
};

// A listener hears from now on, until StopListeningToWords. It must outlive its listening.
void ListenToWords(WordsListener* listener);
void StopListeningToWords(WordsListener* listener);

// The words now shown at the box: they take the place of the words of the same band of lines
// that they overlap, and of those they cover wholly. Empty words only cover.
void WordsShown(ScreenBox box, std::string_view words);
// The box is painted over: its words, and those it covers wholly, are gone. A box painted over a
// part of a text leaves the text.
void WordsCovered(ScreenBox box);
// The screen is cleared: no words are left.
void AllWordsCovered();

// The program waits for the player, or a tune begins: every change so far is said, and then the
// control the keys are on (controls.h) when they have moved to another: its name and its words,
// those on it or the nearest above or below it ("Card 1, digit 3, up: 7").
void SayChangedWords();
// An animation step was shown: what was on the screen before the step before is said.
void WordsAnimationStep();

// Forgets every word and what was said, as at the start of a process.
void ResetScreenWords();

}  // namespace platform
