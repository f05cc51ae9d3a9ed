// The input script: its commands, the lines it refuses and why, the words of every key, and the
// lines the writer gives, which read back as the commands they were written from.
#include "platform/replay/script.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A string_view carries its own length, which the cases with a NUL byte need: read as a plain C
// string, their text would end at the NUL and the rest would go untested. Lines count from 1.
struct BadScript {
  std::string_view text;
  int line;
};

TEST(Script, BadLinesAreReportedWithTheirNumbers) {
  using namespace std::string_view_literals;
  const BadScript cases[] = {
      {"jump 1 2", 1},
      {"# fine\nmove 1", 2},
      {"click middle", 1},
      {"click left 5", 1},
      {"down left x y", 1},
      {"up", 1},
      {"key", 1},
      {"key ab", 1},
      {"key f11", 1},
      {"pass 0", 1},
      {"pass two", 1},
      {"wait -1", 1},
      {"wait 1.234", 1},
      {"clock noon", 1},
      {"screenshot", 1},
      {"pass\n\nscreenshot a b", 3},
      {"reads", 1},
      {"reads 1 1.234", 1},
      {"reads 86400", 1},
      {"close now", 1},
      {"hide now", 1},
      {"digest a 1", 1},
      {"digest a x 1f", 1},
      {"digest a 1 123456789", 1},
      // Only a file below the folder the run started in, and only a file of the game folder.
      {"screenshot /tmp/shot.png", 1},
      {"screenshot ../shot.png", 1},
      {"screenshot shots/../../shot.png", 1},
      {"screenshot shots//shot.png", 1},
      {"screenshot shots/", 1},
      {"screenshot shots/.", 1},
      {"pass\npass\nscreenshot .bashrc", 3},
      {"screenshot .ssh/authorized_keys", 1},
      {"screenshot shot.txt", 1},
      {"pass\ndigest /etc/passwd 1 0", 2},
      {"digest ../jackpot.odf 1 0", 1},
      {"digest sub/jackpot.odf 1 0", 1},
      {"digest .. 1 0", 1},
      {"digest . 1 0", 1},
      {"pass 10001", 1},
      // A NUL would cut a name short; it is refused on any line, a comment too.
      {"pass\nscreenshot a\0b.png"sv, 2},
      {"pass # \0"sv, 1},
  };
  for (const auto& c : cases) {
    std::vector<platform::replay::ScriptCommand> commands;
    platform::replay::ScriptError error{};
    EXPECT_FALSE(platform::replay::ParseScript(c.text, commands, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
  }
}

// What a line says when it is refused: the numbers too large for their field say so, with the
// limit where there is one.
// What every refusal of a screenshot's name ends with.
#define RULE                                                                                     \
  "; a screenshot is a picture named *.png below the folder the run started in, no part of its " \
  "name beginning with a dot"

TEST(Script, RefusedLinesSayWhy) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"pass 4000000000", "pass: 4000000000 is too large (at most 10000)"},
      {"pass 10001", "pass: 10001 is too large (at most 10000)"},
      {"pass 0", "pass takes a count of 1 or more"},
      {"move 99999999999 1", "move: 99999999999 is too large"},
      {"move 1 -99999999999", "move: -99999999999 is too small"},
      {"click left 1 99999999999", "click: 99999999999 is too large"},
      {"digest a 99999999999999999999 1", "digest: 99999999999999999999 is too large"},
      {"digest a 1 123456789",
       "digest: 123456789 is too large (a CRC-32 has 8 hexadecimal digits)"},
      {"wait 99999999999", "wait: 99999999999 is too large (at most 1000000000 seconds)"},
      {"clock 1000000000.01", "clock: 1000000000.01 is too large (at most 1000000000 seconds)"},
      {"reads 1 86400", "reads: 86400 is too large (seconds since midnight, below 86400)"},
      {"screenshot /tmp/shot.png", "screenshot: /tmp/shot.png is an absolute path" RULE},
      {"screenshot a/../../shot.png", "screenshot: a/../../shot.png goes up a folder (..)" RULE},
      {"screenshot a//shot.png",
       "screenshot: a//shot.png has an empty part (two slashes, or one at the end)" RULE},
      {"screenshot a/.", "screenshot: a/. has a part that begins with a dot" RULE},
      // A picture, nothing else: a stranger's recording must not replace a file of anyone's.
      {"screenshot .bashrc", "screenshot: .bashrc has a part that begins with a dot" RULE},
      {"screenshot .ssh/authorized_keys",
       "screenshot: .ssh/authorized_keys has a part that begins with a dot" RULE},
      {"screenshot shots/.hidden.png",
       "screenshot: shots/.hidden.png has a part that begins with a dot" RULE},
      {"screenshot .config/shot.png",
       "screenshot: .config/shot.png has a part that begins with a dot" RULE},
      {"screenshot notes.txt", "screenshot: notes.txt does not end in .png" RULE},
      {"screenshot jackpot.odf", "screenshot: jackpot.odf does not end in .png" RULE},
      {"screenshot shot.png.txt", "screenshot: shot.png.txt does not end in .png" RULE},
      {"screenshot shot.png/",
       "screenshot: shot.png/ has an empty part (two slashes, or one at the end)" RULE},
      // A stranger's word is quoted safely: no escape sequence reaches the terminal whole.
      {"screenshot \x1b]0;owned\x07", "screenshot: \\x1b]0;owned\\x07 does not end in .png" RULE},
      {"\x1b[2J", "unknown command '\\x1b[2J'"},
      {"digest ../x 1 0",
       "digest: ../x is not a file name of the game folder (a name without folders, not . or ..)"},
      {"screenshot a\0b.png"s, "the line holds a NUL byte"},
  };
  for (const auto& [text, said] : cases) {
    std::vector<platform::replay::ScriptCommand> commands;
    platform::replay::ScriptError error{};
    EXPECT_FALSE(platform::replay::ParseScript(text, commands, error)) << text;
    EXPECT_EQ(error.message, said) << text;
  }
  // A word of a stranger's file is cut where a message quotes it.
  std::vector<platform::replay::ScriptCommand> commands;
  platform::replay::ScriptError error{};
  EXPECT_FALSE(platform::replay::ParseScript(std::string(100000, 'w'), commands, error));
  EXPECT_EQ(error.message, "unknown command '" + std::string(80, 'w') + "... (100000 bytes)'");
}

