/*
 * Turns the text of an input script into ScriptCommands and back, a line at a time.
 * ParseScriptLine does the reading: it drops the comment, splits off the words, looks up the verb
 * and checks the arguments by kind. NextScriptCommand cuts a text into lines for it, and
 * CheckScript and ParseScript loop over NextScriptCommand. FormatScriptLine goes the other way
 * with the same verb, button and key tables, so a change to a command's form has to be made on
 * both sides. Lines are judged alone: whether bytes lines follow a start line, or add up to its
 * size and CRC-32, is not checked here.
 */
#include "platform/replay/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>

#include "platform/control_keys.h"
#include "platform/files.h"
#include "platform/quoted_text.h"

namespace platform::replay {

namespace {

// The whole text must be the number: p == end refuses trailing characters ("5x"), and from_chars
// itself takes no leading space or plus sign. The value is left as it was when the text is no
// number or does not fit.
bool ParseInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end;
}

// A number's word that is written well but does not fit its field.
enum class Fit { Fits, Bad, TooLarge, TooSmall };

// from_chars runs over all the digits even when the number does not fit, so p == end is tested
// before the range: "99999999999x" is Bad, while "99999999999" for an int is TooLarge. The sign
// tells TooSmall from TooLarge; an unsigned Number takes no minus, so "-1" is Bad there. With base
// 16 a "0x" prefix is Bad too. The value changes only on Fits.
template <typename Number>
Fit ParseNumber(std::string_view text, Number& value, int base = 10) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || p != end) return Fit::Bad;
  if (ec == std::errc::result_out_of_range) return text[0] == '-' ? Fit::TooSmall : Fit::TooLarge;
  return ec == std::errc() ? Fit::Fits : Fit::Bad;
}

// "pass: 4000000000 is too large (at most 10000)".
std::string NotFitting(std::string_view verb, std::string_view word, Fit fit,
                       std::string_view limit = {}) {
  // Only for TooLarge and TooSmall: any fit other than TooSmall is worded as too large.
  std::string text = std::string(verb) + ": " + Quoted(word) +
                     (fit == Fit::TooSmall ? " is too small" : " is too large");
  if (!limit.empty()) text += " (" + std::string(limit) + ")";
  return text;
}

// The writer finds a kind's verb at the kind's place.
static_assert(
    [] {
      // VerbWord indexes the table by the kind's number, so a row out of place would write another
      // command's verb. The loop cannot notice rows left off the end; the check of the last row
      // does, as long as Bytes stays the enum's last kind.
      for (std::size_t i = 0; i < kScriptVerbs.size(); ++i) {
        if (kScriptVerbs[i].kind != static_cast<ScriptCommand::Kind>(i)) return false;
      }
      return kScriptVerbs.back().kind == ScriptCommand::Kind::Bytes;
    }(),
    "kScriptVerbs lists every kind once, in the order of the kinds");

std::string_view VerbWord(ScriptCommand::Kind kind) {
  return kScriptVerbs[static_cast<std::size_t>(kind)].word;
}

// The match is exact, so "Wait" is no verb. On false the kind keeps its old value.
bool ParseVerb(std::string_view word, ScriptCommand::Kind& kind) {
  for (const ScriptVerb& v : kScriptVerbs) {
    if (v.word == word) {
      kind = v.kind;
      return true;
    }
  }
  return false;
}

bool ParseButton(std::string_view word, Button& button) {
  for (const ScriptButton& b : kScriptButtons) {
    if (b.word == word) {
      button = b.button;
      return true;
    }
  }
  return false;
}

// A button outside the table gives an empty word.
std::string_view ButtonWord(Button button) {
  for (const ScriptButton& b : kScriptButtons) {
    if (b.button == button) return b.word;
  }
  return {};
}

