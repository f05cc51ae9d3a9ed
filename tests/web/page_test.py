#!/usr/bin/python3
"""The game's web page in headless Chromium, against the headless driver of the native build:
the same screens pixel for pixel, the same state file bytes, kept in IndexedDB across reloads.

  /usr/bin/python3 tests/web/page_test.py   (after scripts/web --build-only and the release build)
"""

import base64
import json
import os
import re
import shutil
import struct
import tempfile
import time
import unittest

import page_support as support
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait
from page_support import canvas_rgb, click_units, open_game, read_png_rgb, settle, stored_file

# Pointer units of the controls used here.
FIRST_LAMP = (548, 10)
MIDDLE_LAMP = (584, 10)
THIRD_LAMP = (620, 10)
COLOUR_EXIT = (550, 15)
CARD3_ON_OFF = (58, 183)
CARD1_FIRST_DIGIT_UP = (57, 47)
SELECT_COLOUR_71 = (560, 50)
RED_PLUS = (376, 85)
SAVE_COLOUR = (500, 130)
CLOCK = '43200'  # a play at noon draws 9 6 9 7 3 6: no card wins, so the screen is still
STOPLIGHT = 'stoplite.scr'
# What a strict host allows: the site's own files, and the compiling of its WebAssembly.
STRICT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"


def repainted(picture, old=7, new=12):
    """A picture file with every pixel of colour old in colour new: another version's picture.
    After the 7-byte header of the file come the width in bits and the height, then a byte a
    pixel."""
    width, height = struct.unpack_from('<HH', picture, 7)
    end = 11 + width // 8 * height
    changed = picture[:11] + picture[11:end].replace(bytes([old]), bytes([new])) + picture[end:]
    assert changed != picture, f'the picture has no colour {old}'
    return changed
BLANK = (312, 60)  # between the cards: a click there only clears the message line
# A drag along the colour changer's red slider, there and part of the way back.
RED_SLIDER_DRAG = [(200, 85), (240, 85), (300, 86), (262, 84)]
DRAG_SCREENS = (1, 2)  # the steps after which the screens are compared, the slider held
REFUSED = 'this page needs site data to keep your money'


def headless_tones(folder):
    """The tones of the headless run's notes (out/notes.txt): each note 7/16 s of its pitch, then
    1/16 s of rest (frequency 0)."""
    semitone = {'a': 9, 'b': 11, 'c': 0, 'd': 2, 'e': 4, 'f': 5, 'g': 7}
    tones = []
    with open(os.path.join(folder, 'out', 'notes.txt'), encoding='utf-8') as f:
        for line in f.read().strip().split('\n'):
            octave, note = re.search(r' O(\d) ([a-g])$', line, re.IGNORECASE).groups()
            frequency = 440 * 2 ** ((12 * (int(octave) - 3) + semitone[note.lower()] - 9) / 12)
            tones += [(frequency, 7 / 16), (0, 1 / 16)]
    return tones


def click_lines(clicks):
    return [line for x, y, *button in clicks
            for line in (f'click {button[0] if button else "left"} {x} {y}', 'pass')]


def notice(driver):
    """What the page's notice says, its help, and whether it offers to start afresh."""
    return driver.execute_script("""
        const text = (id) => document.getElementById(id).textContent;
        return [text('notice-text'), text('notice-help'), !document.getElementById('start-afresh').hidden];""")


def ended_by_the_first_lamp(test):
    test.assertRegex(click_units(test.driver, *FIRST_LAMP), 'has ended')


