#include "colour/colour_mixing.h"

#include <algorithm>

#include "game/state_file.h"
#include "platform/display.h"
#include "platform/error.h"

namespace hvnclr13 {

MixingState mixing;

namespace {

// The first record of the selected attribute's group. An attribute outside the editable list has
// no records: writing some other group's would corrupt it.
int SelectedGroupRecord() {
  const auto& list = korvell::EditableAttributes;
  const auto at = std::find(list.begin(), list.end(), mixing.SelectedAttribute.ToWhole());
  if (at == list.end()) platform::Fail(platform::kIllegalFunctionCall);
  return korvell::PaletteRecord(static_cast<int>(at - list.begin()));
}

void Clamp(Money& component) {
  if (component <= platform::Dollars(0)) component = platform::Dollars(0);
  if (component >= platform::Dollars(63)) component = platform::Dollars(63);
}

}  // namespace

void LoadColourEntry() {
  const int first = SelectedGroupRecord();
  korvell::OpenStateForReading();
  mixing.MixColour = korvell::ReadMoneyRecord(first);
  mixing.MixRed = korvell::ReadMoneyRecord(first + 1);
  mixing.MixGreen = korvell::ReadMoneyRecord(first + 2);
  mixing.MixBlue = korvell::ReadMoneyRecord(first + 3);
  korvell::CloseState();
}

void ApplyMix() {
  Clamp(mixing.MixRed);
  Clamp(mixing.MixGreen);
  Clamp(mixing.MixBlue);
  mixing.MixColour = mixing.MixBlue * platform::Dollars(65536) +
                     mixing.MixGreen * platform::Dollars(256) + mixing.MixRed;
  platform::SetPaletteEntry(mixing.SelectedAttribute.ToLong(), mixing.MixColour.ToLong());
}

void SaveColourEntry() {
  const int first = SelectedGroupRecord();
  korvell::OpenStateForWriting();
  korvell::WriteMoneyRecord(first, mixing.MixColour);
  korvell::WriteMoneyRecord(first + 1, mixing.MixRed);
  korvell::WriteMoneyRecord(first + 2, mixing.MixGreen);
  korvell::WriteMoneyRecord(first + 3, mixing.MixBlue);
  korvell::CloseState();
}

}  // namespace hvnclr13