// The named keys of the key command, with the bytes they put into the buffer.
const std::map<std::string_view, std::string>& NamedKeys() {
  // Built on the first call and shared by ParseKey and KeyWord. The map is ordered by word, so if
  // two words had the same bytes, KeyWord would write the alphabetically first.
  static const std::map<std::string_view, std::string> kNamed = {
      {"esc", "\x1b"},
      {"enter", "\r"},
      {"space", " "},
      {"hash", "#"},  // "#" itself starts a comment
      {"tab", "\t"},
      {"shift-tab", ShiftTabKey()},
      {"shift-f10", RightButtonKey()},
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

// Tries a single visible character, then a key's name, then f1 to f10. A one-character word stands
// for itself, so "f" is the letter. The key changes only on success.
bool ParseKey(std::string_view word, std::string& key) {
  // The cast matters: isgraph is undefined for a negative char, which a byte above 127 can be.
  if (word.size() == 1 && std::isgraph(static_cast<unsigned char>(word[0]))) {
    key = std::string(word);
    return true;
  }
  if (auto it = NamedKeys().find(word); it != NamedKeys().end()) {
    key = it->second;
    return true;
  }
  int n = 0;
  // "f5" gives n = 5 and the scan code kF1 + 4, which relies on the ten codes following one
  // another; "f0" and "f11" are refused. KeyWord does the reverse sum.
  if (word.size() >= 2 && word[0] == 'f' && ParseInt(word.substr(1), n) && n >= 1 && n <= 10) {
    key = ExtendedKey(static_cast<char>(scan::kF1 + n - 1));
    return true;
  }
  return false;
}

constexpr int64_t kMostSeconds = 1'000'000'000;
constexpr const char* kMostSecondsText = "at most 1000000000 seconds";
// 8640000, so a clock read below it fits the int32_t it is stored in.
constexpr int64_t kDayCentiseconds = 86400 * 100;

// Seconds with at most two places, as hundredths; TooLarge past kMostSeconds.
Fit ParseSecondsFit(std::string_view text, int64_t& centiseconds) {
  // "12.5" gives whole 12, fraction 5 and one place; the fraction is then filled up to 50 and the
  // result is 1250. "12." and ".5" are taken, as 1200 and 50. The output is written only on Fits.
  if (text.empty()) return Fit::Bad;
  int64_t whole = 0;
  bool tooLarge = false;
  std::size_t i = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Adding digits stops once the limit is passed, so whole cannot overflow however long the
    // number is. The loop still runs on over the digits, so that a malformed word such as
    // "99999999999x" is Bad and not TooLarge.
    if (!tooLarge) whole = whole * 10 + (text[i] - '0');
    tooLarge = tooLarge || whole > kMostSeconds;
  }
  int64_t fraction = 0;
  int places = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      // A third place is refused even when it is a zero, rather than rounded.
      if (++places > 2) return Fit::Bad;
      fraction = fraction * 10 + (text[i] - '0');
    }
    // With no digit before the point, i is 1 here and no place was read; "12." has i = 3 and
    // passes.
    if (places == 0 && i == 1) return Fit::Bad;  // "." alone
  }
  if (i != text.size()) return Fit::Bad;
  while (places++ < 2) fraction *= 10;
  // The limit itself fits, also as "1000000000.00", but not a hundredth more.
  if (tooLarge || (whole == kMostSeconds && fraction > 0)) return Fit::TooLarge;
  centiseconds = whole * 100 + fraction;
  return Fit::Fits;
}

// Takes the next word of the text (none when only spaces are left).
std::string_view NextWord(std::string_view& text) {
  // The word is a view into the caller's text, valid as long as that text is. The text is left
  // beginning at the space after the word. A word found has at least one character, so an empty
  // one means the end, and callers loop until then.
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const std::size_t start = i;
  while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const std::string_view word = text.substr(start, i - start);
  text.remove_prefix(i);
  return word;
}

// The words of a line before its comment: the first few, which are all any command but reads
// takes, and how many there are. Nothing is kept for each word, so that a long line takes no
// more memory than its values.
struct LineWords {
  std::array<std::string_view, 4> first{};  // the verb and up to three arguments
  std::size_t count = 0;
  std::string_view afterVerb;  // the arguments' text
};

LineWords SplitWords(std::string_view line) {
  // The comment starts at the first "#" anywhere, also in the middle of a word, which is why names
  // with "#" cannot be written in a script.
  if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  LineWords w;
  for (std::string_view word = NextWord(line); !word.empty(); word = NextWord(line)) {
    // Words past the fourth are only counted, so a command can still refuse too many arguments.
    // Places past the count stay empty views.
    if (w.count < w.first.size()) w.first[w.count] = word;
    // NextWord has just taken the verb off the line, so what is left at this moment is the text of
    // all the arguments, however many there are.
    if (++w.count == 1) w.afterVerb = line;
  }
  return w;
}