// A file saved by an editor that begins with a UTF-8 byte-order mark reads as it shows; the mark
// anywhere else is no command.
TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
  std::vector<platform::replay::ScriptCommand> commands;
  platform::replay::ScriptError error{};
  // The mark is a literal of its own because a hexadecimal escape takes in every hex digit that
  // follows: joined to "click", \xBF would swallow the c.
  ASSERT_TRUE(
      platform::replay::ParseScript("\xEF\xBB\xBF"
                                    "click left 20 8\npass\n",
                                    commands, error))
      << error.message;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, platform::replay::ScriptCommand::Kind::Click);
  EXPECT_EQ(commands[0].x, 20);
  EXPECT_TRUE(platform::replay::CheckScript("\xEF\xBB\xBF# a comment first\n", error, true));
  // On the second line the mark is part of the word, so "pass" is not recognised there.
  EXPECT_FALSE(platform::replay::CheckScript("pass\n\xEF\xBB\xBFpass\n", error));
  EXPECT_EQ(error.line, 2);
}

// A cut line can still be a valid command: "move 600 1" may be what is left of "move 600 12". Only
// the newline shows that the line is whole, so with the third argument true CheckScript refuses a
// last line without one, while a script checked without it may end that way.
TEST(Script, AReplayRefusesALastLineCutOffBeforeItsEnd) {
  platform::replay::ScriptError error{};
  EXPECT_TRUE(platform::replay::CheckScript("pass\nmove 600 1", error));
  EXPECT_FALSE(platform::replay::CheckScript("pass\nmove 600 1", error, true));
  EXPECT_EQ(error.line, 2);
  EXPECT_TRUE(platform::replay::CheckScript("pass\nmove 600 12\n", error, true));
}

TEST(Script, RecordingCommandsAndTheWordsOfEveryKey) {
  std::vector<platform::replay::ScriptCommand> commands;
  platform::replay::ScriptError error{};
  ASSERT_TRUE(platform::replay::ParseScript(
      "reads 43200.05 7 0.5\nclose\ndigest jackpot.odf 25984 0a1B2c3D\n", commands, error));
  ASSERT_EQ(commands.size(), 3u);
  // Seconds are held as whole hundredths, so 0.5 becomes 50. The outer parentheses keep the commas
  // in the braces from splitting the macro's arguments.
  EXPECT_EQ(std::vector<int64_t>(commands[0].reads.begin(), commands[0].reads.end()),
            (std::vector<int64_t>{4320005, 700, 50}));
  EXPECT_EQ(commands[1].kind, platform::replay::ScriptCommand::Kind::Close);
  EXPECT_EQ(commands[2].file, "jackpot.odf");
  EXPECT_EQ(commands[2].size, 25984u);
  EXPECT_EQ(commands[2].crc, 0x0a1b2c3du);
  // Writing and reading back must give the same hundredths: 5 needs its zero in .05, and 8639999
  // is 86399.99, the last hundredth before midnight. Starting back at -1 keeps an unwritten result
  // from passing as 0.
  for (const int64_t c : {0, 5, 50, 4320005, 8639999}) {
    int64_t back = -1;
    EXPECT_TRUE(platform::replay::ParseSeconds(platform::replay::SecondsText(c), back));
    EXPECT_EQ(back, c) << platform::replay::SecondsText(c);
  }
  // Every key a script can give, the recording can write.
  std::string words =
      "space hash esc enter tab backspace up down left right home end pgup pgdn ins del";
  for (int f = 1; f <= 10; ++f) words += " f" + std::to_string(f);
  // These are the printable ASCII characters after the space, each its own word. The number sign
  // begins a comment in a script, so it goes by "hash", and the space, which separates words, by
  // "space".
  for (char c = '!'; c < 0x7F; ++c) {
    if (c != '#') words += std::string(" ") + c;
  }
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    std::vector<platform::replay::ScriptCommand> key;
    ASSERT_TRUE(platform::replay::ParseScript("key " + word, key, error)) << word;
    // The word must come back exactly, so a key with two accepted spellings would have to be
    // listed here under the one KeyWord writes.
    EXPECT_EQ(platform::replay::KeyWord(key[0].key), word);
  }
}

