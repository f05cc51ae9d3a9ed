#include "platform/screen_words.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/controls.h"

namespace platform {

namespace {

struct Words {
  ScreenBox box;
  std::string text;
  uint64_t step = 0;  // the animation steps shown before it was drawn
};

struct Said {
  ScreenBox box;
  std::string text;
};

std::vector<WordsListener*> listeners;
std::vector<Words> shown;  // on the screen now, in the order they were drawn
std::vector<Said> said;    // as last said, place by place
std::string controlSaid;   // the control with the keys when last said, empty for none
uint64_t steps = 0;

// Words of a band of lines this close read as one line: a space of the screen's text font, or
// pictures that touch.
constexpr int kNearby = 9;

bool Overlap(const ScreenBox& a, const ScreenBox& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

bool Inside(const ScreenBox& inner, const ScreenBox& outer) {
  return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 &&
         inner.y2 <= outer.y2;
}

ScreenBox Ordered(ScreenBox b) {
  if (b.x1 > b.x2) std::swap(b.x1, b.x2);
  if (b.y1 > b.y2) std::swap(b.y1, b.y2);
  return b;
}

bool AlreadySaid(const Words& w) {
  return std::any_of(said.begin(), said.end(),
                     [&](const Said& s) { return s.box == w.box && s.text == w.text; });
}

void Tell(const std::string& line) {
  for (WordsListener* l : listeners) l->Said(line);
}

// Says the words drawn before the step given that are not as last said there, a row of touching
// places with new words as one line, the lines in the order their words were drawn.
void SaySettled(uint64_t before) {
  std::vector<const Words*> settled, fresh;
  for (const Words& w : shown) {
    if (w.step >= before) continue;
    settled.push_back(&w);
    if (!AlreadySaid(w)) fresh.push_back(&w);
  }
  // What was said is forgotten where the place is empty now or holds settled words; a place whose
  // words are still settling keeps it, to stay quiet if they come back the same.
  std::erase_if(said, [&](const Said& s) {
    bool held = false;
    for (const Words& w : shown) {
      if (!Overlap(w.box, s.box)) continue;
      if (w.step < before) return true;
      held = true;
    }
    return !held;
  });
  for (const Words* w : settled) said.push_back({w->box, w->text});

  std::vector<std::vector<const Words*>> rows;
  for (const Words* w : fresh) {
    auto row = std::find_if(rows.begin(), rows.end(), [&](const std::vector<const Words*>& r) {
      return std::any_of(r.begin(), r.end(), [&](const Words* o) {
        return o->box.y1 == w->box.y1 && o->box.y2 == w->box.y2 &&
               std::max(o->box.x1, w->box.x1) - std::min(o->box.x2, w->box.x2) <= kNearby;
      });
    });
    if (row == rows.end()) {
      rows.push_back({w});
    } else {
      row->push_back(w);
    }
  }
  for (auto& row : rows) {
    std::sort(row.begin(), row.end(),
              [](const Words* a, const Words* b) { return a->box.x1 < b->box.x1; });
    // Spaces that only set words apart on the screen say nothing: one between words is enough.
    std::string line;
    for (const Words* w : row) {
      for (char c : w->text) {
        if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
      }
      if (!line.empty() && line.back() != ' ') line += ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) Tell(line);
  }
}

// How far above or below a control its words may lie: a card digit just under its up arrow.
constexpr int kNextTo = 4;

// The words of a control: those on it, or else the nearest of its column just above or below it
// (a card digit between its arrows), as wide as it is or narrower (a pointer unit is half a
// pixel: a pixel's leeway).
std::string WordsOfControl(const Control& control) {
  const ScreenBox box{control.region.xmin / 2, control.region.ymin, control.region.xmax / 2,
                      control.region.ymax};
  std::string on, near;
  int nearest = kNextTo + 1;
  for (const Words& w : shown) {
    if (Overlap(w.box, box)) {
      on += (on.empty() ? "" : " ") + w.text;
      continue;
    }
    if (w.box.x1 < box.x1 - 1 || w.box.x2 > box.x2 + 1) continue;
    const int gap = w.box.y1 > box.y2 ? w.box.y1 - box.y2 : box.y1 - w.box.y2;
    if (gap < nearest) {
      nearest = gap;
      near = w.text;
    }
  }
  return on.empty() ? near : on;
}

// The control the keys are on, when they have moved to another: its name and its words.
void SayControlWithKeys() {
  const Control* control = ControlWithKeys();
  const std::string name = control != nullptr ? control->name : "";
  if (name == controlSaid) return;
  controlSaid = name;
  if (control == nullptr) return;
  std::string line = name;
  const std::string words = WordsOfControl(*control);
  const bool named = std::equal(
      words.begin(), words.end(), name.begin(), name.end(),
      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
  if (!words.empty() && !named) line += ": " + words;  // a button whose label is its name
  std::string spaced;  // one space between words, as every line is said
  for (char c : line) {
    if (c != ' ' || (!spaced.empty() && spaced.back() != ' ')) spaced += c;
  }
  Tell(spaced);
}

}  // namespace

void ListenToWords(WordsListener* listener) {
  listeners.push_back(listener);
}

void StopListeningToWords(WordsListener* listener) {
  std::erase(listeners, listener);
}

void WordsCovered(ScreenBox box) {
  box = Ordered(box);
  std::erase_if(shown, [&](const Words& w) { return Inside(w.box, box); });
}

void WordsShown(ScreenBox box, std::string_view words) {
  box = Ordered(box);
  std::erase_if(shown, [&](const Words& w) {
    return Inside(w.box, box) ||
           (Overlap(w.box, box) && ((w.box.y1 == box.y1 && w.box.y2 == box.y2) || w.text == words));
  });
  if (!words.empty()) shown.push_back({box, std::string(words), steps});
}

void AllWordsCovered() {
  shown.clear();
}

void SayChangedWords() {
  if (listeners.empty()) return;
  SaySettled(steps + 1);
  SayControlWithKeys();
}

void WordsAnimationStep() {
  ++steps;
  if (listeners.empty() || steps < 2) return;
  SaySettled(steps - 1);
}

void ResetScreenWords() {
  shown.clear();
  said.clear();
  controlSaid.clear();
  steps = 0;
}

}  // namespace platform
