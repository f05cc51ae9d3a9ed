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
  // Each picture is drawn only when it is wanted: GameFolderFiles asks for the names alone.
  const auto write = [&](const std::string& name, const auto& draw) {
    if (!wanted || wanted(name)) WritePictureFile(dir, name, draw());
  };
  write("plcard1.scr", CardBackground);
  write("stoplite.scr", Stoplight);
  write("upup.but", [] { return ArrowButton(true, false); });
  write("updown.but", [] { return ArrowButton(true, true); });
  write("downup.but", [] { return ArrowButton(false, false); });
  write("downdown.but", [] { return ArrowButton(false, true); });
  write("cardon.but", [] { return OnOffButton(true); });
  write("cardoff.but", [] { return OnOffButton(false); });
  write("qpon.but", [] { return QuickPickButton(false); });
  write("qpoff.but", [] { return QuickPickButton(true); });
  for (int d = 0; d <= 9; ++d) {
    const auto digit = static_cast<float>(d);
    write(state::CardDigitPictureName(digit), [d] { return CardDigitPicture(d, false); });
    write(state::MatchedDigitPictureName(digit), [d] { return CardDigitPicture(d, true); });
    write(state::BallPictureName(digit), [d] { return BallPicture(d); });
  }
}

}  // namespace asset_makers