TEST(Script, CommandsAndKeys) {
  std::vector<platform::replay::ScriptCommand> commands;
  platform::replay::ScriptError error{};
  ASSERT_TRUE(platform::replay::ParseScript(
      "clock 43200.5\nwait 2\nclick right 600 10 # a comment\nkey A\nkey esc\nkey f10\n"
      "key up\npass 3\nscreenshot out.png\nscreenshot ./shots/OUT.PNG\npass 10000\n",
      commands, error));
  ASSERT_EQ(commands.size(), 11u);
  EXPECT_EQ(commands[0].centiseconds, 4320050);
  EXPECT_EQ(commands[1].centiseconds, 200);
  EXPECT_EQ(commands[2].button, platform::Button::Right);
  EXPECT_TRUE(commands[2].hasPosition);
  EXPECT_EQ(commands[2].x, 600);
  EXPECT_EQ(commands[3].key, "A");
  EXPECT_EQ(commands[4].key, "\x1b");
  EXPECT_EQ(commands[5].key, std::string("\0\x44", 2));
  EXPECT_EQ(commands[6].key, std::string("\0\x48", 2));
  EXPECT_EQ(commands[7].passes, 3);
  EXPECT_EQ(commands[8].file, "out.png");
  EXPECT_EQ(commands[9].file, "./shots/OUT.PNG");
  EXPECT_EQ(commands[10].passes, platform::replay::kMostPasses);
}

// The command of one line, which must be good.
platform::replay::ScriptCommand ReadLine(std::string_view line) {
  std::optional<platform::replay::ScriptCommand> command;
  platform::replay::ScriptError error{};
  EXPECT_TRUE(platform::replay::ParseScriptLine(line, 7, command, error))
      << line << ": " << error.message;
  EXPECT_TRUE(command.has_value()) << line;
  return command.value_or(platform::replay::ScriptCommand{});
}

// Every command written as the recording writes it: the line it is written as is the line it was
// read from, and reads back as the very same command. The edge values of each field, every verb
// and every key word; a verb added without a case here fails.
TEST(Script, EveryCommandReadsBackFromItsWrittenLine) {
  std::vector<std::string> lines = {
      "clock 0",
      "clock 0.01",
      "clock 43200.05",
      "clock 86399.99",
      "clock 12.3",
      "clock 1000000000",  // the most seconds a line takes
      "wait 0",
      "wait 2",
      "wait 999999999.99",
      "move 0 0",
      "move 639 199",
      "move -2147483648 2147483647",
      "click left",
      "click right",
      "click left 20 8",
      "click right -1 2147483647",
      "down left",
      "down right 200 110",
      "up left",
      "up right",
      "pass",
      "pass 2",
      "pass 10000",
      "screenshot out.png",
      "screenshot ./shots/Day.1/OUT.PNG",
      "reads 0",
      "reads 86399.99 0.01 43200.5 7",
      "close",
      "hide",
      "digest jackpot.odf 25984 0a1b2c3d",
      "digest a 0 00000000",
      "digest KORVELL.FON 18446744073709551615 ffffffff",
      "version 1.0.0+git20270102.184722.38585f8",
      "data 00c0ffee",
      "start jackpot.odf 25984 0a1b2c3d",
      "start upup.but 1048576 ffffffff",  // the most a recording carries
      "bytes AA==",
      "bytes AAE=",
      "bytes AAEC",
      "bytes *8",
      "bytes AQ== *120 AgMEBQYHCAk= *1048000",
  };
  for (const char* key : {"space", "hash", "esc", "enter", "tab", "backspace", "up", "down", "left",
                          "right", "home", "end", "pgup", "pgdn", "ins", "del"}) {
    lines.push_back(std::string("key ") + key);
  }
  for (int f = 1; f <= 10; ++f) lines.push_back("key f" + std::to_string(f));
  for (char c = '!'; c < 0x7F; ++c) {
    if (c != '#') lines.push_back(std::string("key ") + c);
  }
  std::string everyRead = "reads";
  for (int r = 0; r < 8640000; r += 8639) everyRead += ' ' + platform::replay::SecondsText(r);
  lines.push_back(everyRead);

  std::set<platform::replay::ScriptCommand::Kind> kinds;
  for (const std::string& line : lines) {
    const platform::replay::ScriptCommand command = ReadLine(line);
    const std::string written = platform::replay::FormatScriptLine(command);
    EXPECT_EQ(written, line);
    EXPECT_EQ(ReadLine(written), command) << line;
    kinds.insert(command.kind);
  }
  for (const auto& verb : platform::replay::kScriptVerbs) {
    EXPECT_TRUE(kinds.contains(verb.kind)) << verb.word << " has no case";
  }
}

