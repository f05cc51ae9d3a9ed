// Writes every picture file of the game. The game spells some names in more than one way
// ("DOWNup.but", "DOWNUP.but") and finds files without regard to case, so each file is written
// once, in lower case.
#include <string>

#include "game/game_state.h"
#include "tools/asset_makers.h"
#include "tools/picture_parts.h"

namespace assets {

void WritePictures(const std::string& dir) {
  WritePictureFile(dir, "plcard1.scr", CardBackground());
  WritePictureFile(dir, "stoplite.scr", Stoplight());
  WritePictureFile(dir, "upup.but", ArrowButton(true, false));
  WritePictureFile(dir, "updown.but", ArrowButton(true, true));
  WritePictureFile(dir, "downup.but", ArrowButton(false, false));
  WritePictureFile(dir, "downdown.but", ArrowButton(false, true));
  WritePictureFile(dir, "cardon.but", OnOffButton(true));
  WritePictureFile(dir, "cardoff.but", OnOffButton(false));
  WritePictureFile(dir, "qpon.but", QuickPickButton(false));
  WritePictureFile(dir, "qpoff.but", QuickPickButton(true));
  for (int d = 0; d <= 9; ++d) {
    const auto digit = static_cast<float>(d);
    WritePictureFile(dir, korvell::CardDigitPictureName(digit), CardDigitPicture(d, false));
    WritePictureFile(dir, korvell::MatchedDigitPictureName(digit), CardDigitPicture(d, true));
    WritePictureFile(dir, korvell::BallPictureName(digit), BallPicture(d));
  }
}

}  // namespace assets
