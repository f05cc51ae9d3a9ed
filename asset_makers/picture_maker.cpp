// Writes every picture file of the game. The game spells some names in more than one way
// ("DOWNup.but", "DOWNUP.but") and finds files without regard to case, so each file is written
// once, in lower case.
#include <functional>
#include <string>

#include "asset_makers/asset_makers.h"
#include "asset_makers/picture_parts.h"
#include "state/digit_pictures.h"

namespace asset_makers {

void WritePictures(const std::string& dir, const std::function<bool(const std::string&)>& wanted) {
  const auto write = [&](const std::string& name, const Canvas& canvas) {
    if (!wanted || wanted(name)) WritePictureFile(dir, name, canvas);
  };
  write("plcard1.scr", CardBackground());
  write("stoplite.scr", Stoplight());
  write("upup.but", ArrowButton(true, false));
  write("updown.but", ArrowButton(true, true));
  write("downup.but", ArrowButton(false, false));
  write("downdown.but", ArrowButton(false, true));
  write("cardon.but", OnOffButton(true));
  write("cardoff.but", OnOffButton(false));
  write("qpon.but", QuickPickButton(false));
  write("qpoff.but", QuickPickButton(true));
  for (int d = 0; d <= 9; ++d) {
    const auto digit = static_cast<float>(d);
    write(state::CardDigitPictureName(digit), CardDigitPicture(d, false));
    write(state::MatchedDigitPictureName(digit), CardDigitPicture(d, true));
    write(state::BallPictureName(digit), BallPicture(d));
  }
}

}  // namespace asset_makers
