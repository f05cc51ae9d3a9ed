#!/usr/bin/python3
"""The page's recordings in headless Chromium against the headless driver of the native build: a
game recorded in the page replays headless to the same screens at every poll and the same state
file, a game recorded headless replays in the page to the same screens on a folder of its own,
a stranger's recording that korvell-headless refuses is refused on the page's notice by its line,
and the recordings kept are saved as files.

  /usr/bin/python3 tests/web/recording_test.py   (after scripts/web --build-only and the release build)
"""

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import page_support as support
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait
from page_support import click_units, open_game, settle, stored_file

FIRST_LAMP = (548, 10)
THIRD_LAMP = (620, 10)
SELECT_COLOUR_71 = (560, 50)
RED_PLUS = (376, 85)
SAVE_COLOUR = (500, 130)
COLOUR_EXIT = (550, 15)
WIN_CLOCK = '1185'  # a play at 0:19:45 draws digits that win on the first-install cards
STILL_CLOCK = '43200'  # a play at noon wins nothing: the screen is still after it
# A session through what a recording must carry: the page hidden (which saves), a colour mixed and
# saved in the colour changer, the bankroll reset (a right click on the third lamp), a play with
# wins, and the game ended by the first lamp. The cards that won are animated from then on: the
# game is never still again.
AFTER_THE_HIDE = [(*FIRST_LAMP, 'right'), SELECT_COLOUR_71, RED_PLUS, SAVE_COLOUR, COLOUR_EXIT,
                  (*THIRD_LAMP, 'right')]
PLAY_SECONDS = 6  # the draw of six digits, a note each, and the wins shown
REPLAY_HELP = 'This recording cannot be replayed. Your game is as you left it.'


def click_lines(clicks):
    return [line for x, y, *button in clicks
            for line in (f'click {button[0] if button else "left"} {x} {y}', 'pass 2')]


def session_lines():
    """The session for the headless driver, ended by the first lamp."""
    return ['pass', 'hide', 'pass', *click_lines(AFTER_THE_HIDE), *click_lines([THIRD_LAMP]),
            f'wait {PLAY_SECONDS}', *click_lines([FIRST_LAMP])]


def notice(driver):
    """The notice's text, its help, its first button and whether it offers to start afresh."""
    return driver.execute_script("""
        const text = (id) => document.getElementById(id).textContent;
        return [text('notice-text'), text('notice-help'), text('start-again'),
                !document.getElementById('start-afresh').hidden];""")


def current_recording(driver):
    return bytes(driver.execute_script(
        "return Array.from(window.korvellProbe.program.FS.readFile('/recordings/session.txt'));"))


def wait_kept(driver, timeout=20):
    """Waits until the browser keeps this game's recording as the program has written it; returns
    the recordings kept, oldest first."""
    WebDriverWait(driver, timeout, poll_frequency=0.1).until(
        lambda d: (kept := support.kept_recordings(d)) and kept[-1][1] == current_recording(d))
    return support.kept_recordings(driver)