constexpr const char* kScreenshotRule =
    "; a screenshot is a picture named *.png below the folder the run started in, no part of its "
    "name beginning with a dot";

// Why a screenshot's name is not a picture below the folder the run started in, or nothing. Only
// what the name says: the folders on its way are looked at when the line runs. A name that is not
// a picture's, or a hidden one, would let a stranger's script replace a file of anyone's that the
// run can reach (a shell's start-up file, a key list).
const char* ScreenshotNameFault(std::string_view name) {
  // The name must not be empty; a word from SplitWords never is.
  if (name[0] == '/') return "is an absolute path";
  std::string_view part;
  // Walks the parts between slashes. For "a/b.png" the first part is "a" at 0 and the next starts
  // at 0 + 1 + 1 = 2. For "a/" the second start equals the size, where substr still gives an empty
  // part, and that is refused.
  for (std::size_t start = 0;; start += part.size() + 1) {
    part = name.substr(start, name.find('/', start) - start);
    if (part.empty()) return "has an empty part (two slashes, or one at the end)";
    if (part == "..") return "goes up a folder (..)";
    const bool last = start + part.size() == name.size();
    // A lone "." is let through as a folder, so "./a.png" is taken, but not as the last part,
    // which has to name the picture.
    if (part[0] == '.' && (last || part != ".")) return "has a part that begins with a dot";
    if (last) break;
  }
  constexpr std::string_view kPicture = ".png";
  // The part is now the last one. Its size is compared first because the subtraction would wrap
  // for a name shorter than ".png".
  if (part.size() <= kPicture.size() ||
      !EqualIgnoringCase(part.substr(part.size() - kPicture.size()), kPicture)) {
    return "does not end in .png";
  }
  return nullptr;
}

// A run of zeros this long or longer is written as "*N".
constexpr std::size_t kShortestRun = 8;

// How many zero bytes begin at the place.
std::size_t ZeroRun(std::span<const uint8_t> bytes, std::size_t at) {
  std::size_t end = at;
  while (end < bytes.size() && bytes[end] == 0) ++end;
  return end - at;
}

std::string CrcText(uint32_t crc) {
  char text[16];
  // Padded to eight digits, so the same checksum has one spelling; the reader also takes fewer
  // digits and capitals.
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(crc));
  return text;
}

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void AppendBase64(std::span<const uint8_t> bytes, std::string& out) {
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    // A last group of one or two bytes is filled with zero bits on the right, so that the shifts
    // below are the same for every group.
    for (std::size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0u);
    for (std::size_t k = 0; k < 4; ++k) {
      // n bytes fill n + 1 characters, and the rest are padding. The single byte 0xFF gives the
      // group 0xFF0000, the values 63 and 48, and so "/w==".
      out += k <= n ? kBase64[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
  }
}

// The bytes as words after "bytes": base64 stretches, runs of zeros as "*N".
void EncodeBytes(std::span<const uint8_t> bytes, std::string& line) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    line += ' ';
    // A long run is taken whole as one word, whatever its length: ten zeros are "*10".
    if (const std::size_t run = ZeroRun(bytes, at); run >= kShortestRun) {
      line += '*' + std::to_string(run);
      at += run;
      continue;
    }
    // The stretch ends where a run of kShortestRun or more begins; shorter runs stay inside the
    // base64. So 1, seven zeros, 2 is one word, while with eight zeros it becomes three. Each
    // stretch is padded by itself, which DecodeBytes relies on when it decodes word by word.
    std::size_t end = at;
    while (end < bytes.size() && ZeroRun(bytes, end) < kShortestRun) ++end;
    AppendBase64(bytes.subspan(at, end - at), line);
    at = end;
  }
}

