// The failure dialog's lines: a message as long as the terminal shows it, wrapped to fit a small
// screen.
#include "platform/desktop/dialog_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using platform::desktop::kDialogColumns;
using platform::desktop::WrappedForDialog;

TEST(WrappedForDialog, BreaksAtSpacesThenAfterSlashesAndKeepsTheMessagesOwnLines) {
  struct Case {
    const char* message;
    std::size_t columns;
    const char* wrapped;
  };
  const Case cases[] = {
      {"Disk full: jackpot.odf", 60, "Disk full: jackpot.odf"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"one two three", 7, "one two\nthree"},  // a line exactly as long as the columns
      {"one  two", 4, "one\ntwo"},             // the spaces at a break are dropped
      {"first line\nGame folder: /home/a", 12, "first line\nGame folder:\n/home/a"},
      {"/home/player/.local/share/korvell", 14, "/home/player/\n.local/share/\nkorvell"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},  // no space or slash: cut at the columns
      {"", 10, ""},
      {"a\n\nb", 10, "a\n\nb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrappedForDialog(c.message, c.columns), c.wrapped) << c.message;
  }
}

// What the terminal shows of a refused jackpot and the folder under it: every line of the dialog
// within the columns, and the same words in the same order.
TEST(WrappedForDialog, ALongFailureKeepsEveryWordWithinTheColumns) {
  const std::string message =
      "jackpot.odf, record 1 (the jackpot): Overflow at every play; to start afresh see "
      "\"Resetting money or colours\" in man korvell or the README\n"
      "Game folder: /home/a-player-with-a-long-name/.local/share/korvell";
  const std::string wrapped = WrappedForDialog(message);
  std::istringstream lines(wrapped);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LE(line.size(), kDialogColumns) << line;
  }
  EXPECT_GE(count, 4);
  auto words = [](std::string text) {
    for (char& c : text) c = c == '\n' ? ' ' : c;
    std::istringstream in(text);
    std::string all, w;
    while (in >> w) all += w + (w.back() == '/' ? "" : " ");
    return all;
  };
  EXPECT_EQ(words(wrapped), words(message));
}

}  // namespace