class _InABrowser(support.InABrowser):
    def scratch(self):
        folder = tempfile.mkdtemp(prefix='korvell-recording-')
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    def click_all(self, clicks):
        for x, y, *button in clicks:
            self.assertEqual(click_units(self.driver, x, y, *button), '')

    def replay_headless(self, recording):
        """korvell-headless --script on the recording alone: the folder it lays the start out
        in (kept), its screen digests and what it said."""
        folder = self.scratch()
        with open(os.path.join(folder, 'recording.txt'), 'wb') as f:
            f.write(recording)
        run = subprocess.run([support.HEADLESS, '--dir', 'game', '--script', 'recording.txt',
                              '--screens', 'screens.txt'], cwd=folder, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(os.path.join(folder, 'screens.txt'), encoding='utf-8') as f:
            return os.path.join(folder, 'game'), f.read(), run.stderr

    def assertSameScreens(self, actual, expected):
        a, e = actual.splitlines(), expected.splitlines()
        differing = next((i for i, (x, y) in enumerate(zip(a, e)) if x != y), None)
        self.assertIsNone(differing, f'the screens differ first at {a[differing] if differing is not None else ""}'
                                     f' (expected {e[differing] if differing is not None else ""})')
        self.assertEqual(len(a), len(e), 'the number of polls')
        self.assertGreater(len(a), 10)

    def wait_for_the_hide_save(self):
        WebDriverWait(self.driver, 20, poll_frequency=0.01).until(
            lambda d: d.execute_script('return window.korvellProbe.hidesTaken;') >= 1)
        self.assertEqual(settle(self.driver), '')


class PageRecordingTest(_InABrowser):
    """A game played in the page is recorded, kept in the browser, and replays anywhere."""

    def test_a_game_recorded_in_the_page_replays_headless_to_the_same_screens_and_state_file(self):
        open_game(self.driver, f'{self.url}?clock={WIN_CLOCK}&screens')
        support.hide_page(self.driver)
        self.wait_for_the_hide_save()
        support.show_page(self.driver)
        self.click_all(AFTER_THE_HIDE)
        support.press_units(self.driver, *THIRD_LAMP)
        time.sleep(PLAY_SECONDS)
        support.press_units(self.driver, *FIRST_LAMP)
        self.assertRegex(support.wait_ended(self.driver), 'has ended')
        screens = support.page_screens(self.driver)
        kept = wait_kept(self.driver)
        self.assertEqual(len(kept), 1)
        recording = kept[0][1]
        for line in (b'\nstart jackpot.odf ', b'\nhide\n', b'\nmove 548 10\npass\ndown right\n',
                     b'\nmove 620 10\npass\ndown right\n', b'\ndown left\nreads '):
            self.assertIn(line, recording)
        folder, replayed, said = self.replay_headless(recording)
        self.assertSameScreens(replayed, screens)
        with open(os.path.join(folder, 'jackpot.odf'), 'rb') as f:
            self.assertEqual(f.read(), stored_file(self.driver, 'jackpot.odf'),
                             "the replay's jackpot.odf and the one the page stored")

    def test_the_page_keeps_this_games_recording_and_the_four_before_it(self):
        open_game(self.driver, self.url)
        starts = []
        for _ in range(6):
            starts.append(wait_kept(self.driver)[-1][0])
            support.mark_page(self.driver)
            self.driver.refresh()
            support.wait_for_new_page(self.driver)
            settle(self.driver)
        kept = wait_kept(self.driver)
        self.assertEqual(len(kept), 5)
        self.assertEqual([k for k, _ in kept[:-1]], starts[2:])
        self.assertEqual(kept[-1][1], current_recording(self.driver))

    def downloads(self):
        folder = self.scratch()
        self.driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': folder})
        return folder

    def downloaded(self, folder):
        WebDriverWait(self.driver, 20, poll_frequency=0.1).until(
            lambda d: glob.glob(os.path.join(folder, 'korvell-recording-*.txt')))
        file, = glob.glob(os.path.join(folder, 'korvell-recording-*.txt'))
        with open(file, 'rb') as f:
            return f.read()

    def test_the_recordings_control_saves_this_game_by_the_keyboard(self):
        saved_to = self.downloads()
        open_game(self.driver, f'{self.url}?clock={STILL_CLOCK}')
        self.assertEqual(click_units(self.driver, *THIRD_LAMP), '')
        button = self.driver.find_element(By.CSS_SELECTOR, '#bar .recordings-open')
        button.send_keys('\n')  # focused and pressed: the control is the keyboard's too
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return document.getElementById('recordings').open;"))
        item = self.driver.find_element(By.CSS_SELECTOR, '#recordings-list li')
        self.assertRegex(item.text, r'^This game, from .* \(\d+ KB\) Save$')
        item.find_element(By.TAG_NAME, 'button').send_keys(' ')
        self.assertEqual(self.downloaded(saved_to), current_recording(self.driver))

    def test_after_a_failure_the_notice_saves_a_recording_that_replays_to_the_same_failure(self):
        saved_to = self.downloads()
        support.open_origin(self.driver, self.url)
        support.put_stored_file(self.driver, 'jackpot.odf', support.site_folder()['jackpot.odf'][:200])
        self.driver.get(self.url)
        said = settle(self.driver)
        self.assertNotEqual(said, '')
        save = self.driver.find_element(By.ID, 'save-recording')
        self.assertTrue(save.is_displayed())
        self.assertEqual(save.text, 'Save a recording of this game to send with your report')
        save.click()
        recording = self.downloaded(saved_to)
        folder = self.scratch()
        with open(os.path.join(folder, 'recording.txt'), 'wb') as f:
            f.write(recording)
        run = subprocess.run([support.HEADLESS, '--dir', 'game', '--script', 'recording.txt'],
                             cwd=folder, capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn(f'korvell-headless: {said}\n', run.stderr)


class PageReplayTest(_InABrowser):
    """A recording the player chooses replays in the page, on a folder of its own."""

    def headless_recording(self):
        """A session recorded by the headless driver on a fresh folder: its recording and screens."""
        folder = support.run_headless_for(self, session_lines(), [
            '--clock', WIN_CLOCK, '--record', 'recording.txt', '--screens', 'screens.txt'])
        with open(os.path.join(folder, 'out', 'recording.txt'), 'rb') as f:
            recording = f.read()
        with open(os.path.join(folder, 'out', 'screens.txt'), encoding='utf-8') as f:
            return recording, f.read()

    def test_a_recording_made_headless_replays_in_the_page_to_the_same_screens_and_back(self):
        recording, screens = self.headless_recording()
        open_game(self.driver, f'{self.url}?screens')
        self.assertRegex(click_units(self.driver, *FIRST_LAMP), 'has ended')
        players = stored_file(self.driver, 'jackpot.odf')
        support.mark_page(self.driver)
        support.drop_file(self.driver, 'a game of mine.txt', recording)
        support.wait_for_new_page(self.driver)
        self.assertEqual(self.driver.find_element(By.ID, 'replay-name').text,
                         'Replaying a game of mine.txt')
        self.assertEqual(support.wait_ended(self.driver), 'The replay has ended.')
        self.assertSameScreens(support.page_screens(self.driver), screens)
        # The replay played on a folder of its own: the player's is as it was, and recorded nothing.
        self.assertEqual(stored_file(self.driver, 'jackpot.odf'), players)
        self.assertEqual(len(support.kept_recordings(self.driver)), 1)
        self.assertEqual(notice(self.driver)[2:], ['Back to your game', False])
        support.mark_page(self.driver)
        self.driver.find_element(By.ID, 'start-again').click()
        support.wait_for_new_page(self.driver)
        self.assertEqual(settle(self.driver), '')
        self.assertNotIn('replay', self.driver.current_url)

    def test_a_recording_of_another_version_is_said_in_the_replays_bar_as_headless_says_it(self):
        recording, screens = self.headless_recording()
        head, _, tail = recording.partition(b'\nversion ')
        older = head + b'\nversion 0.9.0' + tail[tail.index(b'\n'):]
        _, replayed, said = self.replay_headless(older)
        self.assertEqual(replayed, screens)
        said = said.strip().removeprefix('korvell-headless: ')
        self.assertRegex(said, r'^the replay may not show the game that was recorded: it was recorded with version')
        open_game(self.driver, self.url)
        support.mark_page(self.driver)
        support.drop_file(self.driver, 'older.txt', older)
        support.wait_for_new_page(self.driver)
        bar = self.driver.find_element(By.CSS_SELECTOR, '#bar .replay-said')
        self.assertEqual(bar.get_attribute('textContent'), said)
        self.assertTrue(bar.is_displayed())
        self.assertEqual(support.wait_ended(self.driver), 'The replay has ended.')

    def test_a_stranger_recording_is_refused_on_the_notice_by_its_line_as_headless_refuses_it(self):
        recording, _ = self.headless_recording()
        head, _, tail = recording.partition(b'\nstart jackpot.odf ')
        cases = [
            ('a folder in a name', head + b'\nstart ../jackpot.odf ' + tail),
            ('more bytes than it says', head + b'\nstart jackpot.odf 25900' + tail[len(b'25984'):]),
            ('no file the game reads', head + b'\nstart notes.sh ' + tail),
        ]
        folder = self.scratch()
        open_game(self.driver, self.url)
        for i, (what, bad) in enumerate(cases):
            with self.subTest(what):
                name = f'bad {i}.txt'
                with open(os.path.join(folder, name), 'wb') as f:
                    f.write(bad)
                run = subprocess.run([support.HEADLESS, '--script', name], cwd=folder,
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 2)
                said = run.stderr.strip().removeprefix('korvell-headless: ')
                self.assertRegex(said, rf'^bad {i}\.txt:\d+: start: ')
                support.mark_page(self.driver)
                if i == 0:  # the file picker
                    self.driver.find_element(By.ID, 'replay-file').send_keys(os.path.join(folder, name))
                else:
                    support.drop_file(self.driver, name, bad)
                support.wait_for_new_page(self.driver)
                self.assertEqual(support.wait_ended(self.driver), said)
                self.assertEqual(notice(self.driver)[1:], [REPLAY_HELP, 'Back to your game', False])
                support.mark_page(self.driver)
                self.driver.find_element(By.ID, 'start-again').send_keys(' ')
                support.wait_for_new_page(self.driver)
                self.assertEqual(settle(self.driver), '')


if __name__ == '__main__':
    unittest.main(verbosity=2)