// The words of a bytes line as bytes; false for a word that is neither base64 nor a run, or for
// more than a recording carries of one file.
bool DecodeBytes(std::string_view words, std::vector<uint8_t>& out) {
  // Appends to out as it goes, so on false out may hold the words decoded before the bad one.
  for (std::string_view word = NextWord(words); !word.empty(); word = NextWord(words)) {
    if (word[0] == '*') {
      uint64_t run = 0;
      if (ParseNumber(word.substr(1), run) != Fit::Fits || run == 0 ||
          run > kMostStartFileBytes - out.size()) {
        return false;
      }
      out.insert(out.end(), static_cast<std::size_t>(run), 0);
      continue;
    }
    if (word.size() % 4 != 0 || out.size() + word.size() / 4 * 3 > kMostStartFileBytes + 2) {
      return false;
    }
    for (std::size_t i = 0; i < word.size(); i += 4) {
      // Four characters carry 24 bits. A padding character adds six zero bits and takes one byte
      // off the output: "/w==" makes the group 0xFF0000 with padding 2, and only the byte 0xFF is
      // written.
      uint32_t group = 0;
      int padding = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        const char ch = word[i + k];
        const std::size_t value = kBase64.find(ch);
        // Padding only at the end of the word, and at most two.
        if (ch == '=' && i + 4 == word.size() && k >= 2 && (k == 3 || word[i + 3] == '=')) {
          ++padding;
        } else if (value == std::string_view::npos || padding > 0) {
          return false;
        }
        group = group << 6 | (value == std::string_view::npos ? 0u : static_cast<uint32_t>(value));
      }
      for (int k = 0; k < 3 - padding; ++k)
        out.push_back(static_cast<uint8_t>(group >> (16 - 8 * k)));
    }
  }
  return out.size() <= kMostStartFileBytes;
}