class GamePageTest(support.InABrowser):
    """The game in a browser page."""

    def headless(self, lines, options=(), folder=None):
        return support.run_headless_for(self, lines, options, folder)

    def assertSameScreen(self, actual, expected, what):
        """Where two screens differ, for a readable failure."""
        if actual == expected:
            return
        differing = [i // 3 for i in range(0, len(actual), 3) if actual[i:i + 3] != expected[i:i + 3]]
        if len(actual) != len(expected) or not differing:
            self.fail(f'{what}: {len(actual)} bytes of screen, {len(expected)} expected')
        first = differing[0]
        self.fail(f'{what}: {len(differing)} pixels differ, the first at ({first % 320}, {first // 320})')

    def assertStoredStateIs(self, folder):
        """The state file as IndexedDB holds it equals the headless driver's, byte for byte."""
        stored = stored_file(self.driver, 'jackpot.odf')
        with open(os.path.join(folder, 'jackpot.odf'), 'rb') as f:
            expected = f.read()
        self.assertIsNotNone(stored, 'IndexedDB holds no jackpot.odf')
        self.assertEqual(len(stored), len(expected), 'the size of the stored jackpot.odf')
        at = next((i for i, (a, b) in enumerate(zip(stored, expected)) if a != b), -1)
        self.assertLess(at, 0, f"the stored jackpot.odf differs from the headless driver's in record "
                               f'{at // 128 + 1}, byte {at % 128}')

    def click_all(self, clicks):
        for x, y, *button in clicks:
            self.assertEqual(click_units(self.driver, x, y, *button), '')

    def test_a_first_visit_shows_the_start_up_screen_and_stores_the_first_install_jackpot_odf_alone(self):
        folder = self.headless(['screenshot start.png'])
        open_game(self.driver, self.url)
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'start.png')),
                              'start-up screen')
        # The pictures and the font library come from the site at every start; the browser's
        # folder keeps what the player makes.
        self.assertEqual(support.stored_names(self.driver), ['jackpot.odf'])
        self.assertEqual(stored_file(self.driver, 'jackpot.odf'), support.site_folder()['jackpot.odf'],
                         'IndexedDB holds the first-install jackpot.odf as the site ships it')

    def test_copies_of_the_sites_files_that_an_earlier_page_stored_give_way_to_the_sites_and_go(self):
        # The page before this version stored every file of the game folder at the first visit,
        # in the one folder of the whole site, and used the stored copies from then on: here an
        # older stoplight beside the money of a play.
        played = self.headless(click_lines([THIRD_LAMP, FIRST_LAMP]), ['--clock', CLOCK])
        self.headless(['screenshot again.png'], [], played)
        support.open_origin(self.driver, self.url)
        shared = 'korvell'
        for name, data in support.site_folder().items():
            support.put_stored_file(self.driver, name, repainted(data) if name == STOPLIGHT else data, shared)
        with open(os.path.join(played, 'jackpot.odf'), 'rb') as f:
            support.put_stored_file(self.driver, 'jackpot.odf', f.read(), shared)
        open_game(self.driver, self.url)
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(played, 'out', 'again.png')),
                              "the site's stoplight and the stored money")
        self.assertEqual(support.stored_names(self.driver), ['jackpot.odf'])
        self.assertEqual(support.folder_databases(self.driver), [support.folder_database()])
        self.assertStoredStateIs(played)

    def test_a_failure_shows_its_message_on_the_page_as_the_headless_driver_says_it(self):
        folder = self.headless([])
        with open(os.path.join(folder, 'jackpot.odf'), 'rb') as f:
            torn = f.read()[:200]
        with open(os.path.join(folder, 'jackpot.odf'), 'wb') as f:
            f.write(torn)
        said = support.headless_failure(folder)
        self.assertNotEqual(said, '')
        support.open_origin(self.driver, self.url)  # before the game's first visit
        support.put_stored_file(self.driver, 'jackpot.odf', torn)
        self.driver.get(self.url)
        self.assertEqual(settle(self.driver), said)
        self.assertEqual(self.driver.execute_script("return document.getElementById('notice-title').textContent;"),
                         'The Korvell Lottery - error')

    def test_a_second_page_of_the_game_in_the_same_browser_is_refused_while_the_first_is_open(self):
        open_game(self.driver, self.url)
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window('tab')
        second = self.driver.current_window_handle
        self.driver.get(self.url)
        self.assertRegex(settle(self.driver), r'^Permission denied: the game is open in another tab')
        self.driver.switch_to.window(first)
        self.driver.close()
        self.driver.switch_to.window(second)
        self.driver.refresh()
        self.assertEqual(settle(self.driver), '')

    def test_a_click_on_the_third_lamp_plays_the_headless_draw_its_notes_as_tones_at_the_windows_pace(self):
        clicks = [THIRD_LAMP]
        folder = self.headless([*click_lines(clicks), 'screenshot played.png'],
                               ['--clock', CLOCK, '--notes', 'notes.txt'])
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.driver.execute_script("""
            const p = window.korvellProbe, tone = p.tone;
            p.tones = [];
            p.tone = (frequency, seconds, level) => {
              p.tones.push([frequency, seconds, p.audio && p.audio.state]);
              tone(frequency, seconds, level);
            };""")
        start = time.monotonic()
        self.click_all(clicks)
        took = (time.monotonic() - start) * 1000
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'played.png')),
                              'after the play')

        # Each note of the headless run: 7/16 s of its pitch, then 1/16 s of rest, through a sound
        # device that the click started.
        expected = [[frequency, seconds, 'running'] for frequency, seconds in headless_tones(folder)]
        played = self.driver.execute_script('return window.korvellProbe.tones;')
        self.assertEqual(len(played), len(expected))
        for i, ((frequency, seconds, state), want) in enumerate(zip(played, expected)):
            self.assertLess(abs(frequency - want[0]), 1e-6, f'tone {i}: {frequency} Hz')
            self.assertEqual(seconds, want[1])
            self.assertEqual(state, want[2])
        self.assertGreaterEqual(took, 6 * 500 - 50, f'six notes took {took:.0f} ms')

    def test_the_live_region_holds_the_draw_the_win_the_money_and_the_keys_control_as_the_screen(self):
        # A play at this time draws 4 0 0 5 0 0: card 1 wins Match First 1 and Match Any 4.
        clock = '7000'
        clicks = [THIRD_LAMP]
        # Then Tab: the keys go from the lamp under the pointer to card 1's first up arrow.
        folder = self.headless([*click_lines(clicks), 'screenshot played.png', 'key tab', 'pass'],
                               ['--clock', clock, '--describe'])
        with open(os.path.join(folder, 'out', 'said.txt'), encoding='utf-8') as f:
            described = f.read().splitlines()
        open_game(self.driver, f'{self.url}?clock={clock}')

        # The winning card's frames go on moving after the play: the game is never still, so the
        # play is over once the region has said as many lines as the headless run.
        def said_lines(count):
            try:
                WebDriverWait(self.driver, 20, poll_frequency=0.05).until(lambda d: d.execute_script(
                    "return document.getElementById('said').childElementCount;") >= count)
            except TimeoutException:
                pass  # the lines said so far, compared below, tell what is missing
        support.press_units(self.driver, *THIRD_LAMP)
        said_lines(len(described) - 1)
        # The screen shows them as the headless screen does: the balls and the bankroll in the top
        # rows, the win in card 1's box (inside the frames that move).
        canvas, shot = canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'played.png'))
        for x1, y1, x2, y2 in ((0, 0, 319, 30), (42, 90, 124, 106)):
            for y in range(y1, y2 + 1):
                row = slice((y * 320 + x1) * 3, (y * 320 + x2 + 1) * 3)
                self.assertEqual(canvas[row], shot[row], f'the screen at ({x1}, {y})')
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        said_lines(len(described))

        # What a screen reader is given: the accessibility tree's live region, line by line.
        tree = self.driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
        nodes = {n['nodeId']: n for n in tree}
        live = [n for n in tree if any(p['name'] == 'live' and p['value'].get('value') == 'polite'
                                       for p in n.get('properties', []))]
        self.assertEqual(len(live), 1, 'one polite live region')

        def texts(node):
            if node.get('role', {}).get('value') == 'StaticText':
                return [node['name']['value']]
            return [t for child in node.get('childIds', []) if child in nodes for t in texts(nodes[child])]
        said = texts(live[0])
        self.assertEqual(said, described)
        # The lines that end the play, as the headless screen shows them (tests/programs/describe_test).
        self.assertEqual(said[-10:], ['$ 499.5', '4', '0', '0', '5', '0', '0', 'Won $ 4.25', '$ 503.75',
                                      'Card 1, digit 1, up: 1'])

    def test_the_sound_is_suspended_once_the_notes_are_over_and_runs_again_for_the_next_ones(self):
        clicks = [THIRD_LAMP, THIRD_LAMP]
        folder = self.headless(click_lines(clicks), ['--clock', CLOCK, '--notes', 'notes.txt'])
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        # Every note as the page hands it to Web Audio: its pitch, the times it starts and stops,
        # and the context's time and state then.
        self.driver.execute_script("""
            const p = window.korvellProbe, start = OscillatorNode.prototype.start;
            p.sounded = [];
            OscillatorNode.prototype.start = function (when) {
              p.sounded.push([this.frequency.value, when, this.context.currentTime, this.context.state]);
              return start.apply(this, arguments);
            };
            const stop = OscillatorNode.prototype.stop;
            OscillatorNode.prototype.stop = function (when) {
              p.sounded[p.sounded.length - 1].push(when);
              return stop.apply(this, arguments);
            };""")

        def suspended_after_the_notes():
            support.WebDriverWait(self.driver, 10, poll_frequency=0.01).until(lambda d: d.execute_script(
                "return window.korvellProbe.audio.state === 'suspended';"))
            return self.driver.execute_script(
                'const p = window.korvellProbe; return [p.audio.currentTime, p.sounded.length];')

        click_units(self.driver, *clicks[0])
        first_over, first_count = suspended_after_the_notes()
        click_units(self.driver, *clicks[1])
        second_over, _ = suspended_after_the_notes()
        sounded = self.driver.execute_script('return window.korvellProbe.sounded;')

        notes = [(f, s) for f, s in headless_tones(folder) if f > 0]
        self.assertEqual(len(sounded), len(notes), 'the notes sounded')
        self.assertGreater(first_count, 0)
        self.assertLess(first_count, len(notes), 'both plays have notes')
        for i, ((frequency, start, now, state, stop), (want, seconds)) in enumerate(zip(sounded, notes)):
            self.assertLess(abs(frequency - want), 1e-3, f'note {i}: {frequency} Hz')
            self.assertEqual(state, 'running', f'note {i} is handed to a running context')
            self.assertGreaterEqual(start, now, f'note {i} starts no earlier than it is handed over')
            self.assertAlmostEqual(stop - start, seconds, places=9, msg=f'note {i} sounds whole')
            if i > 0:
                self.assertGreaterEqual(start, sounded[i - 1][4] + 1 / 16 - 1e-9,
                                        f'note {i} follows the one before after its rest')
        # Each play's notes had all sounded before the context was suspended.
        self.assertGreaterEqual(first_over, sounded[first_count - 1][4])
        self.assertGreaterEqual(second_over, sounded[-1][4])

    def test_a_sound_context_that_never_runs_is_closed_after_five_seconds_with_its_notes(self):
        # As on a machine without sound output, where a browser's resume never ends.
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
            Object.defineProperty(BaseAudioContext.prototype, 'state', { get: () => 'suspended' });
            AudioContext.prototype.resume = function () { return new Promise(() => {}); };
            window.contextsMade = 0;
            const createGain = AudioContext.prototype.createGain;
            AudioContext.prototype.createGain = function () { window.contextsMade++; return createGain.apply(this); };
            window.contextsClosed = 0;
            const close = AudioContext.prototype.close;
            AudioContext.prototype.close = function () { window.contextsClosed++; return close.apply(this); };"""})
        clicks = [THIRD_LAMP, THIRD_LAMP]
        folder = self.headless([*click_lines(clicks), 'screenshot played.png'], ['--clock', CLOCK])
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.driver.execute_script("""
            const p = window.korvellProbe, tone = p.tone;
            p.toneCount = 0;
            p.mostWaiting = 0;
            p.tone = (frequency, seconds, level) => {
              p.toneCount++;
              tone(frequency, seconds, level);
              p.mostWaiting = Math.max(p.mostWaiting, p.audioWaiting.length);
            };""")
        self.click_all(clicks)
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'played.png')),
                              'after two plays')
        # Five seconds after its resume began, a context is given up and closed; a click after
        # that made a new one.
        WebDriverWait(self.driver, 20, poll_frequency=0.05).until(
            lambda d: d.execute_script('return window.korvellProbe.audio === null;'),
            'a context whose resume never ends is kept')
        counts = self.driver.execute_script(
            "const p = window.korvellProbe;"
            "return [p.toneCount, p.mostWaiting, window.contextsMade, window.contextsClosed];")
        self.assertEqual(counts[0], 24, 'the tones of two plays')
        # A note and its rest are half a second: at most a second's worth wait, and the one more
        # that comes as the oldest goes stale.
        self.assertLessEqual(counts[1], 5, 'notes waiting for a context that never runs')
        self.assertGreaterEqual(counts[2], 1, 'the contexts made')
        self.assertEqual(counts[3], counts[2], 'the contexts closed')

    def test_the_first_lamp_saves_and_a_reload_starts_from_the_saved_money_flags_and_digits(self):
        clicks = [THIRD_LAMP, CARD3_ON_OFF, CARD1_FIRST_DIGIT_UP, FIRST_LAMP]
        folder = self.headless(click_lines(clicks), ['--clock', CLOCK])
        self.headless(['screenshot again.png'], [], folder)
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.click_all(clicks[:-1])
        self.assertRegex(click_units(self.driver, *FIRST_LAMP), 'has ended')
        self.assertStoredStateIs(folder)
        support.click_element(self.driver, 'start-again')
        settle(self.driver)
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'again.png')),
                              'after a reload')

    def test_leaving_the_page_on_the_main_screen_saves_the_money_and_flags_as_esc_does(self):
        clicks = [THIRD_LAMP, CARD3_ON_OFF, CARD1_FIRST_DIGIT_UP]
        folder = self.headless([*click_lines(clicks), 'key esc'], ['--clock', CLOCK])
        self.headless(['screenshot again.png'], [], folder)
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.click_all(clicks)
        self.driver.refresh()
        settle(self.driver)
        self.assertStoredStateIs(folder)
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'again.png')),
                              'after a reload')

    def test_the_colour_changers_save_survives_a_reload(self):
        clicks = [(*FIRST_LAMP, 'right'), SELECT_COLOUR_71, RED_PLUS, RED_PLUS, SAVE_COLOUR]
        folder = self.headless(click_lines(clicks))
        self.headless(['screenshot again.png'], [], folder)
        open_game(self.driver, self.url)
        self.click_all(clicks)
        self.driver.refresh()  # the colour changer leaves without saving more
        settle(self.driver)
        self.assertStoredStateIs(folder)
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'again.png')),
                              'after a reload')

    def wait_for_the_hide_save(self, saves=1):
        """Waits until the hidden page's game has made its save and gone still."""
        WebDriverWait(self.driver, 20, poll_frequency=0.01).until(
            lambda d: d.execute_script('return window.korvellProbe.hidesTaken;') >= saves)
        self.assertEqual(settle(self.driver), '')

    def test_hiding_the_page_saves_the_money_and_flags_and_the_game_plays_on_when_it_is_shown(self):
        clicks = [THIRD_LAMP, CARD3_ON_OFF, CARD1_FIRST_DIGIT_UP]
        folder = self.headless([*click_lines(clicks), 'hide', 'pass'], ['--clock', CLOCK])
        on = self.headless([*click_lines(clicks), 'hide', 'pass', *click_lines([THIRD_LAMP]),
                            'screenshot after.png'], ['--clock', CLOCK])
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.click_all(clicks)
        support.hide_page(self.driver)
        self.wait_for_the_hide_save()
        self.assertStoredStateIs(folder)
        support.show_page(self.driver)
        self.assertEqual(click_units(self.driver, *THIRD_LAMP), '')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(on, 'out', 'after.png')),
                              'a play after the page was shown again')

    def test_a_page_hidden_during_a_play_ends_the_play_unheard_and_saves_it_whole(self):
        folder = self.headless([*click_lines([THIRD_LAMP]), 'hide', 'pass', 'screenshot played.png'],
                               ['--clock', CLOCK])
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.driver.execute_script("""
            const p = window.korvellProbe, tone = p.tone;
            p.toneHidden = [];
            p.tone = (frequency, seconds, level) => {
              p.toneHidden.push(document.hidden);
              tone(frequency, seconds, level);
            };""")
        support.press_units(self.driver, *THIRD_LAMP)
        # The play's first note has come: the five after it take two seconds and more at the pace.
        WebDriverWait(self.driver, 20, poll_frequency=0.01).until(
            lambda d: d.execute_script('return window.korvellProbe.toneHidden.length;') > 0)
        support.hide_page(self.driver)
        # Held at its pace, a hidden page's play would never end: it ends at once and is saved.
        self.wait_for_the_hide_save()
        self.assertStoredStateIs(folder)
        self.assertNotIn(True, self.driver.execute_script('return window.korvellProbe.toneHidden;'),
                         'a note sounded while the page was hidden')
        support.show_page(self.driver)
        self.assertEqual(settle(self.driver), '')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'played.png')),
                              'after the play')

    def test_indexeddb_refused_is_said_at_once_and_not_taken_for_another_tab(self):
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
            IDBFactory.prototype.open = function () {
              throw new DOMException('The operation is insecure.', 'SecurityError');
            };"""})
        self.driver.get(self.url)
        self.assertEqual(settle(self.driver), 'The browser refuses this page its site data '
                         f'(SecurityError: The operation is insecure.): {REFUSED}.')
        text, help, afresh = notice(self.driver)
        self.assertIn('Allow site data', help)
        self.assertFalse(afresh, 'start afresh offered where the folder cannot be reached')

    def test_after_a_failure_start_afresh_deletes_the_folder_once_confirmed_and_the_game_begins_anew(self):
        folder = self.headless(['screenshot start.png'])
        with open(os.path.join(folder, 'jackpot.odf'), 'rb') as f:
            whole = f.read()
        self.driver.get(f'{self.url}korvell-worker.js')
        support.put_stored_file(self.driver, 'jackpot.odf', whole[:200])
        self.driver.get(self.url)
        said = settle(self.driver)
        self.assertRegex(said, 'jackpot.odf')
        text, help, afresh = notice(self.driver)
        self.assertTrue(afresh, 'no way to start afresh after a failure')
        self.assertIn('Start afresh', help)

        # The question names what goes; a player who says no keeps the folder as it is.
        support.click_element(self.driver, 'start-afresh')
        question = self.driver.switch_to.alert
        for lost in ('money', 'cards', 'colours', 'this browser'):
            self.assertIn(lost, question.text)
        question.dismiss()
        self.assertEqual(notice(self.driver)[0], said)
        self.assertEqual(stored_file(self.driver, 'jackpot.odf'), whole[:200])

        support.mark_page(self.driver)
        support.click_element(self.driver, 'start-afresh')
        self.driver.switch_to.alert.accept()
        support.wait_for_new_page(self.driver)
        self.assertEqual(settle(self.driver), '')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'start.png')),
                              'the first-install start-up screen')
        self.assertEqual(stored_file(self.driver, 'jackpot.odf'), whole)

    def test_tab_enter_and_space_are_the_pages_on_its_own_buttons_and_once_the_game_has_ended(self):
        open_game(self.driver, self.url)
        self.driver.execute_script("""
            const p = window.korvellProbe;
            p.keysSeen = [];
            addEventListener('keydown', (e) => p.keysSeen.push([e.key, e.defaultPrevented]));
            p.buttonClicks = 0;
            document.getElementById('full-screen').addEventListener('click', (e) => {
              p.buttonClicks++;
              e.stopImmediatePropagation();  // the count only, not the full screen
            }, true);""")

        def keys(*pressed):
            self.driver.execute_script('window.korvellProbe.keysSeen = [];')
            ActionChains(self.driver).send_keys(*pressed).perform()
            return self.driver.execute_script('return window.korvellProbe.keysSeen;')

        def focused():
            return self.driver.execute_script('return document.activeElement.id;')

        # While the game runs they are the game's: the browser does nothing with them.
        self.assertEqual(keys(Keys.TAB, Keys.ENTER, Keys.SPACE),
                         [['Tab', True], ['Enter', True], [' ', True]])
        self.assertEqual(focused(), '')
        # On a button of the page they press it and move on, and the game is given none of them.
        self.driver.execute_script("document.getElementById('full-screen').focus();")
        inputs = self.driver.execute_script('return window.korvellProbe.inputs;')
        self.assertEqual(keys(Keys.ENTER, Keys.SPACE), [['Enter', False], [' ', False]])
        self.assertEqual(self.driver.execute_script('return window.korvellProbe.buttonClicks;'), 2)
        self.assertEqual(keys(Keys.TAB), [['Tab', False]])
        self.assertNotEqual(focused(), 'full-screen')
        self.assertEqual(self.driver.execute_script('return window.korvellProbe.inputs;'), inputs)
        self.assertEqual(settle(self.driver), '')

        # Once the game has ended, the notice's button has the focus and Enter presses it.
        ended_by_the_first_lamp(self)
        self.assertEqual(focused(), 'start-again')
        self.assertEqual(keys(Keys.TAB), [['Tab', False]])
        self.assertNotEqual(focused(), 'start-again')
        self.driver.execute_script("document.getElementById('start-again').focus();")
        support.mark_page(self.driver)
        ActionChains(self.driver).send_keys(Keys.ENTER).perform()
        support.wait_for_new_page(self.driver)
        self.assertEqual(settle(self.driver), '')

    def test_the_keys_alone_reach_the_controls_as_headless_and_the_page_marks_the_one_they_are_on(self):
        # Each poll's keys: the bet up, card 1's third digit up, card 3 on, the colour changer by
        # Shift+F10 on the red lamp, the messages' colour, the green slider held, moved ten
        # columns and let go, Save Color.
        steps = [['tab', 'enter'], ['tab'] * 7 + ['enter'], ['tab'] * 38 + ['enter'],
                 ['shift-tab'] * 43 + ['shift-f10'], ['shift-tab'] * 11 + ['enter'],
                 ['tab'] * 5, ['enter'], ['right'] * 10, ['enter'], ['tab'] * 5 + ['enter']]
        lines = [line for step in steps for line in [*(f'key {k}' for k in step), 'pass']]
        folder = self.headless([*lines[:3], 'screenshot bet.png', *lines[3:], 'screenshot keys.png'])
        open_game(self.driver, self.url)
        typed = {'tab': Keys.TAB, 'enter': Keys.ENTER, 'right': Keys.ARROW_RIGHT}
        for number, step in enumerate(steps):
            chain = ActionChains(self.driver)
            for key in step:
                if key.startswith('shift-'):
                    chain.key_down(Keys.SHIFT).send_keys(Keys.TAB if key == 'shift-tab' else Keys.F10)
                    chain.key_up(Keys.SHIFT)
                else:
                    chain.send_keys(typed[key])
            chain.perform()
            if 6 <= number <= 7:  # the slider held: the game redraws it at every poll
                support.wait_polled(self.driver)
            else:
                self.assertEqual(settle(self.driver), '')
            if number == 0:
                self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'bet.png')),
                                      'after Tab and Enter')
                # The arrow and the mark stand on the bet-up button (4–40, 1–16 in pointer units).
                mark = self.driver.execute_script("""
                    const c = document.getElementById('screen').getBoundingClientRect();
                    const m = document.getElementById('keys-mark'), a = document.getElementById('arrow');
                    if (m.hidden || a.hidden) return null;
                    const r = m.getBoundingClientRect(), t = a.getBoundingClientRect();
                    const units = (x, y) => [(x - c.left) * 640 / c.width, (y - c.top) * 200 / c.height];
                    return [...units(r.left + r.width / 2, r.top + r.height / 2), ...units(t.left + 1, t.top + 1)];""")
                self.assertIsNotNone(mark, 'no mark or no arrow where the keys are')
                self.assertTrue(4 <= mark[0] <= 40 and 1 <= mark[1] <= 16, mark)
                self.assertTrue(4 <= mark[2] <= 40 and 1 <= mark[3] <= 16, mark)
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'keys.png')),
                              'after the keys')
        self.assertStoredStateIs(folder)

    def test_a_mouse_gets_the_browsers_cursor_and_no_drawn_arrow(self):
        open_game(self.driver, self.url)
        support.press_units(self.driver, *BLANK)
        self.assertEqual(settle(self.driver), '')
        self.assertFalse(self.driver.find_element(By.ID, 'arrow').is_displayed())
        self.assertEqual(self.driver.execute_script("return getComputedStyle(document.getElementById('screen')).cursor;"),
                         'default')


    def test_a_first_touch_on_a_screen_not_known_for_touch_lands_and_the_control_bar_comes_after_it(self):
        tapped = self.headless([*click_lines([CARD1_FIRST_DIGIT_UP]), 'screenshot tapped.png'])
        open_game(self.driver, self.url)
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        self.assertFalse(self.driver.find_element(By.ID, 'keys').is_displayed())
        place = "const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top, r.width, r.height];"
        self.driver.execute_script("""
            window.placesInTouch = [];
            const canvas = document.getElementById('screen'), note = () => {
              const r = canvas.getBoundingClientRect(); window.placesInTouch.push([r.left, r.top, r.width, r.height]); };
            canvas.addEventListener('touchstart', note, true);
            canvas.addEventListener('touchend', note, true);""")
        before = self.driver.execute_script(place)
        self.assertEqual(support.tap_units(self.driver, *CARD1_FIRST_DIGIT_UP), '')
        self.assertEqual(self.driver.execute_script('return window.placesInTouch;'), [before, before],
                         'the picture moved under the finger')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(tapped, 'out', 'tapped.png')),
                              'after the first tap')
        WebDriverWait(self.driver, 20, poll_frequency=0.01).until(
            lambda d: d.find_element(By.ID, 'keys').is_displayed())
        self.assertEqual(settle(self.driver), '')

    def test_a_slider_dragged_by_the_mouse_mixes_the_colour_as_the_headless_drag_does(self):
        opened = [*click_lines([(*FIRST_LAMP, 'right'), SELECT_COLOUR_71])]
        folder = self.headless([*opened, *support.drag_lines(RED_SLIDER_DRAG, DRAG_SCREENS), 'screenshot after.png'])
        open_game(self.driver, self.url)
        self.click_all([(*FIRST_LAMP, 'right'), SELECT_COLOUR_71])
        shown, said = support.drag_by_mouse(self.driver, RED_SLIDER_DRAG, DRAG_SCREENS)
        self.assertEqual(said, '')
        for step, screen in zip(DRAG_SCREENS, shown):
            self.assertSameScreen(screen, read_png_rgb(os.path.join(folder, 'out', f'drag-{step}.png')),
                                  f'the slider held at step {step}')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'after.png')),
                              'after the drag')


class ShippedPageTest(support.InABrowser):
    """The page as a player's browser has it: no probe installed."""

    BROWSER = {'probe': False}
    headless = GamePageTest.headless

    def test_the_page_plays_without_a_probe_and_leaves_no_globals_of_its_own(self):
        folder = self.headless(['screenshot start.png'])
        # What a page has without the game's, WebDriver's own among them (its first answer adds some).
        self.driver.execute_script('return Object.keys(window);')
        blank = self.driver.execute_script('return Object.keys(window);')
        self.driver.get(self.url)
        start = read_png_rgb(os.path.join(folder, 'out', 'start.png'))
        WebDriverWait(self.driver, 20, poll_frequency=0.05).until(lambda d: canvas_rgb(d) == start)
        self.assertEqual(self.driver.execute_script(
            'return Object.keys(window).filter((k) => !arguments[0].includes(k));', blank), [])


