/*
 * Builds each name around a single character, the last of the value's text form, so 7 gives
 * numb7.but, numb7r.but and ball7.but; DigitCharacter needs that text to be non-empty.
 */
#include "state/digit_pictures.h"

#include "platform/money.h"

namespace state {

char DigitCharacter(float digit) {
  return platform::NumberText(digit).back();
}

std::string CardDigitPictureName(float digit) {
  return std::string("numb") + DigitCharacter(digit) + ".but";
}

std::string MatchedDigitPictureName(float digit) {
  return std::string("numb") + DigitCharacter(digit) + "r.but";
}

std::string BallPictureName(float digit) {
  return std::string("ball") + DigitCharacter(digit) + ".but";
}

std::string DigitWords(float digit) {
  return std::string(1, DigitCharacter(digit));
}

}  // namespace state