// A digest names a file of the game folder: a bare name, no folder.
bool GameFolderName(std::string_view name) {
  // Names that begin with a dot pass here; the start command refuses them in addition.
  return name.find('/') == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

bool ParseSeconds(std::string_view text, int64_t& centiseconds) {
  return ParseSecondsFit(text, centiseconds) == Fit::Fits;
}

std::string SecondsTooLarge(std::string_view verb, std::string_view text) {
  int64_t ignored = 0;
  // Parses the text again with the code behind ParseSeconds, so the two cannot disagree on what is
  // too large.
  const Fit fit = ParseSecondsFit(text, ignored);
  return fit == Fit::TooLarge ? NotFitting(verb, text, fit, kMostSecondsText) : std::string();
}

bool ParseScriptLine(std::string_view line, int64_t lineNumber,
                     std::optional<ScriptCommand>& command, ScriptError& error) {
  // Cleared first, so that a blank or comment line returns true with no command and a bad line
  // leaves none behind. The command is built in a local and moved out only when every check has
  // passed.
  command.reset();
  auto fail = [&](const std::string& why) {
    error = ScriptError{lineNumber, why};
    return false;
  };
  // A NUL would end a name early where the system takes it.
  if (line.find('\0') != std::string_view::npos) return fail("the line holds a NUL byte");
  const LineWords words = SplitWords(line);
  if (words.count == 0) return true;
  const auto& w = words.first;
  ScriptCommand c{};
  c.line = lineNumber;
  const std::string_view verb = w[0];  // not copied: a stranger's word may be megabytes
  const std::size_t args = words.count - 1;
  // X Y into the command; false, with the error said, when they are not whole numbers.
  auto position = [&](std::string_view x, std::string_view y, const std::string& bad) {
    // Each word is paired with the field it fills. A number that is written well but does not fit
    // an int gets a message naming it; anything else gets the caller's text.
    for (const auto& [word, value] : {std::pair{x, &c.x}, std::pair{y, &c.y}}) {
      const Fit fit = ParseNumber(word, *value);
      if (fit == Fit::TooLarge || fit == Fit::TooSmall) return fail(NotFitting(verb, word, fit));
      if (fit != Fit::Fits) return fail(bad);
    }
    c.hasPosition = true;
    return true;
  };
  if (!ParseVerb(verb, c.kind)) return fail("unknown command '" + Quoted(verb) + "'");
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::SetClock:
    case Kind::Wait: {
      // A missing or surplus argument counts as Bad, so it gets the message that shows the right
      // form.
      const Fit fit = args == 1 ? ParseSecondsFit(w[1], c.centiseconds) : Fit::Bad;
      if (fit == Fit::TooLarge) {
        return fail(NotFitting(verb, w[1], fit, kMostSecondsText));
      }
      if (fit != Fit::Fits) return fail(std::string(verb) + " takes seconds, such as 12.5");
      break;
    }
    case Kind::Move:
      if (args != 2) return fail("move takes X Y");
      if (!position(w[1], w[2], "move takes X Y")) return false;
      break;
    case Kind::Click:
    case Kind::Down:
      if ((args != 1 && args != 3) || !ParseButton(w[1], c.button)) {
        return fail(std::string(verb) + " takes left or right, then X Y if wanted");
      }
      // Without X Y the command is still good and hasPosition stays false, which FormatScriptLine
      // uses to leave the position out again.
      if (args == 3 && !position(w[2], w[3], std::string(verb) + ": bad X Y")) return false;
      break;
    case Kind::Up:
      if (args != 1 || !ParseButton(w[1], c.button)) return fail("up takes left or right");
      break;
    case Kind::Key:
      if (args != 1 || !ParseKey(w[1], c.key)) return fail("key takes one character or a key name");
      break;
    case Kind::Pass: {
      // No argument is fine and leaves the default of one pass. "pass 10001" fits an int but
      // exceeds kMostPasses, and "pass 4000000000" does not fit at all; both get the message with
      // the limit. "pass 0" and any negative count fall to the check below.
      const Fit fit = args == 1 ? ParseNumber(w[1], c.passes) : Fit::Fits;
      if (fit == Fit::TooLarge || (fit == Fit::Fits && c.passes > kMostPasses)) {
        return fail(
            NotFitting(verb, w[1], Fit::TooLarge, "at most " + std::to_string(kMostPasses)));
      }
      if (args > 1 || fit != Fit::Fits || c.passes < 1) {
        return fail("pass takes a count of 1 or more");
      }
      break;
    }
    case Kind::Screenshot:
      if (args != 1) return fail("screenshot takes one file name");
      if (const char* fault = ScreenshotNameFault(w[1])) {
        return fail("screenshot: " + Quoted(w[1]) + " " + fault + kScreenshotRule);
      }
      c.file = std::string(w[1]);
      break;
    case Kind::ClockReads: {
      if (args == 0) return fail("reads takes one or more clock values in seconds");
      c.reads.reserve(args);
      // The values are read from the arguments' text because LineWords keeps no more than three of
      // them. The count in args is exact, so the reserve above is enough.
      std::string_view rest = words.afterVerb;
      for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        int64_t value = 0;
        const Fit fit = ParseSecondsFit(word, value);
        // A read is a time of day: "86399.99" is 8639999 and passes, "86400" is refused. This
        // bound is also what makes the cast to int32_t below lossless.
        if (fit == Fit::TooLarge || (fit == Fit::Fits && value >= kDayCentiseconds)) {
          return fail(NotFitting(verb, word, Fit::TooLarge, "seconds since midnight, below 86400"));
        }
        if (fit != Fit::Fits) return fail("reads takes seconds since midnight, such as 43200.05");
        c.reads.push_back(static_cast<int32_t>(value));
      }
      break;
    }
    case Kind::Close:
      if (args != 0) return fail("close takes nothing");
      break;
    case Kind::Hide:
      if (args != 0) return fail("hide takes nothing");
      break;
    case Kind::Digest: {
      const char* kTakes = "digest takes a file name, its size and its CRC-32 in hexadecimal";
      if (args != 3) return fail(kTakes);
      // The size is unsigned, so a negative one is Bad and gets the general message, while one
      // past 64 bits is named as too large.
      if (const Fit fit = ParseNumber(w[2], c.size); fit != Fit::Fits) {
        return fail(fit == Fit::TooLarge ? NotFitting(verb, w[2], fit) : kTakes);
      }
      if (const Fit fit = ParseNumber(w[3], c.crc, 16); fit != Fit::Fits) {
        return fail(fit == Fit::TooLarge
                        ? NotFitting(verb, w[3], fit, "a CRC-32 has 8 hexadecimal digits")
                        : kTakes);
      }
      if (!GameFolderName(w[1])) {
        return fail("digest: " + Quoted(w[1]) +
                    " is not a file name of the game folder (a name without folders, not . or ..)");
      }
      c.file = std::string(w[1]);
      break;
    }
    case Kind::Version:
      if (args != 1) return fail("version takes one word");
      c.text = std::string(w[1]);
      break;
    case Kind::DataDigest:
      if (args != 1 || ParseNumber(w[1], c.crc, 16) != Fit::Fits) {
        return fail("data takes a CRC-32 in hexadecimal");
      }
      break;
    case Kind::StartFile: {
      const char* kTakes = "start takes a file name, its size and its CRC-32 in hexadecimal";
      // A size that is only too large passes this check, so that it can get its own message below
      // once the form of the line is known to be right.
      if (args != 3 || ParseNumber(w[2], c.size) == Fit::Bad ||
          ParseNumber(w[3], c.crc, 16) != Fit::Fits) {
        return fail(kTakes);
      }
      // The fit is tested as well as the limit, because a number past 64 bits leaves c.size at 0,
      // which would look small enough.
      if (ParseNumber(w[2], c.size) != Fit::Fits || c.size > kMostStartFileBytes) {
        return fail(NotFitting(verb, w[2], Fit::TooLarge,
                               "a recording carries files of at most " +
                                   std::to_string(kMostStartFileBytes) + " bytes"));
      }
      // Refusing a leading dot covers hidden files as well as "." and "..".
      if (!GameFolderName(w[1]) || w[1][0] == '.') {
        return fail("start: " + Quoted(w[1]) +
                    " is not a file name of the game folder (a name without folders that does "
                    "not begin with a dot)");
      }
      c.file = std::string(w[1]);
      break;
    }
    case Kind::Bytes:
      if (args == 0) return fail("bytes takes base64 and runs of zeros (*N)");
      // Decoded from the arguments' text, since a line may hold more words than LineWords keeps.
      // The limit holds for one line, not for the sum of the lines of a file.
      if (!DecodeBytes(words.afterVerb, c.bytes)) {
        return fail("bytes takes base64 and runs of zeros (*N), at most " +
                    std::to_string(kMostStartFileBytes) + " bytes a line");
      }
      break;
  }
  command = std::move(c);
  return true;
}

