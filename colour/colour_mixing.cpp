/*
 * Carries one palette colour from the state file through mixing and back, with the shared mixing
 * state linking the steps. SelectedAttribute must be set first: loading and saving turn it into a
 * record position, and ApplyMix uses it as the palette index. Loading replaces any unsaved mix.
 */
#include "colour/colour_mixing.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/error.h"
#include "state/state_file.h"

namespace hvnclr13 {

MixingState mixing;

namespace {

// The selected attribute's position in the state file's colour records. An attribute outside the
// editable list has no records: writing some other group's would corrupt it.
int SelectedPosition() {
  const auto& list = state::EditableAttributes;
  const auto at = std::find(list.begin(), list.end(), mixing.SelectedAttribute.ToWhole());
  if (at == list.end()) platform::Fail(platform::kIllegalFunctionCall);
  return static_cast<int>(at - list.begin());
}

void Clamp(Money& component) {
  if (component <= platform::Dollars(0)) component = platform::Dollars(0);
  if (component >= platform::Dollars(63)) component = platform::Dollars(63);
}

}  // namespace

void LoadColourEntry() {
  namespace record = state::record;
  const int at = SelectedPosition();
  state::OpenStateForReading();
  mixing.MixColour = state::ReadMoneyRecord(record::Colour(at));
  mixing.MixRed = state::ReadMoneyRecord(record::Red(at));
  mixing.MixGreen = state::ReadMoneyRecord(record::Green(at));
  mixing.MixBlue = state::ReadMoneyRecord(record::Blue(at));
  state::CloseState();
}

void ApplyMix() {
  Clamp(mixing.MixRed);
  Clamp(mixing.MixGreen);
  Clamp(mixing.MixBlue);
  // Clamping comes first so that each component stays within its own byte: red 63, green 0, blue 1
  // gives 65599, while a red of 256 would count as green 1.
  mixing.MixColour = mixing.MixBlue * platform::Dollars(65536) +
                     mixing.MixGreen * platform::Dollars(256) + mixing.MixRed;
  platform::SetPaletteEntry(mixing.SelectedAttribute.ToLong(), mixing.MixColour.ToLong());
}

int ComponentRecord(Money MixingState::*component) {
  namespace record = state::record;
  const int at = SelectedPosition();
  if (component == &MixingState::MixRed) return record::Red(at);
  if (component == &MixingState::MixGreen) return record::Green(at);
  // Any member other than MixRed and MixGreen is taken for blue.
  return record::Blue(at);
}

void SaveColourEntry() {
  namespace record = state::record;
  // Looked up before the file is opened, so an attribute outside the list is refused before any
  // write.
  const int at = SelectedPosition();
  state::OpenStateForWriting();
  // MixColour is written as it stands, so a component changed since the last ApplyMix would
  // disagree with it.
  state::WriteMoneyRecord(record::Colour(at), mixing.MixColour);
  state::WriteMoneyRecord(record::Red(at), mixing.MixRed);
  state::WriteMoneyRecord(record::Green(at), mixing.MixGreen);
  state::WriteMoneyRecord(record::Blue(at), mixing.MixBlue);
  state::CloseState();
}

}  // namespace hvnclr13
