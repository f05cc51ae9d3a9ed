"""scripts/web-asyncify-list on a small program of its own, built as the page's program is
(em++ -Oz -flto, exceptions caught, Asyncify) and run in node: it waits through a virtual call, a
std::function, a plain function pointer, a call that may throw inside a try and a plain call, and
computes what it draws without waiting. The list holds every function on the stack at a wait and
none of the rest; the program built with it runs to its end, and built with a function of the
list left out it stops at once (Asyncify's assertions), where the release build would go wrong
without a word.
Run by ctest with Debian's python3: /usr/bin/python3 web_asyncify_list_test.py."""
import os
import subprocess
import tempfile
import textwrap
import unittest

LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts',
                    'web-asyncify-list')

PROGRAM = textwrap.dedent('''\
    #include <cstdio>
    #include <functional>
    #include <stdexcept>

    extern "C" void fixture_wait(int ms);

    struct Backend {
      virtual ~Backend() = default;
      virtual void Pause(int ms) = 0;
      virtual void Flush() = 0;
    };
    struct NodeBackend : Backend {
      void Pause(int ms) override { fixture_wait(ms); }
      void Flush() override { fixture_wait(0); }
    };

    Backend* backend = nullptr;
    std::function<void()> hook;
    void (*plainHook)() = nullptr;
    int drawn = 0;

    __attribute__((noinline)) void Pause(int ms) { backend->Pause(ms); }
    __attribute__((noinline)) int Draw(int step) { return drawn += step * 3 % 7; }
    __attribute__((noinline)) void Step(int step) {
      if (step == 2) throw std::runtime_error("a step the loop takes back");
      Pause(1);
    }
    __attribute__((noinline)) void Loop() {
      for (int step = 0; step < 4; ++step) {
        Draw(step);
        backend->Flush();
        try {
          Step(step);
        } catch (const std::runtime_error&) {
          hook();
          plainHook();
        }
      }
    }

    int main() {
      NodeBackend node;
      backend = &node;
      hook = [] { Pause(2); };
      plainHook = [] { Pause(3); };
      Loop();
      std::printf("done %d\\n", drawn);
      return 0;
    }
    ''')

LIBRARY = textwrap.dedent('''\
    mergeInto(LibraryManager.library, {
      fixture_wait: function (ms) {
        return Asyncify.handleSleep(function (wakeUp) { setTimeout(wakeUp, ms); });
      },
    });
    ''')


class AsyncifyListTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory(prefix='korvell-asyncify-')
        d = cls.dir.name
        for name, text in (('program.cpp', PROGRAM), ('library.js', LIBRARY)):
            with open(os.path.join(d, name), 'w', encoding='utf-8') as f:
                f.write(text)
        cls.flags = ['-Oz', '-flto', '-fexceptions']
        cls.link_flags = [*cls.flags, '-sDISABLE_EXCEPTION_CATCHING=0', '-sENVIRONMENT=node',
                          '-sASYNCIFY', "-sASYNCIFY_IMPORTS=['fixture_wait']",
                          '--js-library', os.path.join(d, 'library.js')]
        cls.object = os.path.join(d, 'program.o')
        cls.em(['-c', os.path.join(d, 'program.cpp'), '-o', cls.object, *cls.flags])
        # The program as Asyncify sees it: instrumented nowhere, with its functions' names.
        names = os.path.join(d, 'names.js')
        cls.em([cls.object, '-o', names, *cls.link_flags, '--profiling-funcs',
                "-sASYNCIFY_ONLY=['no function']"])
        cls.listed = subprocess.run(
            ['/usr/bin/python3', LIST, os.path.join(d, 'names.wasm'), 'fixture_wait', cls.object],
            check=True, capture_output=True, text=True).stdout.splitlines()

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    @staticmethod
    def em(args):
        env = {**os.environ, 'NODE_PATH': '/usr/share/nodejs'}
        subprocess.run(['em++', *args], check=True, capture_output=True, text=True, env=env)

    def built_with(self, names, *extra):
        """The program linked with only those functions instrumented; what node prints."""
        d = self.dir.name
        listing = os.path.join(d, 'only.txt')
        with open(listing, 'w', encoding='utf-8') as f:
            f.write(''.join(f'{n}\n' for n in names))
        js = os.path.join(d, 'program.js')
        self.em([self.object, '-o', js, *self.link_flags, f'-sASYNCIFY_ONLY=@{listing}', *extra])
        # Node's own fetch takes the program's path for a URL: the runtime reads the file instead.
        return subprocess.run(['node', '--no-experimental-fetch', js], capture_output=True, text=True,
                              timeout=60, check=False)

    def test_the_list_holds_every_function_on_the_stack_at_a_wait_and_nothing_else(self):
        # Loop() is main's own code once inlined.
        for waiting in ('main', 'Step(int)', 'Pause(int)', 'NodeBackend::Pause(int)',
                        'NodeBackend::Flush()', 'main::$_1::__invoke()',
                        'std::__2::function<void ()>::operator()() const'):
            self.assertIn(waiting, self.listed)
        self.assertTrue(any(n.startswith('std::__2::__function::__func<main::$_0') for n in self.listed),
                        self.listed)
        self.assertNotIn('Draw(int)', self.listed)
        self.assertNotIn('fixture_wait', self.listed)

    def test_the_program_built_with_the_list_runs_and_without_one_of_it_stops_loudly(self):
        ran = self.built_with(self.listed, '-sASSERTIONS=1')
        self.assertEqual((ran.returncode, ran.stdout), (0, 'done 11\n'), ran.stderr[-500:])
        ran = self.built_with([n for n in self.listed if n != 'Pause(int)'], '-sASSERTIONS=1')
        self.assertNotEqual(ran.returncode, 0)
        self.assertIn('unreachable', ran.stderr)
        self.assertNotIn('done', ran.stdout)

    def test_the_program_built_with_the_list_is_smaller_than_asyncify_alone_makes_it(self):
        d = self.dir.name
        self.assertEqual(self.built_with(self.listed).stdout, 'done 11\n')
        listed_size = os.path.getsize(os.path.join(d, 'program.wasm'))
        self.em([self.object, '-o', os.path.join(d, 'program.js'), *self.link_flags])
        self.assertLess(listed_size, os.path.getsize(os.path.join(d, 'program.wasm')))


if __name__ == '__main__':
    unittest.main(verbosity=2)
