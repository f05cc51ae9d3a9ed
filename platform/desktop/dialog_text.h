// The text of the failure dialog. A message comes as the terminal shows it, one line for each of
// its parts however long; the dialog is as wide as its longest line, so its lines are wrapped to
// fit a small screen.
#pragma once

#include <string>
#include <string_view>

namespace platform::desktop {

// At most this many characters a line: in the dialog's font, a dialog well inside a screen 640
// pixels wide.
inline constexpr std::size_t kDialogColumns = 60;

// The message's lines, each wrapped at spaces to at most the columns; a longer word (a folder's
// path) is broken after a "/" where it has one in reach, else at the columns.
std::string WrappedForDialog(std::string_view message, std::size_t columns = kDialogColumns);

}  // namespace platform::desktop
