// Debian's emscripten 3.1.6 ships libc++ 13, which lacks C++20's std::bit_cast (libc++ 14 has
// it). The web build includes this before every source so the game compiles unchanged; the
// compiler's own builtin does the work, as libc++ 14's std::bit_cast does.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <bit>
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