bool NextScriptCommand(std::string_view text, ScriptPlace& place,
                       std::optional<ScriptCommand>& command, ScriptError& error) {
  command.reset();
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // which some editors write first
  // Only offset 0 can be the start of the text, so the same bytes further on are read as part of a
  // line.
  if (place.offset == 0 && text.starts_with(kByteOrderMark)) place.offset = kByteOrderMark.size();
  while (place.offset < text.size()) {
    std::size_t end = text.find('\n', place.offset);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(place.offset, end - place.offset);
    // Lets a script with CR LF line ends be read; only one CR is dropped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The place moves on before the line is parsed, so after a bad line it already stands behind
    // it. For a last line without a line end the offset becomes one more than the text's size,
    // which the loop's "<" takes as the end. Blank and comment lines are counted too, so that
    // errors give the line an editor shows.
    place.offset = end + 1;
    ++place.line;
    if (!ParseScriptLine(line, place.line, command, error)) return false;
    if (command) return true;
  }
  return true;
}

bool CheckScript(std::string_view text, ScriptError& error, bool wholeLines) {
  // Tested before any line is parsed, so a text that is cut off reports its last line even when an
  // earlier one is bad. The line ends before it plus one give its number. An empty text is not cut
  // off.
  if (wholeLines && !text.empty() && text.back() != '\n') {
    error = ScriptError{static_cast<int64_t>(std::count(text.begin(), text.end(), '\n')) + 1,
                        "the line is cut off (no line end)"};
    return false;
  }
  ScriptPlace place;
  std::optional<ScriptCommand> command;
  // A true return without a command means the end of the text, since NextScriptCommand skips blank
  // lines itself.
  do {
    if (!NextScriptCommand(text, place, command, error)) return false;
  } while (command);
  return true;
}

// Writes the shortest form that ParseSeconds reads back to the same value: 1200 is "12", 1250 is
// "12.5" and 4320005 is "43200.05". The value must not be negative, as the remainder would bring a
// minus sign of its own.
std::string SecondsText(int64_t centiseconds) {
  char text[32];
  const auto whole = static_cast<long long>(centiseconds / 100);
  const auto fraction = static_cast<long long>(centiseconds % 100);
  if (fraction == 0) {
    std::snprintf(text, sizeof text, "%lld", whole);
  } else if (fraction % 10 == 0) {
    std::snprintf(text, sizeof text, "%lld.%lld", whole, fraction / 10);
  } else {
    std::snprintf(text, sizeof text, "%lld.%02lld", whole, fraction);
  }
  return text;
}

