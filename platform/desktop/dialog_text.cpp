#include "platform/desktop/dialog_text.h"

namespace platform::desktop {

namespace {

// Where a piece of at most columns characters from the start of text ends: after the last space
// in reach (the space itself dropped by the caller), else after the last "/", else at columns.
std::size_t BreakAt(std::string_view text, std::size_t columns) {
  if (text.size() <= columns) return text.size();
  const std::size_t space = text.rfind(' ', columns);
  if (space != std::string_view::npos && space > 0) return space;
  const std::size_t slash = text.rfind('/', columns - 1);
  if (slash != std::string_view::npos && slash > 0) return slash + 1;
  return columns;
}

void AppendWrapped(std::string_view line, std::size_t columns, std::string& out) {
  for (bool first = true; first || !line.empty(); first = false) {
    if (!first) out += '\n';
    const std::size_t end = BreakAt(line, columns);
    std::string_view piece = line.substr(0, end);
    while (piece.size() > 1 && piece.back() == ' ') piece.remove_suffix(1);
    out.append(piece);
    line.remove_prefix(end);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
}

}  // namespace

std::string WrappedForDialog(std::string_view message, std::size_t columns) {
  if (columns == 0) columns = 1;
  std::string out;
  for (;;) {
    const std::size_t end = message.find('\n');
    AppendWrapped(message.substr(0, end), columns, out);
    if (end == std::string_view::npos) return out;
    out += '\n';
    message.remove_prefix(end + 1);
  }
}

}  // namespace platform::desktop
