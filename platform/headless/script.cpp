/*
 * Turns script text into ScriptCommand values, one line at a time. NextScriptCommand cuts out the
 * next line and hands it to ParseScriptLine, which splits it into words and fills in a command
 * according to the first. CheckScript and ParseScript both loop over NextScriptCommand until it
 * succeeds without a command, which marks the end of the text; a bad line stops them with its
 * number and reason in the error. The reading position lives in the caller's ScriptPlace, so
 * reading can pause after a command and resume later.
 */
#include "platform/headless/script.h"

#include <cctype>
#include <charconv>
#include <map>

namespace platform::headless {

namespace {

// The whole word must be a number that fits an int: "12x", "+5" and an empty word fail, while "-5"
// passes, so callers check the range themselves.
bool ParseInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end;
}

bool ParseButton(std::string_view word, Button& button) {
  if (word == "left")
    button = Button::Left;
  else if (word == "right")
    button = Button::Right;
  else
    return false;
  return true;
}

bool ParseKey(std::string_view word, std::string& key) {
  static const std::map<std::string_view, std::string> kNamed = {
      {"esc", "\x1b"},
      {"enter", "\r"},
      {"space", " "},
      {"tab", "\t"},
      {"backspace", "\b"},
      {"up", ExtendedKey(scan::kUp)},
      {"down", ExtendedKey(scan::kDown)},
      {"left", ExtendedKey(scan::kLeft)},
      {"right", ExtendedKey(scan::kRight)},
      {"home", ExtendedKey(scan::kHome)},
      {"end", ExtendedKey(scan::kEnd)},
      {"pgup", ExtendedKey(scan::kPageUp)},
      {"pgdn", ExtendedKey(scan::kPageDown)},
      {"ins", ExtendedKey(scan::kInsert)},
      {"del", ExtendedKey(scan::kDelete)},
  };
  // Tried before the names, so "f" alone is the letter and not a function key. isgraph leaves out
  // the space, which has to be written as "space".
  if (word.size() == 1 && std::isgraph(static_cast<unsigned char>(word[0]))) {
    key = std::string(word);
    return true;
  }
  if (auto it = kNamed.find(word); it != kNamed.end()) {
    key = it->second;
    return true;
  }
  int n = 0;
  // f1 to f10 map to consecutive scan codes from kF1: "f10" gives n = 10 and so kF1 + 9.
  if (word.size() >= 2 && word[0] == 'f' && ParseInt(word.substr(1), n) && n >= 1 && n <= 10) {
    key = ExtendedKey(static_cast<char>(scan::kF1 + n - 1));
    return true;
  }
  return false;
}

}  // namespace

bool ParseSeconds(std::string_view text, int64_t& centiseconds) {
  if (text.empty()) return false;
  int64_t whole = 0;
  std::size_t i = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    whole = whole * 10 + (text[i] - '0');
    // Checked after each digit, so a long run of digits stops here before whole can overflow, and
    // the later multiplication by 100 fits easily.
    if (whole > 1'000'000'000) return false;
  }
  int64_t fraction = 0;
  int places = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      if (++places > 2) return false;
      fraction = fraction * 10 + (text[i] - '0');
    }
    // Here i is 1 only if the text began with the point, so "." fails while "5." and ".5" are
    // accepted.
    if (places == 0 && i == 1) return false;  // "." alone
  }
  if (i != text.size()) return false;
  while (places++ < 2) fraction *= 10;
  // The fraction has been padded to two places by now: "12.5" has fraction 5 after one place,
  // padded to 50, giving 1200 + 50 = 1250.
  centiseconds = whole * 100 + fraction;
  return true;
}

