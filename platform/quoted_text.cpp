/*
 * Makes text printable in one pass from left to right, keeping no state between calls. Quoted
 * decodes one UTF-8 sequence at a time, then copies it, doubles it or escapes its bytes, as the
 * decoder and the visibility test decide.
 */
#include "platform/quoted_text.h"

#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

// The length of the UTF-8 sequence at the start of text and its code point, or 0 when it is none.
std::size_t Utf8Sequence(std::string_view text, char32_t& point) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t first = byte(0);
  std::size_t length = first < 0x80                     ? 1
                       : first >= 0xC2 && first <= 0xDF ? 2
                       : first >= 0xE0 && first <= 0xEF ? 3
                       : first >= 0xF0 && first <= 0xF4 ? 4
                                                        : 0;
  if (length == 0 || length > text.size()) return 0;
  // The mask keeps the lead byte's payload bits: E2 82 AC starts as 2 and ends as 0x20AC.
  point = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3F);
  }
  // Indexed by length, so that an overlong form such as E0 80 80 is refused.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

// Control characters of either range, and the marks that reorder what follows them on screen.
bool Shown(char32_t point) {
  if (point < 0x20 || (point >= 0x7F && point < 0xA0)) return false;
  if (point >= 0x202A && point <= 0x202E) return false;
  return !(point >= 0x2066 && point <= 0x2069);
}

void AppendEscape(std::string& out, uint8_t byte) {
  switch (byte) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02x", byte);
      out += text;
  }
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  // The limit counts input bytes at a sequence's start: one starting at byte 79 is still taken
  // whole, and escapes can make the output longer.
  while (i < text.size() && i < kMostQuotedBytes) {
    char32_t point = 0;
    const std::size_t length = Utf8Sequence(text.substr(i), point);
    if (length == 0 || !Shown(point)) {
      // After a bad byte, decoding resumes at the very next one; a hidden character has all its
      // bytes escaped.
      const std::size_t bytes = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < bytes; ++k) AppendEscape(out, static_cast<uint8_t>(text[i + k]));
      i += bytes;
    } else if (point == '\\') {
      // Doubled, so that a backslash in the text can't pass for an escape.
      out += "\\\\";
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace platform