class SiteDataBlockedTest(support.InABrowser):
    """A browser set to keep no site data at all: it refuses the page its lock and its IndexedDB."""

    BROWSER = {'prefs': {'profile.default_content_setting_values.cookies': 2}}

    def test_the_page_says_at_once_that_it_needs_site_data_with_the_browsers_reason(self):
        self.driver.get(self.url)
        said = settle(self.driver)
        self.assertIn(REFUSED, said)
        self.assertRegex(said, r'\((SecurityError|UnknownError): ')
        self.assertNotIn('another tab', said)
        text, help, afresh = notice(self.driver)
        self.assertIn('Allow site data', help)
        self.assertFalse(afresh)


class BackForwardCacheTest(support.InABrowser):
    """Pages served as a host serves them, which the back-forward cache may keep when left."""

    headless = GamePageTest.headless
    assertSameScreen = GamePageTest.assertSameScreen
    assertStoredStateIs = GamePageTest.assertStoredStateIs
    click_all = GamePageTest.click_all

    def test_a_page_the_back_forward_cache_brings_back_starts_the_game_again(self):
        clicks = [THIRD_LAMP, CARD3_ON_OFF]
        folder = self.headless([*click_lines(clicks), 'key esc'], ['--clock', CLOCK])
        self.headless(['screenshot again.png'], [], folder)
        # Every page shown in the tab, and whether the cache brought it back, kept across them.
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
            addEventListener('pageshow', (e) => {
              const shown = JSON.parse(sessionStorage.getItem('shown') || '[]');
              sessionStorage.setItem('shown', JSON.stringify([...shown, e.persisted]));
            });"""})
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.click_all(clicks)
        self.driver.get(f'{self.url}korvell-worker.js')  # leaving saves as Esc does
        self.driver.back()
        # Brought back whole, then started again.
        WebDriverWait(self.driver, 20, poll_frequency=0.01).until(lambda d: d.execute_script(
            "return JSON.parse(sessionStorage.getItem('shown') || '[]').slice(-2).join() === 'true,false';"))
        self.assertEqual(settle(self.driver), '')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'again.png')),
                              'after coming back')
        self.assertStoredStateIs(folder)


class FolderPathsTest(support.InABrowser):
    """The game under two paths of one host, /a/ and /b/."""

    SERVE = {'also_at': ('/a/', '/b/')}
    headless = GamePageTest.headless
    assertSameScreen = GamePageTest.assertSameScreen
    click_all = GamePageTest.click_all

    def shipped_state(self):
        return support.site_folder(support.SITE)['jackpot.odf']

    def test_two_paths_keep_a_folder_each_and_play_at_the_same_time(self):
        clicks = [THIRD_LAMP, CARD3_ON_OFF]
        folder = self.headless([*click_lines(clicks), 'key esc'], ['--clock', CLOCK])
        fresh = self.headless(['screenshot start.png'])
        open_game(self.driver, f'{self.url}a/?clock={CLOCK}')
        self.click_all(clicks)
        self.driver.switch_to.new_window('tab')  # the first page is hidden now, and saves
        open_game(self.driver, f'{self.url}b/')
        self.assertEqual(settle(self.driver), '', 'the page of the second path is refused')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(fresh, 'out', 'start.png')),
                              "the second path's first visit")
        with open(os.path.join(folder, 'jackpot.odf'), 'rb') as f:
            self.assertEqual(stored_file(self.driver, 'jackpot.odf', support.folder_database('/a/')), f.read())
        self.assertEqual(stored_file(self.driver, 'jackpot.odf', support.folder_database('/b/')),
                         self.shipped_state())
        self.assertEqual(support.folder_databases(self.driver), ['korvell /a/', 'korvell /b/'])

    def test_the_first_path_to_start_takes_the_shared_folder_over_once_no_older_page_holds_it(self):
        folder = self.headless([*click_lines([THIRD_LAMP, CARD3_ON_OFF]), 'key esc'], ['--clock', CLOCK])
        self.headless(['screenshot again.png'], [], folder)
        fresh = self.headless(['screenshot start.png'])
        with open(os.path.join(folder, 'jackpot.odf'), 'rb') as f:
            kept = f.read()
        self.driver.get(f'{self.url}korvell-worker.js')
        support.put_stored_file(self.driver, 'jackpot.odf', kept, database='korvell')
        # A page of an earlier version, open in another tab, holds the shared folder.
        self.driver.execute_script(
            "navigator.locks.request('korvell game folder', () => new Promise(() => {}));")
        older = self.driver.current_window_handle
        self.driver.switch_to.new_window('tab')
        self.driver.get(f'{self.url}a/')
        self.assertRegex(settle(self.driver), r'^Permission denied: the game is open in another tab')
        self.assertEqual(stored_file(self.driver, 'jackpot.odf', 'korvell'), kept)
        page = self.driver.current_window_handle
        self.driver.switch_to.window(older)
        self.driver.close()
        self.driver.switch_to.window(page)

        support.click_element(self.driver, 'start-again')
        self.assertEqual(settle(self.driver), '')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'again.png')),
                              'the money kept in the shared folder')
        self.assertEqual(stored_file(self.driver, 'jackpot.odf', support.folder_database('/a/')), kept)
        self.assertEqual(support.folder_databases(self.driver), ['korvell /a/'])
        # The next path finds no shared folder and starts as a first visit.
        self.driver.switch_to.new_window('tab')
        open_game(self.driver, f'{self.url}b/')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(fresh, 'out', 'start.png')),
                              "the second path's first visit")


class WithoutJavaScriptTest(support.InABrowser):
    BROWSER = {'prefs': {'profile.managed_default_content_settings.javascript': 2}}

    def test_the_page_says_it_needs_javascript_and_its_picture_says_what_it_is(self):
        self.driver.get(self.url)
        said = self.driver.find_element(By.ID, 'no-script')
        self.assertTrue(said.is_displayed())
        self.assertIn('needs\nJavaScript', said.get_attribute('textContent'))
        canvas = self.driver.find_element(By.ID, 'screen')
        self.assertEqual(canvas.get_dom_attribute('role'), 'img')
        self.assertIn('The Korvell Lottery', canvas.get_dom_attribute('aria-label'))


class KeptSiteTest(unittest.TestCase):
    """The site as the page's service worker keeps it: offline starts, return visits that ask the
    network for nothing, a new version at the next start, the page as an app. Each test has a
    server of its own, which it may stop or give a new version of the site."""

    def setUp(self):
        self.server = support.SiteServer()
        self.addCleanup(self.server.stop)
        self.url = self.server.url
        browser = support.Browser()
        self.addCleanup(browser.close)
        self.driver = browser.driver

    headless = GamePageTest.headless
    assertSameScreen = GamePageTest.assertSameScreen
    assertStoredStateIs = GamePageTest.assertStoredStateIs

    def start_again(self, url):
        """Opens the page anew (a navigation, as a player's next visit is) and waits until it is
        still; fails on a notice."""
        self.driver.get(url)
        self.assertEqual(settle(self.driver), '')

    def test_a_return_visit_asks_the_network_for_neither_the_wasm_nor_the_pack(self):
        folder = self.headless(['screenshot start.png'])
        open_game(self.driver, self.url)
        support.site_kept(self.driver)
        self.server.requests(clear=True)
        self.start_again(self.url)
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'start.png')),
                              'the return visit')
        # The browser may look for a new version of the worker, and ask for the page's address
        # while it starts a worker that has stopped (Chromium does, and uses the answer only if
        # the worker does not): nothing else.
        asked = [r.path for r in self.server.requests() if r.path not in ('/korvell-worker.js', '/')]
        self.assertEqual(asked, [], 'a return visit asked the server')

    def test_a_first_visit_gets_the_page_once_and_the_worker_keeping_the_site_has_it_confirmed(self):
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.assertEqual([r.path for r in self.server.requests() if r.path in ('/', '/index.html')], ['/'])
        # The worker keeping the site has the browser confirm the page it has just loaded, where
        # the page opened has it (the game folder's files are in it): it is not sent again.
        self.server.requests(clear=True)
        support.site_kept(self.driver)
        self.assertEqual([(r.path, r.status) for r in self.server.requests() if r.path in ('/', '/index.html')],
                         [('/', 304)])

    def test_the_page_starts_and_plays_with_the_server_stopped_after_one_visit(self):
        folder = self.headless(['screenshot start.png', *click_lines([THIRD_LAMP]), 'screenshot played.png'],
                               ['--clock', CLOCK])
        open_game(self.driver, self.url)
        support.site_kept(self.driver)
        self.server.stop()
        self.start_again(f'{self.url}?clock={CLOCK}')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'start.png')),
                              'the start without the server')
        self.assertEqual(click_units(self.driver, *THIRD_LAMP), '')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'played.png')),
                              'a play without the server')

    def test_a_return_visit_after_a_rebuild_with_a_changed_picture_shows_it_and_keeps_the_money(self):
        played = self.headless(click_lines([THIRD_LAMP, FIRST_LAMP]), ['--clock', CLOCK])
        self.headless(['screenshot old.png'], [], played)
        root, site = support.rebuild_site(lambda game: self.repaint(os.path.join(game, STOPLIGHT)))
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        rebuilt = tempfile.mkdtemp(prefix='korvell-headless-')
        self.addCleanup(shutil.rmtree, rebuilt, ignore_errors=True)
        for name, data in support.site_folder(site).items():
            with open(os.path.join(rebuilt, name), 'wb') as f:
                f.write(data)
        shutil.copyfile(os.path.join(played, 'jackpot.odf'), os.path.join(rebuilt, 'jackpot.odf'))
        self.headless(['screenshot new.png'], [], rebuilt)
        old = read_png_rgb(os.path.join(played, 'out', 'old.png'))
        new = read_png_rgb(os.path.join(rebuilt, 'out', 'new.png'))
        self.assertNotEqual(old, new, 'the new version shows another stoplight')

        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.assertEqual(click_units(self.driver, *THIRD_LAMP), '')
        self.assertRegex(click_units(self.driver, *FIRST_LAMP), 'has ended')
        support.site_kept(self.driver)

        self.server.site = site  # the new version goes up
        self.start_again(self.url)
        # That start came from the version kept; the new one is kept meanwhile, for the next.
        self.assertSameScreen(canvas_rgb(self.driver), old, 'the start as the new version goes up')
        caches = support.site_kept(self.driver)
        self.start_again(self.url)
        self.assertSameScreen(canvas_rgb(self.driver), new, 'the next start')
        self.assertStoredStateIs(played)
        self.assertEqual(support.stored_names(self.driver), ['jackpot.odf'])
        # The version before is dropped once the new one has served a start.
        self.assertEqual(len(caches), 2, caches)
        self.assertEqual(len(support.site_kept(self.driver)), 1)

    def repaint(self, file):
        with open(file, 'rb') as f:
            picture = f.read()
        with open(file, 'wb') as f:
            f.write(repainted(picture))

    def test_the_page_installs_as_an_app_with_the_games_icon_and_keeps_to_a_strict_content_policy(self):
        self.server.headers['Content-Security-Policy'] = STRICT_POLICY
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
            window.violations = [];
            document.addEventListener('securitypolicyviolation',
                                      (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));"""})
        open_game(self.driver, f'{self.url}?clock={CLOCK}')  # so that the play below wins nothing
        support.site_kept(self.driver)
        self.assertEqual(self.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})['installabilityErrors'], [])
        manifest = self.driver.execute_cdp_cmd('Page.getAppManifest', {})
        self.assertEqual(manifest['errors'], [])
        data = json.loads(manifest['data'])
        self.assertEqual(data['id'], './')
        icons = data['icons']
        sizes = {(icon['sizes'], icon.get('purpose', 'any')) for icon in icons}
        self.assertLessEqual({('192x192', 'any'), ('512x512', 'any'), ('512x512', 'maskable')}, sizes)
        self.assertTrue(self.driver.execute_script(
            "return document.querySelector('meta[name=description]').content;"))
        favicon = self.driver.execute_script("return document.querySelector('link[rel=icon]').href;")
        for url in [favicon, *(self.url + icon['src'] for icon in icons)]:
            kind, png = self.driver.execute_async_script(support.TO_BASE64 + """
                const done = arguments[1];
                fetch(arguments[0]).then(async (r) => done([r.headers.get('Content-Type'),
                                                             toBase64(new Uint8Array(await r.arrayBuffer()))]));""", url)
            self.assertEqual(kind, 'image/png', url)
            self.assertEqual(base64.b64decode(png)[:8], b'\x89PNG\r\n\x1a\n', url)
        self.assertEqual(click_units(self.driver, *THIRD_LAMP), '')
        self.assertEqual(self.driver.execute_script('return window.violations;'), [])


