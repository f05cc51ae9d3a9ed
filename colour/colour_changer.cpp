// ColourChanger: the colour changer's screen, its loop, and what each button, swatch and slider
// does.
#include "colour/colour_changer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colour/colour_mixing.h"
#include "graphics/pfnts.h"
#include "graphics/pictures.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/input.h"
#include "platform/program.h"
#include "state/record_failures.h"
#include "state/stored_palette.h"

namespace hvnclr13 {

namespace {

using platform::Dollars;

// The pointer as read at the start of a pass: x in half pixels, y in screen lines.
struct PassPointer {
  int16_t x = 0, y = 0;
  int16_t leftPresses = 0;
};
PassPointer pointer;

struct Box {
  int x1, y1, x2, y2;
};
struct Text {
  int x, y, font, colour;
  std::string_view text;
};
using Region = platform::PointerRegion;

bool PointerIn(const Region& r) {
  return r.Contains(pointer.x, pointer.y);
}

void Fill(const Box& b, int attribute) {
  platform::DrawLine(b.x1, b.y1, b.x2, b.y2, attribute, platform::LineKind::FilledBox);
}
void Show(const Text& t) {
  graphics::PFNTS(t.x, t.y, t.font, t.colour, t.text);
}

// Every button of the screen has the same colours.
constexpr int kOutline = 255, kShadow = 8, kHighlight = 15, kFace = 7;
constexpr int kRaised = 0, kPressed = -1;
void Button(int state, const Box& b) {
  graphics::BUPDN13(state, b.x1, b.y1, b.x2, b.y2, kOutline, kShadow, kHighlight, kFace);
}

constexpr int kBackgroundColour = 1;
constexpr Box kBackground{1, 1, 300, 200};
constexpr Box kMessageStrip{1, 150, 300, 200};

constexpr Box kHelpButton{5, 4, 49, 25};
constexpr Text kHelpLabel{11, 23, 2, 4, "HELP"};
constexpr Region kHelpRegion{18, 92, 8, 22};
constexpr Box kExitButton{252, 4, 297, 25};
constexpr Text kExitLabel{259, 23, 2, 4, "EXIT"};
constexpr Region kExitRegion{512, 588, 8, 22};
constexpr Text kTitle{57, 23, 3, 15, "Halvorn Color Change"};

constexpr Box kSwatchPanel{4, 29, 297, 71};
constexpr Text kCaptionLine{13, 57, 7, 255, "___________"};
constexpr Text kCaption{13, 57, 7, 255, "Select Color"};

// The swatch bars: five columns of eight, each bar a pixel shorter at both ends than the one
// above it. Rows 2, 3 and 4 also take clicks on the line below the bar.
constexpr int kBarColumns = 5, kBarRows = 8;
constexpr std::array<int, kBarRows> kBarRegionTop = {36, 40, 44, 48, 52, 56, 60, 64};
constexpr std::array<int, kBarRows> kBarRegionBottom = {38, 42, 47, 51, 55, 58, 62, 66};
constexpr int BarAttribute(int c, int r) {
  return 21 + 10 * c + r;
}
constexpr Box BarBox(int c, int r) {
  return Box{70 + 30 * c + r, 36 + 4 * r, 98 + 30 * c - r, 38 + 4 * r};
}
constexpr Region BarRegion(int c, int r) {
  return Region{140 + 60 * c + 2 * r, 194 + 60 * c - 2 * r, kBarRegionTop[r], kBarRegionBottom[r]};
}

struct LargeSwatch {
  int attribute;
  Box box;
  Region region;
};
constexpr std::array<LargeSwatch, 3> kLargeSwatches = {{
    {0, {220, 37, 242, 64}, {440, 482, 37, 64}},
    {4, {244, 37, 267, 64}, {488, 534, 37, 64}},
    {71, {269, 37, 292, 64}, {538, 584, 37, 64}},
}};

// The red, green and blue rows: minus button, slider, plus button.
struct ComponentRow {
  Text nameLabel;
  Box minusButton;
  Text minusLabel;
  Box track;
  Box plusButton;
  Text plusLabel;
  int regionTop, regionBottom;  // the minus, plus and slider regions share their lines
  Money MixingState::*component;
};
constexpr std::array<ComponentRow, 3> kRows = {{
    {{10, 93, 1, 15, "RED"},
     {45, 75, 65, 95},
     {53, 86, 1, 255, "_"},
     {70, 75, 173, 95},
     {178, 75, 198, 95},
     {185, 92, 1, 255, "+"},
     79,
     92,
     &MixingState::MixRed},
    {{3, 118, 1, 15, "GREEN"},
     {45, 100, 65, 120},
     {53, 111, 1, 255, "_"},
     {70, 100, 173, 120},
     {178, 100, 198, 120},
     {185, 117, 1, 255, "+"},
     104,
     117,
     &MixingState::MixGreen},
    {{8, 143, 1, 15, "BLUE"},
     {45, 125, 65, 145},
     {53, 136, 1, 255, "_"},
     {70, 125, 173, 145},
     {178, 125, 198, 145},
     {185, 142, 1, 255, "+"},
     129,
     142,
     &MixingState::MixBlue},
}};
constexpr Region MinusRegion(const ComponentRow& row) {
  return Region{98, 122, row.regionTop, row.regionBottom};
}
constexpr Region PlusRegion(const ComponentRow& row) {
  return Region{364, 388, row.regionTop, row.regionBottom};
}
constexpr Region SliderRegion(const ComponentRow& row) {
  return Region{160, 326, row.regionTop, row.regionBottom};
}
// The knob spans 21 columns; at value v it covers 70 + v to 90 + v.
constexpr int kKnobLeftAtZero = 70, kKnobHalfWidth = 10;
// A slider at PointerColumn gives PointerColumn − 79: its left end gives 1, not 0.
constexpr int kSliderValueOffset = 79;

constexpr Box kSaveButton{203, 113, 297, 145};
constexpr Text kSaveLabelLine{220, 136, 8, 4, "__________"};
constexpr Text kSaveLabel{220, 136, 8, 4, "Save Color"};
constexpr Region kSaveRegion{414, 588, 117, 142};
constexpr Box kPreviewBox{203, 75, 297, 107};
constexpr Box kPreviewInside{208, 80, 292, 102};

constexpr Text kSaveOrExit{14, 200, 6, 14, "Save Color or EXIT"};
constexpr Text kSelectFirst{14, 200, 6, 14, "Select Color First"};
constexpr Text kNothingChanged{4, 200, 6, 255, "Nothing Has Changed !"};
constexpr Text kSaving{4, 200, 6, 14, "Saving Color Changes"};
constexpr Text kChangeOrExit{4, 200, 6, 14, "Change Color or EXIT"};
constexpr Text kHelpLine1{4, 180, 1, 15,
                          "First select a color to change. Then select > color is reset to black."};
constexpr Text kHelpLine2{4, 200, 1, 15,
                          "Mix your colors to your taste. Then Save Color or EXIT without change."};

bool ColourIsSelected() {
  return mixing.ColourSelected != Dollars(0);
}

// The screen column under the pointer: x / 2 to the nearest, halves to even.
int PointerColumn() {
  return static_cast<int>(std::nearbyint(pointer.x / 2.0));
}

// Button coordinates are 16-bit: a component read from the file can put a knob far off the
// screen, but not past that.
int KnobCoordinate(Money m) {
  const int64_t whole = m.ToWhole();
  if (whole < std::numeric_limits<int16_t>::min() || whole > std::numeric_limits<int16_t>::max()) {
    platform::Fail(platform::kOverflow);
  }
  return static_cast<int>(whole);
}

void DrawSliderAt(const ComponentRow& row, Money value) {
  Button(kRaised, row.track);
  // Only a level loaded from the file, not yet clamped by a mix, can be that far out; the plus
  // and minus steps never meet one, since the selection that loads it draws its knob first.
  const Box knob = state::FromRecord(ComponentRecord(row.component), [&] {
    return Box{KnobCoordinate(Dollars(kKnobLeftAtZero) + value), row.track.y1,
               KnobCoordinate(Dollars(kKnobLeftAtZero + 2 * kKnobHalfWidth) + value), row.track.y2};
  });
  Button(kRaised, knob);
}

void DrawSliders() {
  for (const ComponentRow& row : kRows) DrawSliderAt(row, mixing.*row.component);
}

void ApplyMixAndRedrawSliders() {
  ApplyMix();
  DrawSliders();
}

void ClearMessageStrip() {
  Fill(kMessageStrip, kBackgroundColour);
}

void PressSaveButton(int state) {
  Button(state, kSaveButton);
  Show(kSaveLabelLine);
  Show(kSaveLabel);
}

void OpenScreen() {
  Fill(kBackground, kBackgroundColour);
  Button(kRaised, kHelpButton);
  Show(kHelpLabel);
  Button(kRaised, kExitButton);
  Show(kExitLabel);
  Show(kTitle);

  Button(kRaised, kSwatchPanel);
  Show(kCaptionLine);
  Show(kCaption);

  state::LoadPalette();

  for (int c = 0; c < kBarColumns; ++c) {
    for (int r = 0; r < kBarRows; ++r) Fill(BarBox(c, r), BarAttribute(c, r));
  }
  for (const LargeSwatch& s : kLargeSwatches) Fill(s.box, s.attribute);

  for (const ComponentRow& row : kRows) Show(row.nameLabel);
  for (const ComponentRow& row : kRows) {
    Button(kRaised, row.minusButton);
    Show(row.minusLabel);
  }
  for (const ComponentRow& row : kRows) Button(kRaised, row.track);
  for (const ComponentRow& row : kRows) {
    Button(kRaised,
           Box{kKnobLeftAtZero, row.track.y1, kKnobLeftAtZero + 2 * kKnobHalfWidth, row.track.y2});
  }
  for (const ComponentRow& row : kRows) Button(kRaised, row.plusButton);
  for (const ComponentRow& row : kRows) Show(row.plusLabel);

  PressSaveButton(kRaised);
  Button(kRaised, kPreviewBox);
}

// Actions. Each returns whether it ends the pass.

bool Help() {
  platform::PointerHide();
  Button(kPressed, kHelpButton);
  Show(kHelpLabel);
  Show(kHelpLine1);
  Show(kHelpLine2);
  Button(kRaised, kHelpButton);
  Show(kHelpLabel);
  platform::PointerShow();
  return true;
}

[[noreturn]] void Exit() {
  platform::PointerHide();
  platform::RunProgram("korvell.exe");
}

// While a colour is being mixed no other can be selected: the player saves or leaves first.
bool SelectSwatch(int attribute) {
  platform::PointerHide();
  if (ColourIsSelected()) {
    Show(kSaveOrExit);
    platform::PointerShow();
    return false;
  }
  mixing.SelectedAttribute = Money::FromWhole(attribute);
  mixing.ColourSelected = Dollars(-1);
  LoadColourEntry();
  DrawSliders();
  Fill(kPreviewInside, attribute);
  platform::PointerShow();
  return true;
}

bool Save() {
  platform::PointerHide();
  PressSaveButton(kPressed);
  if (!ColourIsSelected()) {
    Show(kNothingChanged);
    PressSaveButton(kRaised);
    platform::PointerShow();
    return false;
  }
  Show(kSaving);
  ClearMessageStrip();
  SaveColourEntry();
  Show(kChangeOrExit);
  mixing.ColourSelected = Dollars(0);
  Button(kRaised, kPreviewBox);  // its face covers the preview colour
  PressSaveButton(kRaised);
  platform::PointerShow();
  return true;
}

// A minus (step −1) or plus (step +1) button of a row.
bool Step(const ComponentRow& row, const Box& button, const Text& label, int step) {
  platform::PointerHide();
  Button(kPressed, button);
  Show(label);
  if (!ColourIsSelected()) {
    Show(kSaveOrExit);
    Button(kRaised, button);
    Show(label);
    platform::PointerShow();
    return false;
  }
  Money& component = mixing.*row.component;
  component += Dollars(step);
  Button(kRaised, button);
  Show(label);
  ApplyMixAndRedrawSliders();
  platform::PointerShow();
  return true;
}

bool Slide(const ComponentRow& row) {
  platform::PointerHide();
  Button(kRaised, row.track);
  if (!ColourIsSelected()) {
    const Box leftEnd{kKnobLeftAtZero, row.track.y1, kKnobLeftAtZero + 2 * kKnobHalfWidth,
                      row.track.y2};
    Button(kPressed, leftEnd);
    Show(kSelectFirst);
    Button(kRaised, leftEnd);
    platform::PointerShow();
    return false;
  }
  const int column = PointerColumn();
  Button(kRaised,
         Box{column - kKnobHalfWidth, row.track.y1, column + kKnobHalfWidth, row.track.y2});
  mixing.*row.component = Money::FromWhole(column - kSliderValueOffset);
  ApplyMixAndRedrawSliders();
  platform::PointerShow();
  return true;
}

// Where the keys put the pointer on a slider: on its knob, so that holding the button there keeps
// the value (the slider's left end gives 1, as for the mouse).
int KnobPointerX(Money value) {
  const int64_t v = std::clamp<int64_t>(value.ToWhole(), -1000, 1000);
  return static_cast<int>(2 * (kSliderValueOffset + v));
}

// The components the controls' knobs were handed over at.
std::array<Money, 3> handedKnobs{};

// The screen's controls for the keys, in reading order, EXIT last.
void HandOverControls() {
  std::vector<platform::Control> controls;
  controls.push_back({"HELP", kHelpRegion});
  for (int c = 0; c < kBarColumns; ++c) {
    for (int r = 0; r < kBarRows; ++r) {
      controls.push_back(
          {"Colour bar, column " + std::to_string(c + 1) + ", row " + std::to_string(r + 1),
           BarRegion(c, r)});
    }
  }
  static constexpr std::array<std::string_view, 3> kSwatchNames = {
      "Background colour swatch", "Win texts colour swatch", "Messages colour swatch"};
  for (std::size_t i = 0; i < kLargeSwatches.size(); ++i) {
    controls.push_back({std::string(kSwatchNames[i]), kLargeSwatches[i].region});
  }
  static constexpr std::array<std::string_view, 3> kRowNames = {"Red", "Green", "Blue"};
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const ComponentRow& row = kRows[i];
    const std::string name(kRowNames[i]);
    handedKnobs[i] = mixing.*row.component;
    const Region slider = SliderRegion(row);
    controls.push_back({name + " minus", MinusRegion(row)});
    controls.push_back({name + " slider", slider, true, KnobPointerX(handedKnobs[i]),
                        (slider.ymin + slider.ymax) / 2});
    controls.push_back({name + " plus", PlusRegion(row)});
  }
  controls.push_back({"Save Color", kSaveRegion});
  controls.push_back({"EXIT", kExitRegion});
  platform::SetControls(std::move(controls));
}

// A knob has moved: the keys find it where it is now.
void HandOverMovedKnobs() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (!(mixing.*kRows[i].component == handedKnobs[i])) return HandOverControls();
  }
}

