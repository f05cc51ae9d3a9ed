"""The page's program carries none of libc++'s streams, locales or file system: they would more
than double the bytes of a phone's first visit. The names come from korvell-names.wasm, the
program linked the same way with its function names.

  /usr/bin/python3 tests/web/program_libraries_test.py   (after scripts/web --build-only)
"""

import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NAMED = os.path.join(ROOT, "build", "web", "programs", "korvell-names.wasm")


def leb128(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def function_names(path):
    """The names of the function-names subsection of the module's "name" section."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\0asm\1\0\0\0":
        raise ValueError(path + " is not a WebAssembly module")
    names = []
    at = 8
    while at < len(data):
        section = data[at]
        size, at = leb128(data, at + 1)
        end = at + size
        if section == 0:
            length, inner = leb128(data, at)
            if data[inner:inner + length] == b"name":
                inner += length
                while inner < end:
                    kind = data[inner]
                    part, inner = leb128(data, inner + 1)
                    if kind == 1:
                        count, p = leb128(data, inner)
                        for _ in range(count):
                            _, p = leb128(data, p)
                            length, p = leb128(data, p)
                            names.append(data[p:p + length].decode("utf-8", "replace"))
                            p += length
                    inner += part
        at = end
    return names


class ProgramLibraries(unittest.TestCase):
    def test_no_streams_locales_or_file_system(self):
        names = function_names(NAMED)
        self.assertGreater(len(names), 1000, "the names build has lost its names")
        for part in ("basic_ios", "basic_streambuf", "std::__2::locale", "::filesystem::"):
            found = [n for n in names if part in n]
            self.assertEqual(found[:5], [], part)


if __name__ == "__main__":
    unittest.main()
