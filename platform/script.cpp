/*
 * Turns script text into commands, and turns times and key bytes back into the words a script
 * uses. NextScriptCommand cuts the text into lines and gives each to ParseScriptLine, which splits
 * it into words and checks them by verb. CheckScript and ParseScript are both loops over
 * NextScriptCommand, so checking and running a script accept the same lines. The place passed in
 * by the caller is the only state kept between calls. File reading and the CRC-32 digest stand
 * apart from the parser.
 */
#include "platform/script.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace platform {

namespace {

// The whole word must be a number: from_chars stops at the first odd character, so "12x" fails on
// p == end, and a value too large for an int fails on ec. A minus sign is accepted, a plus sign is
// not.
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

// The named keys of the key command, with the bytes they put into the buffer.
const std::map<std::string_view, std::string>& NamedKeys() {
  // Built at the first call and kept for the run; the string_view keys point at literals, so they
  // stay valid.
  static const std::map<std::string_view, std::string> kNamed = {
      {"esc", "\x1b"},
      {"enter", "\r"},
      {"space", " "},
      {"hash", "#"},  // "#" itself starts a comment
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
  return kNamed;
}

bool ParseKey(std::string_view word, std::string& key) {
  // One visible character stands for itself, so "f" is the letter while "f1" to "f10" go on to the
  // function keys below. The cast is needed because isgraph is undefined for negative char values.
  if (word.size() == 1 && std::isgraph(static_cast<unsigned char>(word[0]))) {
    key = std::string(word);
    return true;
  }
  if (auto it = NamedKeys().find(word); it != NamedKeys().end()) {
    key = it->second;
    return true;
  }
  int n = 0;
  if (word.size() >= 2 && word[0] == 'f' && ParseInt(word.substr(1), n) && n >= 1 && n <= 10) {
    // The function keys have consecutive scan codes here: "f10" gives kF1 + 9.
    key = ExtendedKey(static_cast<char>(scan::kF1 + n - 1));
    return true;
  }
  return false;
}

bool ParseHex(std::string_view text, uint32_t& value) {
  // Eight hexadecimal digits are the most that fit in 32 bits. A "0x" prefix is refused, as
  // parsing stops at the "x".
  if (text.empty() || text.size() > 8) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value, 16);
  return ec == std::errc() && p == end;
}

bool ParseSize(std::string_view text, uint64_t& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && p == end;
}

}  // namespace

bool ParseSeconds(std::string_view text, int64_t& centiseconds) {
  if (text.empty()) return false;
  int64_t whole = 0;
  std::size_t i = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    whole = whole * 10 + (text[i] - '0');
    // Tested after each digit, so that neither this sum nor the multiplication by 100 below can
    // overflow, however long the text.
    if (whole > 1'000'000'000) return false;
  }
  int64_t fraction = 0;
  int places = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      // A third decimal place is refused rather than rounded. For "12.5" the loop ends with
      // fraction 5 and places 1; the padding below makes it 50, and the result is 12 × 100 + 50 =
      // 1250.
      if (++places > 2) return false;
      fraction = fraction * 10 + (text[i] - '0');
    }
    if (places == 0 && i == 1) return false;  // "." alone
  }
  if (i != text.size()) return false;
  while (places++ < 2) fraction *= 10;
  centiseconds = whole * 100 + fraction;
  return true;
}

namespace {

// The words of a line before its comment.
std::vector<std::string_view> Words(std::string_view line) {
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
  // Cleared first, so a true return with no command can only mean a blank or comment line.
  command.reset();
  const std::vector<std::string_view> w = Words(line);
  if (w.empty()) return true;
  ScriptCommand c{};
  c.line = lineNumber;
  auto fail = [&](const std::string& why) {
    error = ScriptError{lineNumber, why};
    return false;
  };
  const std::string verb(w[0]);
  const std::size_t args = w.size() - 1;
  if (verb == "clock" || verb == "wait") {
    c.kind = verb == "clock" ? ScriptCommand::Kind::SetClock : ScriptCommand::Kind::Wait;
    // In each branch the count is tested before the words are read, so a short line never indexes
    // past the end of w.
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
    // Without a count, c.passes keeps its default of 1.
    if (args > 1 || (args == 1 && (!ParseInt(w[1], c.passes) || c.passes < 1))) {
      return fail("pass takes a count of 1 or more");
    }
  } else if (verb == "screenshot") {
    c.kind = ScriptCommand::Kind::Screenshot;
    if (args != 1) return fail("screenshot takes one file name");
    c.file = std::string(w[1]);
  } else if (verb == "reads") {
    c.kind = ScriptCommand::Kind::ClockReads;
    if (args == 0) return fail("reads takes one or more clock values in seconds");
    for (std::size_t i = 1; i <= args; ++i) {
      int64_t value = 0;
      // The limit is a day in hundredths, 8,640,000, so the largest value taken is 86399.99,
      // stored as 8639999; it fits the 32-bit reads.
      if (!ParseSeconds(w[i], value) || value >= 86400 * 100) {
        return fail("reads takes seconds since midnight, such as 43200.05");
      }
      c.reads.push_back(value);
    }
  } else if (verb == "close") {
    c.kind = ScriptCommand::Kind::Close;
    if (args != 0) return fail("close takes nothing");
  } else if (verb == "digest") {
    c.kind = ScriptCommand::Kind::Digest;
    if (args != 3 || !ParseSize(w[2], c.size) || !ParseHex(w[3], c.crc)) {
      return fail("digest takes a file name, its size and its CRC-32 in hexadecimal");
    }
    c.file = std::string(w[1]);
  } else {
    return fail("unknown command '" + verb + "'");
  }
  // Set only after the whole line has passed, so a bad line leaves the command empty.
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
    // After a last line without a line end this is one past the size of the text, which ends the
    // loop at the next call.
    place.offset = end + 1;
    ++place.line;
    if (!ParseScriptLine(line, place.line, command, error)) return false;
    if (command) return true;
  }
  return true;
}

