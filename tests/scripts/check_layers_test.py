"""scripts/check-layers on small trees of its own: a table of four folders and files that keep to
it or cross it. Run by ctest with Debian's python3: /usr/bin/python3 check_layers_test.py."""
import os
import subprocess
import tempfile
import textwrap
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts',
                     'check-layers')

TABLE = textwrap.dedent('''\
    # Architecture

    Text before the table, with a `high/` in it that is no row.

    | Folder | Library, namespace | Holds | May include |
    |---|---|---|---|
    | `low/` | `korvell_low` | the bottom | its own files only |
    | `high/` | `korvell_high` | above it, `high/sub/` apart | `low/`; SDL2 |
    | `high/sub/` | `korvell_sub` | a folder inside | `high/`, one file `other/one.h` |
    | `other/` | `korvell_other` | beside | `low/` |
    | `top/`, `top2/` | programs | the top | every folder above |

    Text after the table, naming `top/` again.
    ''')

# A tree that keeps to the table: every include allowed, every library static.
GOOD = {
    'low/a.h': '#pragma once\n',
    'low/a.cpp': '#include "low/a.h"\n#include <vector>\n',
    'high/b.h': '#include "low/a.h"\n',
    'high/sub/c.cpp': '#include "high/b.h"\n#include "other/one.h"\n',
    'other/one.h': '#include "low/a.h"\n',
    'other/two.h': '#pragma once\n',
    'top/main.cpp': '#include "high/sub/c.cpp"\n#include "other/two.h"\n  #  include "low/a.h"\n',
    'top2/main.cpp': '#include "high/b.h"\n',
    'build/generated.cpp': '#include "nowhere/at-all.h"\n',  # the build's own, never read
    'low/CMakeLists.txt': 'add_library(korvell_low STATIC a.cpp)\n',
    'high/CMakeLists.txt': 'add_library(korvell_high INTERFACE)\n',
    'top/CMakeLists.txt': 'add_executable(top main.cpp)\ntarget_link_libraries(top PRIVATE all)\n',
    # An umbrella outside the table, which a program may link as it may link all it holds.
    'CMakeLists.txt': 'add_library(all INTERFACE)\ntarget_link_libraries(all INTERFACE korvell_high '
                      'korvell_low SDL2::SDL2)\n',
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'docs'))
        with open(os.path.join(root, 'docs', 'architecture.md'), 'w') as f:
            f.write(TABLE)
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        r = subprocess.run(['/usr/bin/python3', CHECK, root], capture_output=True, text=True)
        return r.returncode, r.stdout


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_table_passes_silently(self):
        self.assertEqual(run_check(GOOD), (0, ''))

    def test_each_wrong_include_fails_with_its_place(self):
        cases = [
            ('an include up a layer', 'low/a.cpp', '#include "high/b.h"\n',
             'low/a.cpp:1: high/b.h: low/ may not include high/ (docs/architecture.md)'),
            ('a folder inside its parent is a folder of its own', 'high/b.h',
             '#pragma once\n#include "high/sub/c.cpp"\n',
             'high/b.h:2: high/sub/c.cpp: high/ may not include high/sub/ (docs/architecture.md)'),
            ('one file of a folder allows no other', 'high/sub/c.cpp', '#include "other/two.h"\n',
             'high/sub/c.cpp:1: other/two.h: high/sub/ may not include other/ '
             '(docs/architecture.md)'),
            ('a folder allowed to one does not allow what it includes', 'other/one.h',
             '#include "high/b.h"\n',
             'other/one.h:1: high/b.h: other/ may not include high/ (docs/architecture.md)'),
            ('a program beside another', 'top2/main.cpp', '#include "top/main.cpp"\n',
             'top2/main.cpp:1: top/main.cpp: top2/ may not include top/ (docs/architecture.md)'),
            ('a file that is not there', 'high/b.h', '#include "low/gone.h"\n',
             'high/b.h:1: low/gone.h: no such file (an include names its path from the top)'),
            ('a folder the table does not hold', 'loose/d.cpp', '#include "low/a.h"\n',
             'loose/d.cpp: its folder is not in the table of docs/architecture.md'),
            ('an include of the tree in angle brackets', 'low/a.cpp', '#include <high/b.h>\n',
             'low/a.cpp:1: high/b.h: low/ may not include high/ (docs/architecture.md)'),
        ]
        for what, name, text, said in cases:
            with self.subTest(what):
                files = dict(GOOD)
                files[name] = text
                self.assertEqual(run_check(files), (1, said + '\n'))

    def test_an_include_of_a_folder_the_table_does_not_hold_fails(self):
        files = dict(GOOD, **{'loose/d.h': '#pragma once\n'})
        files['high/b.h'] = '#include "loose/d.h"\n'
        status, said = run_check(files)
        self.assertEqual(status, 1)
        self.assertIn('high/b.h:1: loose/d.h: its folder is not in the table', said)

    def test_each_wrong_link_fails_with_its_place(self):
        cases = [
            ('a library up a layer', 'low/CMakeLists.txt',
             'add_library(korvell_low STATIC a.cpp)\ntarget_link_libraries(korvell_low PUBLIC\n'
             '  korvell_high)\n',
             'low/CMakeLists.txt:2: korvell_low (low/) may not link korvell_high (high/) '
             '(docs/architecture.md)'),
            ('through an umbrella', 'other/CMakeLists.txt',
             'add_library(korvell_other STATIC one.cpp)\n'
             'target_link_libraries(korvell_other PRIVATE all)\n',
             'other/CMakeLists.txt:2: korvell_other (other/) may not link korvell_high (high/) '
             '(docs/architecture.md)'),
        ]
        for what, name, text, said in cases:
            with self.subTest(what):
                files = dict(GOOD)
                files[name] = text
                self.assertEqual(run_check(files), (1, said + '\n'))

    def test_a_library_that_is_not_static_fails(self):
        for line in ('add_library(korvell_low a.cpp)\n', 'add_library(korvell_low SHARED a.cpp)\n',
                     'add_library(\n  korvell_low\n  a.cpp\n)\n'):
            with self.subTest(line):
                files = dict(GOOD)
                files['low/CMakeLists.txt'] = '# The bottom.\n' + line
                self.assertEqual(run_check(files),
                                 (1, 'low/CMakeLists.txt:2: the library korvell_low is not '
                                     'STATIC\n'))


if __name__ == '__main__':
    unittest.main()
