"""The page's program carries none of libc++'s streams, locales or file system: they would more
than double the bytes of a phone's first visit. The names come from korvell-names.wasm, the
program linked the same way with its function names.

  /usr/bin/python3 tests/web/program_libraries_test.py   (after scripts/web --build-only)
"""

import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NAMED = os.path.join(ROOT, "build", "web", "programs", "korvell-names.wasm")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from wasm_functions import function_names  # noqa: E402


class ProgramLibraries(unittest.TestCase):
    def test_no_streams_locales_or_file_system(self):
        names = function_names(NAMED)
        self.assertGreater(len(names), 1000, "the names build has lost its names")
        for part in ("basic_ios", "basic_streambuf", "std::__2::locale", "::filesystem::"):
            found = [n for n in names if part in n]
            self.assertEqual(found[:5], [], part)


if __name__ == "__main__":
    unittest.main()