bool CheckScript(std::string_view text, ScriptError& error, bool wholeLines) {
  if (wholeLines && !text.empty() && text.back() != '\n') {
    // The number of line ends plus one is the number of the unfinished last line.
    error = ScriptError{static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1,
                        "the line is cut off (no line end)"};
    return false;
  }
  ScriptPlace place;
  std::optional<ScriptCommand> command;
  // An empty command after a true return means the end of the text, since NextScriptCommand passes
  // over blank lines itself. Each command replaces the one before, so memory use does not grow
  // with the script.
  do {
    if (!NextScriptCommand(text, place, command, error)) return false;
  } while (command);
  return true;
}

std::string SecondsText(int64_t centiseconds) {
  char text[32];
  const auto whole = static_cast<long long>(centiseconds / 100);
  const auto fraction = static_cast<long long>(centiseconds % 100);
  if (fraction == 0) {
    std::snprintf(text, sizeof text, "%lld", whole);
  } else if (fraction % 10 == 0) {
    std::snprintf(text, sizeof text, "%lld.%lld", whole, fraction / 10);
  } else {
    // The zero must be kept: 4320005 gives "43200.05", where a plain 5 would be read back by
    // ParseSeconds as half a second.
    std::snprintf(text, sizeof text, "%lld.%02lld", whole, fraction);
  }
  return text;
}

// The reverse of ParseKey. "#" is left out of the first test because it would start a comment in a
// script; the table gives "hash" for it, and "space" for a blank.
std::string KeyWord(std::string_view bytes) {
  if (bytes.size() == 1 && bytes[0] != '#' && std::isgraph(static_cast<unsigned char>(bytes[0]))) {
    return std::string(bytes);
  }
  for (const auto& [word, key] : NamedKeys()) {
    if (key == bytes) return std::string(word);
  }
  // A function key is two bytes, a zero and then its scan code; kF1 + 9 gives "f10".
  if (bytes.size() == 2 && bytes[0] == '\0' && bytes[1] >= scan::kF1 && bytes[1] < scan::kF1 + 10) {
    return "f" + std::to_string(bytes[1] - scan::kF1 + 1);
  }
  return {};
}

FileDigest DigestOf(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // crc32 takes at most a uInt of bytes at a time.
  for (std::size_t done = 0; done < bytes.size();) {
    // Each call carries on from the CRC so far, so the pieces give the same result as one pass
    // over all the bytes. Empty input makes no pass and gives size 0 and CRC 0.
    const auto part = static_cast<uInt>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), part);
    done += part;
  }
  return FileDigest{bytes.size(), static_cast<uint32_t>(crc)};
}

bool ReadFileContent(const std::filesystem::path& file, std::string& content) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  content.clear();
  std::error_code unknown;
  const auto size = std::filesystem::file_size(file, unknown);
  // The size only saves reallocations; the loop reads to the real end of the file, whatever size
  // was reported.
  if (!unknown) content.reserve(size);
  // The last read is usually short and fails, yet its bytes count: 70000 bytes come as 65536 and
  // then 4464, which gcount still reports.
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) content.append(chunk, in.gcount());
  // Reaching the end sets the eof and fail bits, so only the bad bit tells a real read error;
  // content may then hold part of the file.
  return !in.bad();
}

// Appends to commands without clearing it; after a bad line, the commands before that line stay in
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

}  // namespace platform