namespace {

// The words of a line before its comment.
std::vector<std::string_view> Words(std::string_view line) {
  // A "#" starts the comment even in the middle of a word, so no argument can contain one. The
  // words are views into the line and last only as long as its text.
  if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

bool ParseScriptLine(std::string_view line, int lineNumber, std::optional<ScriptCommand>& command,
                     ScriptError& error) {
  command.reset();
  const std::vector<std::string_view> w = Words(line);
  if (w.empty()) return true;
  ScriptCommand c{};
  c.line = lineNumber;
  // Returns false so that a branch can set the error and leave in one statement; command stays
  // empty, as it was reset on entry.
  auto fail = [&](const std::string& why) {
    error = ScriptError{lineNumber, why};
    return false;
  };
  const std::string verb(w[0]);
  const std::size_t args = w.size() - 1;
  if (verb == "clock" || verb == "wait") {
    c.kind = verb == "clock" ? ScriptCommand::Kind::SetClock : ScriptCommand::Kind::Wait;
    if (args != 1 || !ParseSeconds(w[1], c.centiseconds)) {
      return fail(verb + " takes seconds, such as 12.5");
    }
  } else if (verb == "move") {
    c.kind = ScriptCommand::Kind::Move;
    c.hasPosition = true;
    if (args != 2 || !ParseInt(w[1], c.x) || !ParseInt(w[2], c.y)) {
      return fail("move takes X Y");
    }
  } else if (verb == "click" || verb == "down") {
    c.kind = verb == "click" ? ScriptCommand::Kind::Click : ScriptCommand::Kind::Down;
    // The count is tested first, so w[1] is read only when it exists. Two arguments are refused
    // because an X without a Y is no position.
    if ((args != 1 && args != 3) || !ParseButton(w[1], c.button)) {
      return fail(verb + " takes left or right, then X Y if wanted");
    }
    if (args == 3) {
      c.hasPosition = true;
      if (!ParseInt(w[2], c.x) || !ParseInt(w[3], c.y)) return fail(verb + ": bad X Y");
    }
  } else if (verb == "up") {
    c.kind = ScriptCommand::Kind::Up;
    if (args != 1 || !ParseButton(w[1], c.button)) return fail("up takes left or right");
  } else if (verb == "key") {
    c.kind = ScriptCommand::Kind::Key;
    if (args != 1 || !ParseKey(w[1], c.key)) return fail("key takes one character or a key name");
  } else if (verb == "pass") {
    c.kind = ScriptCommand::Kind::Pass;
    // Without a count, passes keeps its default of 1.
    if (args > 1 || (args == 1 && (!ParseInt(w[1], c.passes) || c.passes < 1))) {
      return fail("pass takes a count of 1 or more");
    }
  } else if (verb == "screenshot") {
    c.kind = ScriptCommand::Kind::Screenshot;
    if (args != 1) return fail("screenshot takes one file name");
    c.file = std::string(w[1]);
  } else {
    return fail("unknown command '" + verb + "'");
  }
  command = std::move(c);
  return true;
}

bool NextScriptCommand(std::string_view text, ScriptPlace& place,
                       std::optional<ScriptCommand>& command, ScriptError& error) {
  command.reset();
  while (place.offset < text.size()) {
    std::size_t end = text.find('\n', place.offset);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(place.offset, end - place.offset);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    place.offset = end + 1;
    ++place.line;
    if (!ParseScriptLine(line, place.line, command, error)) return false;
    if (command) return true;
  }
  // Success with command empty means the end of the text; blank and comment lines are skipped
  // above and do not come back to the caller.
  return true;
}

bool CheckScript(std::string_view text, ScriptError& error) {
  ScriptPlace place;
  std::optional<ScriptCommand> command;
  do {
    if (!NextScriptCommand(text, place, command, error)) return false;
  } while (command);
  return true;
}

// Commands are appended to what the vector already holds, and those read before a bad line stay in
// it.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, ScriptError& error) {
  ScriptPlace place;
  std::optional<ScriptCommand> command;
  for (;;) {
    if (!NextScriptCommand(text, place, command, error)) return false;
    if (!command) return true;
    commands.push_back(std::move(*command));
  }
}

}  // namespace platform::headless