class _OnAPhone:
    """The game on a phone's touch screen, no mouse nor keyboard: taps, long presses and the
    control bar's buttons, the screens compared with the headless driver's for the same input."""

    SIZE = (390, 844)

    def setUp(self):
        super().setUp()
        support.as_phone(self.driver, *self.SIZE)

    headless = GamePageTest.headless
    assertSameScreen = GamePageTest.assertSameScreen

    def screen_after(self, lines, options=()):
        folder = self.headless([*lines, 'screenshot after.png'], options)
        return read_png_rgb(os.path.join(folder, 'out', 'after.png'))

    def count_tones(self):
        self.driver.execute_script("""
            const p = window.korvellProbe, tone = p.tone;
            p.toneCount = 0;
            p.tone = (frequency, seconds, level) => { p.toneCount++; tone(frequency, seconds, level); };""")

    def test_the_picture_fills_the_room_beside_the_control_bar_and_the_page_neither_scrolls_nor_zooms(self):
        open_game(self.driver, self.url)
        layout = self.driver.execute_script("""
            const c = document.getElementById('screen').getBoundingClientRect();
            const v = document.getElementById('view').getBoundingClientRect();
            const k = document.getElementById('keys').getBoundingClientRect();
            const style = getComputedStyle(document.getElementById('stage'));
            return {canvas: [c.left, c.top, c.width, c.height], view: [v.width, v.height],
                    keys: [k.left, k.top, k.width, k.height], touchAction: style.touchAction,
                    userSelect: style.userSelect, scroll: [document.documentElement.scrollWidth,
                    document.documentElement.scrollHeight], room: [innerWidth, innerHeight]};""")
        left, top, width, height = layout['canvas']
        self.assertAlmostEqual(width / height, 4 / 3, delta=0.01)
        self.assertTrue(width >= layout['view'][0] - 1 or height >= layout['view'][1] - 1,
                        f'the picture {width} x {height} fills no side of its room {layout["view"]}')
        self.assertGreater(layout['keys'][2] * layout['keys'][3], 0, 'no control bar')
        keys_left, keys_top = layout['keys'][:2]
        if self.SIZE[0] < self.SIZE[1]:
            self.assertGreaterEqual(keys_top, top + height - 0.5, 'the control bar is under the picture')
        else:
            self.assertGreaterEqual(keys_left, left + width - 0.5, 'the control bar is beside the picture')
        self.assertEqual(layout['touchAction'], 'none')
        self.assertEqual(layout['userSelect'], 'none')
        self.assertEqual(layout['scroll'], layout['room'], 'the page is no larger than the screen')
        viewport = self.driver.execute_script("return document.querySelector('meta[name=viewport]').content;")
        self.assertIn('user-scalable=no', viewport)

    def test_the_arrow_is_drawn_under_a_finger_follows_it_and_goes_as_it_lifts(self):
        open_game(self.driver, self.url)

        def arrow():
            return self.driver.execute_script("""
                const a = document.getElementById('arrow'), r = a.getBoundingClientRect();
                return a.hidden || r.width === 0 ? null : [r.left, r.top];""")

        self.assertIsNone(arrow())
        for kind, (x, y) in (('touchStart', BLANK), ('touchMove', (BLANK[0] + 4, BLANK[1] + 60))):
            px, py = support.units_on_page(self.driver, x, y)
            support.touch_event(self.driver, kind, [{'x': px, 'y': py}])
            at = arrow()
            self.assertIsNotNone(at, f'no arrow after {kind}')
            # The tip of the arrow, a pixel into its box, is where the finger is.
            self.assertLess(abs(at[0] + 1 - px), 1.01, f'{kind}: the arrow at {at}, the finger at {px}, {py}')
            self.assertLess(abs(at[1] + 1 - py), 1.01, f'{kind}: the arrow at {at}, the finger at {px}, {py}')
        support.touch_event(self.driver, 'touchEnd', [])
        self.assertIsNone(arrow())
        self.assertEqual(settle(self.driver), '')

    def test_a_slider_dragged_by_a_finger_mixes_the_colour_as_the_same_drag_by_the_mouse(self):
        open_game(self.driver, self.url)
        # The units that a finger on this screen reaches, for the headless drag.
        reached = support.reached_units(self.driver, RED_SLIDER_DRAG)
        opened = [*click_lines([(*FIRST_LAMP, 'right'), SELECT_COLOUR_71])]
        folder = self.headless([*opened, *support.drag_lines(reached, DRAG_SCREENS), 'screenshot after.png'])
        before = self.screen_after(opened)
        self.assertEqual(support.long_press_units(self.driver, *FIRST_LAMP), '')
        self.assertEqual(support.tap_units(self.driver, *SELECT_COLOUR_71), '')
        self.assertSameScreen(canvas_rgb(self.driver), before, 'the colour picked')
        shown, said = support.drag_by_finger(self.driver, RED_SLIDER_DRAG, DRAG_SCREENS)
        self.assertEqual(said, '')
        for step, screen in zip(DRAG_SCREENS, shown):
            self.assertSameScreen(screen, read_png_rgb(os.path.join(folder, 'out', f'drag-{step}.png')),
                                  f'the slider held at step {step}')
        after = read_png_rgb(os.path.join(folder, 'out', 'after.png'))
        self.assertNotEqual(after, before, 'the drag mixed nothing')
        self.assertSameScreen(canvas_rgb(self.driver), after, 'after the drag')
        # The same drag by a mouse on this page, from the colour as it was (EXIT, unsaved).
        self.assertEqual(support.tap_units(self.driver, *COLOUR_EXIT), '')
        self.assertEqual(support.long_press_units(self.driver, *FIRST_LAMP), '')
        self.assertEqual(support.tap_units(self.driver, *SELECT_COLOUR_71), '')
        self.assertSameScreen(canvas_rgb(self.driver), before, 'the colour picked again')
        shown, said = support.drag_by_mouse(self.driver, RED_SLIDER_DRAG, DRAG_SCREENS)
        self.assertEqual(said, '')
        for step, screen in zip(DRAG_SCREENS, shown):
            self.assertSameScreen(screen, read_png_rgb(os.path.join(folder, 'out', f'drag-{step}.png')),
                                  f'the slider held by the mouse at step {step}')
        self.assertSameScreen(canvas_rgb(self.driver), after, 'after the drag by the mouse')

    def test_a_swipe_and_a_pinch_off_the_controls_change_nothing_and_a_tap_after_them_acts(self):
        start = self.screen_after([])
        tapped = self.screen_after(click_lines([CARD1_FIRST_DIGIT_UP]))
        self.assertNotEqual(start, tapped)
        open_game(self.driver, self.url)
        # A swipe from between the cards that lifts on a card's digit: a press off every control
        # and a release there, as with a mouse, where a click at the lift would have changed it.
        _, said = support.drag_by_finger(self.driver, [BLANK, (200, 100), CARD1_FIRST_DIGIT_UP])
        self.assertEqual(said, '')
        self.assertSameScreen(canvas_rgb(self.driver), start, 'after a swipe')
        # A pinch whose first finger is on the digit's arrow: the second finger cancels it.
        before = self.driver.execute_script('return window.korvellProbe.inputs;')
        a = support.units_on_page(self.driver, *CARD1_FIRST_DIGIT_UP)
        b = support.units_on_page(self.driver, *BLANK)
        touches = [
            ('touchStart', [{'x': a[0], 'y': a[1], 'id': 1}]),
            ('touchStart', [{'x': a[0], 'y': a[1], 'id': 1}, {'x': b[0], 'y': b[1], 'id': 2}]),
            ('touchMove', [{'x': a[0] - 30, 'y': a[1] - 20, 'id': 1}, {'x': b[0] + 30, 'y': b[1] + 20, 'id': 2}]),
            ('touchEnd', [{'x': a[0] - 30, 'y': a[1] - 20, 'id': 1}]),
            ('touchMove', [{'x': a[0], 'y': a[1], 'id': 1}]),
            ('touchEnd', []),
        ]
        for kind, points in touches:
            support.touch_event(self.driver, kind, points)
        self.assertEqual(settle(self.driver), '')
        self.assertSameScreen(canvas_rgb(self.driver), start, 'after a pinch')
        pressed = self.driver.execute_script('return window.korvellProbe.touches;')
        self.assertEqual(pressed, 1, 'the pinch lifted as a touch of its own')
        self.assertGreater(self.driver.execute_script('return window.korvellProbe.inputs;'), before)
        self.assertEqual(support.tap_units(self.driver, *CARD1_FIRST_DIGIT_UP), '')
        self.assertSameScreen(canvas_rgb(self.driver), tapped, 'a tap after the pinch')

    def test_full_screen_has_a_control_of_a_fingers_size_that_leads_in_and_back_out(self):
        shown = self.screen_after(click_lines([MIDDLE_LAMP]))
        left = self.screen_after([*click_lines([MIDDLE_LAMP]), 'key esc', 'pass'])
        open_game(self.driver, self.url)

        def full_screen(on):
            """Waits until the page is in full screen (or out of it) and its control says so."""
            WebDriverWait(self.driver, 20, poll_frequency=0.01).until(lambda d: d.execute_script(
                "return (document.fullscreenElement === document.getElementById('stage')) === arguments[0] &&"
                "  document.getElementById('full-screen-touch').textContent === arguments[1];",
                on, 'Leave full screen' if on else 'Full screen'))

        box = support.tap_element(self.driver, '#full-screen-touch')
        self.assertGreaterEqual(min(box[2:]), 44, f'the control is {box[2]} x {box[3]}')
        full_screen(True)
        # In full screen the bar's Esc is the game's key still: it leaves the payoff screen.
        self.assertEqual(support.tap_units(self.driver, *MIDDLE_LAMP), '')
        self.assertSameScreen(canvas_rgb(self.driver), shown, 'the payoff screen in full screen')
        support.tap_key(self.driver, 'Escape')
        self.assertEqual(settle(self.driver), '')
        self.assertSameScreen(canvas_rgb(self.driver), left, 'after Esc in full screen')
        full_screen(True)
        box = support.tap_element(self.driver, '#full-screen-touch')
        self.assertGreaterEqual(min(box[2:]), 44, f'in full screen the control is {box[2]} x {box[3]}')
        full_screen(False)
        self.assertEqual(settle(self.driver), '')

    def test_a_tap_on_the_third_lamp_plays_the_headless_draw(self):
        expected = self.screen_after(click_lines([THIRD_LAMP]), ['--clock', CLOCK])
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.assertEqual(support.tap_units(self.driver, *THIRD_LAMP), '')
        self.assertSameScreen(canvas_rgb(self.driver), expected, 'after the tap')

    def test_a_long_press_on_the_first_lamp_opens_the_colour_changer_and_a_tap_on_exit_leaves_it(self):
        opened = self.screen_after(click_lines([(*FIRST_LAMP, 'right')]))
        left = self.screen_after(click_lines([(*FIRST_LAMP, 'right'), COLOUR_EXIT]))
        open_game(self.driver, self.url)
        self.assertEqual(support.long_press_units(self.driver, *FIRST_LAMP), '')
        self.assertSameScreen(canvas_rgb(self.driver), opened, 'after the long press')
        self.assertEqual(support.tap_units(self.driver, *COLOUR_EXIT), '')
        self.assertSameScreen(canvas_rgb(self.driver), left, 'after EXIT')

    def test_the_payoff_screen_is_left_by_the_control_bars_esc(self):
        shown = self.screen_after(click_lines([MIDDLE_LAMP]))
        left = self.screen_after([*click_lines([MIDDLE_LAMP]), 'key esc', 'pass'])
        self.assertNotEqual(shown, left)
        open_game(self.driver, self.url)
        self.assertEqual(support.tap_units(self.driver, *MIDDLE_LAMP), '')
        self.assertSameScreen(canvas_rgb(self.driver), shown, 'the payoff screen')
        support.tap_key(self.driver, 'Escape')
        self.assertEqual(settle(self.driver), '')
        self.assertSameScreen(canvas_rgb(self.driver), left, 'after Esc')

    def test_the_control_bars_a_starts_automatic_play_and_its_m_stops_it_after_the_play_it_came_in(self):
        # At this clock the first three plays win nothing (a win's frame flashes on every pass, so
        # the game would not go still): each is six notes and their rests, twelve tones.
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.count_tones()
        support.tap_key(self.driver, 'a')
        WebDriverWait(self.driver, 30, poll_frequency=0.02).until(
            lambda d: d.execute_script('return window.korvellProbe.toneCount;') > 12)
        # The tones played when M reaches the page tell the play it came in.
        self.driver.execute_script("""
            const p = window.korvellProbe;
            window.addEventListener('keydown', () => { p.tonesAtKey = p.toneCount; }, true);""")
        support.tap_key(self.driver, 'm')
        at_m = self.driver.execute_script('return window.korvellProbe.tonesAtKey;')
        self.assertLessEqual(at_m, 36, 'M came in after the third play')
        # Automatic play draws on every pass, so the game waits still only once it has stopped.
        self.assertEqual(settle(self.driver, timeout=30), '')
        played = self.driver.execute_script('return window.korvellProbe.toneCount;')
        # During a play it stops after that play; between two, after the one before or the next,
        # as the key comes before or after the game's next look at its keys.
        stops = [12 * -(-at_m // 12)] if at_m % 12 else [at_m, at_m + 12]
        self.assertIn(played, stops, f'M came in after {at_m} tones')

    def test_the_control_bars_s_turns_the_sound_off(self):
        folder = self.headless(['key s', 'pass', *click_lines([THIRD_LAMP]), 'screenshot after.png'],
                               ['--clock', CLOCK, '--notes', 'notes.txt'])
        with open(os.path.join(folder, 'out', 'notes.txt'), encoding='utf-8') as f:
            self.assertEqual(f.read().strip(), '', 'the headless driver played notes with the sound off')
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.count_tones()
        support.tap_key(self.driver, 's')
        self.assertEqual(settle(self.driver), '')
        self.assertEqual(support.tap_units(self.driver, *THIRD_LAMP), '')
        self.assertSameScreen(canvas_rgb(self.driver), read_png_rgb(os.path.join(folder, 'out', 'after.png')),
                              'after a play with the sound off')
        self.assertEqual(self.driver.execute_script('return window.korvellProbe.toneCount;'), 0)


class PhonePortraitTest(_OnAPhone, support.InABrowser):
    SIZE = (390, 844)


class PhoneLandscapeTest(_OnAPhone, support.InABrowser):
    SIZE = (844, 390)


if __name__ == '__main__':
    unittest.main(verbosity=2)
