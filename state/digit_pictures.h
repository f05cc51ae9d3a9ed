// The picture files that a card digit names. A digit is kept as a single-precision number, in the
// game state and in the state file alike, and its pictures are named by its text form, so that a
// stored value that is no digit names a picture that no game folder holds.
#pragma once

#include <string>

namespace state {

// The digit character of a picture name: the last character of the value's text form.
char DigitCharacter(float digit);

// The picture files that show a digit: on a card ("numb7.but"), on a card and matched by the draw
// ("numb7r.but"), and the drawn ball ("ball7.but").
std::string CardDigitPictureName(float digit);
std::string MatchedDigitPictureName(float digit);
std::string BallPictureName(float digit);

// What each of those pictures reads as: the digit character they are named by.
std::string DigitWords(float digit);

}  // namespace state