// A click: the message strip is cleared, then the region under the pointer acts.
bool Click() {
  platform::PointerHide();
  ClearMessageStrip();
  platform::PointerShow();

  if (PointerIn(kHelpRegion)) return Help();
  if (PointerIn(kExitRegion)) Exit();
  for (int c = 0; c < kBarColumns; ++c) {
    for (int r = 0; r < kBarRows; ++r) {
      if (PointerIn(BarRegion(c, r))) return SelectSwatch(BarAttribute(c, r));
    }
  }
  for (const LargeSwatch& s : kLargeSwatches) {
    if (PointerIn(s.region)) return SelectSwatch(s.attribute);
  }
  if (PointerIn(kSaveRegion)) return Save();
  for (const ComponentRow& row : kRows) {
    if (PointerIn(MinusRegion(row))) return Step(row, row.minusButton, row.minusLabel, -1);
    if (PointerIn(PlusRegion(row))) return Step(row, row.plusButton, row.plusLabel, +1);
  }
  return false;
}

// The left button is held: the slider under the pointer acts.
void Drag() {
  for (const ComponentRow& row : kRows) {
    if (PointerIn(SliderRegion(row)) && Slide(row)) return;
  }
}

}  // namespace

void ResetColourChangerState() {
  mixing = MixingState{};
  pointer = PassPointer{};
}

void ColourChanger() {
  OpenScreen();
  platform::PointerShow();
  mixing.ColourSelected = Dollars(0);
  HandOverControls();
  for (;;) {
    HandOverMovedKnobs();
    const platform::PointerPoint at = platform::PointerPosition();
    pointer.x = at.x;
    pointer.y = at.y;
    pointer.leftPresses = platform::PointerPresses().left;  // right-button presses do nothing here
    if (pointer.leftPresses != 0 && Click()) continue;
    if (platform::PointerButtons().left != 0) Drag();
  }
}

}  // namespace hvnclr13