// A file's bytes as a recording carries them: lines of about a hundred characters whose bytes,
// read back in order, are the file's.
TEST(Script, BytesLinesCarryAFileWhole) {
  std::vector<uint8_t> file(203 * 128, 0);  // a state file: a value at the start of each record
  for (std::size_t r = 0; r < 203; ++r) {
    for (std::size_t b = 0; b < 8; ++b) file[r * 128 + b] = static_cast<uint8_t>(r * 7 + b * 13);
  }
  std::vector<uint8_t> noise(5000);
  for (std::size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  for (const auto& bytes : {file, noise, std::vector<uint8_t>{0}, std::vector<uint8_t>(9, 0)}) {
    std::vector<uint8_t> back;
    std::size_t characters = 0;
    for (const auto& line : platform::replay::BytesCommands(bytes)) {
      const std::string written = platform::replay::FormatScriptLine(line);
      EXPECT_LE(written.size(), 120u) << written;
      characters += written.size() + 1;
      const auto read = ReadLine(written);
      back.insert(back.end(), read.bytes.begin(), read.bytes.end());
    }
    EXPECT_EQ(back, bytes);
    if (bytes.size() == file.size()) {
      EXPECT_LT(characters, 4500u);  // a state file in 4 KB
    }
  }
}

TEST(Script, BadBytesAndStartLinesAreRefused) {
  for (const char* line :
       {"bytes", "bytes A", "bytes AA=A", "bytes A===", "bytes *0", "bytes *x", "bytes *1048577",
        "bytes AA== *1048576", "start .hidden 1 0", "start a/b 1 0", "start a 1048577 0",
        "start a 1", "data zz", "version", "version a b"}) {
    std::vector<platform::replay::ScriptCommand> commands;
    platform::replay::ScriptError error{};
    EXPECT_FALSE(platform::replay::ParseScript(line, commands, error)) << line;
  }
}

// A line written otherwise than the writer would reads as a command that the writer writes in its
// own form, which reads back the same.
TEST(Script, ALineWrittenOtherwiseIsWrittenInTheWritersForm) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"pass 1", "pass"},
      {"pass 0010000", "pass 10000"},
      {"clock 12.50", "clock 12.5"},
      {"wait 007.10", "wait 7.1"},
      {"reads .5 1. 0.00", "reads 0.5 1 0"},
      {"  move\t3   -0  # a comment", "move 3 0"},
      {"click left 020 08", "click left 20 8"},
      {"digest A 01 0A1B2C3D", "digest A 1 0a1b2c3d"},
      {"digest b 5 1f", "digest b 5 0000001f"},
  };
  for (const auto& [line, written] : cases) {
    const platform::replay::ScriptCommand command = ReadLine(line);
    EXPECT_EQ(platform::replay::FormatScriptLine(command), written) << line;
    EXPECT_EQ(ReadLine(written), command) << line;
  }
}

// The bytes of a key no key command gives have no line, so a recording leaves them out; the bytes
// of "#", which starts a comment, are written by the key's name.
TEST(Script, AKeyIsWrittenByTheWordThatGivesIt) {
  platform::replay::ScriptCommand key{};
  key.kind = platform::replay::ScriptCommand::Kind::Key;
  for (const std::string& bytes : {std::string("\x01"), std::string("ab"), std::string(),
                                   std::string("\0\x3a", 2), std::string("\0\x45", 2)}) {
    key.key = bytes;
    EXPECT_EQ(platform::replay::FormatScriptLine(key), "") << bytes;
  }
  key.key = "#";
  EXPECT_EQ(platform::replay::FormatScriptLine(key), "key hash");
  key.key = platform::ExtendedKey(static_cast<char>(platform::scan::kF1 + 9));
  EXPECT_EQ(platform::replay::FormatScriptLine(key), "key f10");
}

}  // namespace
