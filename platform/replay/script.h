// The input script of a run: one command a line, "#" starts a comment. The headless driver runs
// hand-written scripts; a recording of a game in the window is a script too, so that it replays
// headless or in the window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace platform::replay {

// The most polls one "pass" may pass over. A recording writes its still polls at least once a
// second, and in a window a second holds at most a poll a refresh (a still screen sleeps 0.1 s a
// poll), so a recorded line holds hundreds at most; a headless recording, whose clock stands
// still between notes, is split at this count. It keeps one line to under 2 ms of a headless
// run, 150 KB of --screens and 17 minutes of a replay of a still screen in the window.
constexpr int kMostPasses = 10000;

struct ScriptCommand {
  enum class Kind {
    SetClock,
    Wait,
    Move,
    Click,
    Down,
    Up,
    Key,
    Pass,
    Screenshot,
    ClockReads,  // the values the next clock reads give
    Close,       // the window is closed at this poll
    Hide,        // the window is hidden at this poll (and may be dropped without a close)
    Digest,      // a file the run expects in the game folder at its start
    Version,     // the version of the game that made the recording
    DataDigest,  // the digest of the game's own files it played with (its data folder)
    StartFile,   // a file of the game folder the recording carries: the bytes lines after it
    Bytes,       // bytes of the start file before it (the last kind)
  };
  Kind kind;
  int64_t line = 0;          // in the script file, from 1
  int64_t centiseconds = 0;  // clock, wait
  Button button = Button::Left;
  bool hasPosition = false;
  int x = 0, y = 0;            // move, click, down
  std::string key;             // the bytes the key puts into the buffer
  int passes = 1;              // pass, 1 to kMostPasses
  std::string file;            // screenshot, digest
  std::vector<int32_t> reads;  // clock reads, in hundredths of a second (below a day)
  uint64_t size = 0;           // digest, start: the file's size in bytes
  uint32_t crc = 0;            // digest, start, data: its CRC-32
  std::string text;            // version: the version's word
  std::vector<uint8_t> bytes;  // bytes: what the line holds

  bool operator==(const ScriptCommand&) const = default;
};

// The words of the language, which the reader takes and the writer writes: each command's verb,
// in the order of the kinds, and the button words.
struct ScriptVerb {
  ScriptCommand::Kind kind;
  std::string_view word;
};
inline constexpr std::array<ScriptVerb, 17> kScriptVerbs = {{
    {ScriptCommand::Kind::SetClock, "clock"},
    {ScriptCommand::Kind::Wait, "wait"},
    {ScriptCommand::Kind::Move, "move"},
    {ScriptCommand::Kind::Click, "click"},
    {ScriptCommand::Kind::Down, "down"},
    {ScriptCommand::Kind::Up, "up"},
    {ScriptCommand::Kind::Key, "key"},
    {ScriptCommand::Kind::Pass, "pass"},
    {ScriptCommand::Kind::Screenshot, "screenshot"},
    {ScriptCommand::Kind::ClockReads, "reads"},
    {ScriptCommand::Kind::Close, "close"},
    {ScriptCommand::Kind::Hide, "hide"},
    {ScriptCommand::Kind::Digest, "digest"},
    {ScriptCommand::Kind::Version, "version"},
    {ScriptCommand::Kind::DataDigest, "data"},
    {ScriptCommand::Kind::StartFile, "start"},
    {ScriptCommand::Kind::Bytes, "bytes"},
}};

// The largest file a recording carries: a state file is at most 64 KiB, a picture of the screen's
// size a little more, a font library a few of those.
constexpr uint64_t kMostStartFileBytes = 1 << 20;

// The bytes lines that hold bytes, each a FormatScriptLine of a Bytes command: base64, with a run
// of zeros as "*N" (a state file is mostly zeros).
std::vector<ScriptCommand> BytesCommands(std::span<const uint8_t> bytes);
struct ScriptButton {
  Button button;
  std::string_view word;
};
inline constexpr std::array<ScriptButton, 2> kScriptButtons = {{
    {Button::Left, "left"},
    {Button::Right, "right"},
}};

struct ScriptError {
  int64_t line;
  std::string message;
};

// One line (without its line end): the command, or none for a blank or comment line; false with
// the error for a bad line. A screenshot's name is a relative path below the folder the run
// started in (no "..", no empty part); a digest's is a bare name of the game folder.
bool ParseScriptLine(std::string_view line, int64_t lineNumber,
                     std::optional<ScriptCommand>& command, ScriptError& error);

// The line (without its line end) that ParseScriptLine reads back as the same command, its line
// number aside: "pass" for one pass, "click left 20 8", "digest jackpot.odf 25984 0a1b2c3d"; a
// recording writes every line through it. Empty for a key whose bytes no key command gives. The
// command is one the reader could have given: names it takes (one word, no "#"), seconds up to
// its limits, 1 to kMostPasses passes; a position only on a move, click or down.
std::string FormatScriptLine(const ScriptCommand& command);

// Where a script is read from next: a long script is kept as its text and its commands are read
// one at a time as the run reaches them.
struct ScriptPlace {
  std::size_t offset = 0;
  int64_t line = 0;  // of the line read last (a script may hold more than 2^31 lines)
};
// The next command from the place on, or none at the end of the text; false for a bad line. A
// UTF-8 byte-order mark at the start of the text is skipped.
bool NextScriptCommand(std::string_view text, ScriptPlace& place,
                       std::optional<ScriptCommand>& command, ScriptError& error);

// Checks every line of a script, keeping nothing; on the first bad line, false with the error.
// With wholeLines, a last line without its line end is bad too: a file cut off in a line.
bool CheckScript(std::string_view text, ScriptError& error, bool wholeLines = false);
// Every byte of a file (a script); false when it cannot be read.
bool ReadFileContent(const std::string& file, std::string& content);

// Parses a whole script; on the first bad line, returns false with the error.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, ScriptError& error);

// "12.5" as hundredths of a second (1250); false for anything that is not a non-negative decimal
// with at most two places.
bool ParseSeconds(std::string_view text, int64_t& centiseconds);
// "VERB: 99999999999 is too large (at most 1000000000 seconds)" for seconds that ParseSeconds
// refuses as too large; empty for any other text.
std::string SecondsTooLarge(std::string_view verb, std::string_view text);
// Hundredths of a second as a script writes them: "43200.05", "12", "0.5".
std::string SecondsText(int64_t centiseconds);

// The word of the key command for the bytes a key puts into the buffer ("a", "esc", "f10"), or
// empty for bytes no key command gives.
std::string KeyWord(std::string_view bytes);

}  // namespace platform::replay