// The reverse of ParseKey. "#" is kept out of the first case because it would start a comment, and
// it is found in the table as "hash"; a space is no visible character and becomes "space" the same
// way.
std::string KeyWord(std::string_view bytes) {
  if (bytes.size() == 1 && bytes[0] != '#' && std::isgraph(static_cast<unsigned char>(bytes[0]))) {
    return std::string(bytes);
  }
  for (const auto& [word, key] : NamedKeys()) {
    if (key == bytes) return std::string(word);
  }
  if (bytes.size() == 2 && bytes[0] == '\0' && bytes[1] >= scan::kF1 && bytes[1] < scan::kF1 + 10) {
    // A char, not "f": GCC 12 at -O3 warns falsely (-Wrestrict) of a literal put before a
    // temporary string.
    return 'f' + std::to_string(bytes[1] - scan::kF1 + 1);
  }
  return {};
}

std::string FormatScriptLine(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  std::string line(VerbWord(c.kind));
  auto add = [&line](std::string_view word) {
    line += ' ';
    line += word;
  };
  auto addPosition = [&] {
    add(std::to_string(c.x));
    add(std::to_string(c.y));
  };
  switch (c.kind) {
    case Kind::SetClock:
    case Kind::Wait:
      add(SecondsText(c.centiseconds));
      break;
    case Kind::Move:
      addPosition();
      break;
    case Kind::Click:
    case Kind::Down:
      add(ButtonWord(c.button));
      if (c.hasPosition) addPosition();
      break;
    case Kind::Up:
      add(ButtonWord(c.button));
      break;
    case Kind::Key: {
      const std::string word = KeyWord(c.key);
      // An empty line tells the caller that the key cannot be written; a bare "key" would be
      // refused on reading.
      if (word.empty()) return {};
      add(word);
      break;
    }
    case Kind::Pass:
      // One pass is written as the bare verb, which the reader takes as a count of 1.
      if (c.passes != 1) add(std::to_string(c.passes));
      break;
    case Kind::Screenshot:
      add(c.file);
      break;
    case Kind::ClockReads:
      for (const int32_t r : c.reads) add(SecondsText(r));
      break;
    case Kind::Close:
    case Kind::Hide:
      break;
    case Kind::Digest:
    case Kind::StartFile:
      add(c.file);
      add(std::to_string(c.size));
      add(CrcText(c.crc));
      break;
    case Kind::Version:
      add(c.text);
      break;
    case Kind::DataDigest:
      add(CrcText(c.crc));
      break;
    case Kind::Bytes:
      // EncodeBytes puts the space before each word itself. A command without bytes would give a
      // bare "bytes", which the reader refuses; BytesCommands makes no such command.
      EncodeBytes(c.bytes, line);
      break;
  }
  return line;
}

std::vector<ScriptCommand> BytesCommands(std::span<const uint8_t> bytes) {
  // Lines of about a hundred characters: at most 72 bytes of base64 (96 characters) or six runs
  // of zeros (a state file's record in each: its value, then the rest of the record) a line.
  constexpr std::size_t kLineBytes = 72, kLineRuns = 6;
  std::vector<ScriptCommand> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    ScriptCommand c{};
    c.kind = ScriptCommand::Kind::Bytes;
    std::size_t others = 0, runs = 0;
    while (at < bytes.size() && others < kLineBytes && runs < kLineRuns) {
      // Takes a long run of zeros whole, or else a single byte, so a long run is never split
      // between lines and counts as one however long it is. Zeros of a shorter run count as
      // ordinary bytes. A hundred bytes that are not zero become lines of 72 and 28, and the
      // lines' bytes joined in order are the input again.
      const std::size_t run = ZeroRun(bytes, at);
      const std::size_t take = run >= kShortestRun ? run : 1;
      (run >= kShortestRun ? runs : others) += 1;
      c.bytes.insert(c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + take));
      at += take;
    }
    lines.push_back(std::move(c));
  }
  return lines;
}

bool ReadFileContent(const std::string& file, std::string& content) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  content.clear();
  struct stat s {};
  // The size only saves reallocations. The loop reads to the end of the file whatever fstat said,
  // so a file that grows or reports a size of 0 is still read in full.
  if (::fstat(fd, &s) == 0 && s.st_size > 0) content.reserve(static_cast<std::size_t>(s.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    // A signal that interrupts the read before it got anything is no failure; the read is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // close may change errno, so the value from a failed read is kept for the caller. After such
      // a failure the content holds what was read until then.
      const int error = errno;
      ::close(fd);
      errno = error;
      return got == 0;
    }
    content.append(chunk, static_cast<std::size_t>(got));
  }
}

// Appends to commands without clearing it, and on a bad line the commands before that line stay in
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

}  // namespace platform::replay
