"""The build's version in every way of getting the source: a clone, a shallow clone, an archive made
by `git archive` and a bare copy of the tree, on a small history of its own made with this tree's
packaging/version.cmake, packaging/archive-version and .gitattributes; and the manual pages of the
real build. Run by ctest with Debian's python3, given KORVELL_CMAKE, KORVELL_BUILD_DIR and
KORVELL_VERSION (the build's version) in the environment."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
CMAKE = os.environ.get('KORVELL_CMAKE', 'cmake')
FILES = ['packaging/version.cmake', 'packaging/archive-version', '.gitattributes']
PROJECT = 'cmake_minimum_required(VERSION 3.25)\n' \
          'project(korvell VERSION 1.0.0 LANGUAGES NONE)\n' \
          'include(packaging/version.cmake)\n'
# The commits of the history, each (name, its parents, its time): the release, a commit on it, two
# branches from that, their merge. Their times are what git would give them made in this order.
DAY = 1798000000  # 23 December 2026, 04:26:40 UTC
HISTORY = [
    ('release', [], DAY),
    ('next', ['release'], DAY + 60),
    ('left', ['next'], DAY + 3600),
    ('right', ['next'], DAY + 7200),
    ('merge', ['left', 'right'], DAY + 86400),
]


def git(folder, *args, when=None):
    env = dict(os.environ, GIT_AUTHOR_NAME='t', GIT_AUTHOR_EMAIL='t@t.invalid',
               GIT_COMMITTER_NAME='t', GIT_COMMITTER_EMAIL='t@t.invalid')
    for name in ('GIT_DIR', 'GIT_WORK_TREE', 'GIT_INDEX_FILE'):
        env.pop(name, None)
    if when is not None:
        env['GIT_AUTHOR_DATE'] = env['GIT_COMMITTER_DATE'] = f'@{when} +0000'
    return subprocess.run(['git', '-C', folder, *args], env=env, check=True, capture_output=True,
                          text=True).stdout.strip()


def version_of(tree):
    """The version that configuring the tree says, and its configure output."""
    run = subprocess.run([CMAKE, '-S', tree, '-B', os.path.join(tree, 'b')], capture_output=True,
                         text=True, check=True)
    found = re.search(r"The package's version: (\S+)", run.stdout)
    assert found, run.stdout + run.stderr
    return found.group(1), run.stdout + run.stderr


def sorts_before(a, b):
    return subprocess.run(['dpkg', '--compare-versions', a, 'lt', b]).returncode == 0


class Versions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix='korvell-version-')
        cls.repo = os.path.join(cls.work, 'repo')
        os.makedirs(os.path.join(cls.repo, 'packaging'))
        for name in FILES:
            shutil.copy(os.path.join(SOURCE, name), os.path.join(cls.repo, name))
        with open(os.path.join(cls.repo, 'CMakeLists.txt'), 'w') as f:
            f.write(PROJECT)
        git(cls.repo, 'init', '-q', '-b', 'main')
        cls.hashes = {}
        for name, parents, when in HISTORY:
            if parents:
                git(cls.repo, 'checkout', '-q', '--detach', cls.hashes[parents[0]])
            if len(parents) == 2:
                git(cls.repo, 'merge', '-q', '--no-ff', '-m', name, cls.hashes[parents[1]],
                    when=when)
            else:
                with open(os.path.join(cls.repo, name), 'w') as f:
                    f.write(name + '\n')
                git(cls.repo, 'add', '-A')
                git(cls.repo, 'commit', '-q', '-m', name, when=when)
            cls.hashes[name] = git(cls.repo, 'rev-parse', 'HEAD')
            git(cls.repo, 'branch', '-q', '-f', name)
        git(cls.repo, 'tag', 'v1.0.0', cls.hashes['release'])
        git(cls.repo, 'checkout', '-q', 'merge')

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def clone(self, name, *options):
        folder = tempfile.mkdtemp(prefix='clone-', dir=self.work)
        os.rmdir(folder)
        git(self.work, 'clone', '-q', *options, '--branch', name, 'file://' + self.repo, folder)
        return folder

    def archive(self, name):
        folder = tempfile.mkdtemp(prefix='archive-', dir=self.work)
        tar = subprocess.run(['git', '-C', self.repo, 'archive', name], check=True,
                             capture_output=True).stdout
        subprocess.run(['tar', '-x', '-C', folder], input=tar, check=True)
        return folder

    def expected(self, name):
        if name == 'release':
            return '1.0.0'
        stamp = dict((n, w) for n, _, w in HISTORY)[name]
        return '1.0.0+git' + time.strftime('%Y%m%d.%H%M%S', time.gmtime(stamp)) + '.' + \
            self.hashes[name][:7]

    def test_every_way_of_getting_a_commit_says_its_version(self):
        # Branch names and the release tag: a shallow clone of the release has its tag.
        for name, tag in [('next', 'next'), ('merge', 'merge'), ('release', 'v1.0.0')]:
            for way, tree in [('clone', lambda: self.clone(tag)),
                              ('shallow clone', lambda: self.clone(tag, '--depth', '1')),
                              ('archive', lambda: self.archive(tag))]:
                with self.subTest(commit=name, way=way):
                    version, output = version_of(tree())
                    self.assertEqual(version, self.expected(name), output)
                    if way == 'shallow clone':
                        self.assertIn('A shallow clone', output)

    def test_snapshots_sort_in_the_order_of_their_history(self):
        versions = {name: version_of(self.clone(name, '--depth', '1'))[0]
                    for name, _, _ in HISTORY}
        for name, parents, _ in HISTORY:
            for parent in parents:
                with self.subTest(parent=parent, child=name):
                    self.assertTrue(sorts_before(versions[parent], versions[name]))
        # The later branch sorts above the earlier one, whatever their hashes.
        self.assertTrue(sorts_before(versions['left'], versions['right']))
        # Every snapshot installs over the snapshots the commit count once named.
        self.assertTrue(sorts_before('1.0.0+git999.ffffff0', versions['next']))

    def test_a_tree_without_git_or_archive_says_so_and_sorts_below_every_snapshot(self):
        folder = os.path.join(self.work, 'copy')
        shutil.copytree(self.repo, folder, ignore=shutil.ignore_patterns('.git'))
        version, output = version_of(folder)
        self.assertEqual(version, '1.0.0+0.unknown')
        self.assertIn('neither git nor', output)
        self.assertTrue(sorts_before('1.0.0', version))
        self.assertTrue(sorts_before(version, self.expected('next')))


class TheBuild(unittest.TestCase):
    def test_its_manual_pages_and_changelog_name_its_version(self):
        build, version = os.environ['KORVELL_BUILD_DIR'], os.environ['KORVELL_VERSION']
        for page in ['korvell', 'korvell-headless', 'korvell-assets']:
            with self.subTest(page=page):
                with open(os.path.join(build, 'packaging', 'man', page + '.6')) as f:
                    header = f.readline()
                self.assertRegex(header, r'^\.TH \S+ 6 "[A-Z][a-z]+ \d{4}" "korvell ' +
                                 re.escape(version) + '" "Games"$')
        with open(os.path.join(build, 'packaging', 'changelog')) as f:
            self.assertEqual(f.readline(), f'korvell ({version}) unstable; urgency=medium\n')


if __name__ == '__main__':
    unittest.main()
