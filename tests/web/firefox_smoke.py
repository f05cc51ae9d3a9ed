#!/usr/bin/python3
"""A smoke of the page's tests in Firefox ESR (Debian's firefox-esr, headless, driven over
WebDriver BiDi by firefox_bidi.py): the first screen pixel for pixel, a play, a reload that keeps
the money, an offline start and the second tab, against the headless driver of the native build
as page_test.py checks them in Chromium.

  /usr/bin/python3 tests/web/firefox_smoke.py
"""

import base64
import os
import time
import unittest

import firefox_bidi
import page_support as support
from page_support import read_png_rgb

THIRD_LAMP = (620, 10)
FIRST_LAMP = (548, 10)
CLOCK = '43200'  # a play at noon wins nothing: the screen is still after it

SETTLED = """
    const p = window.korvellProbe;
    return !!(p && (p.ended || (p.waitingStill && p.stillInputs === p.inputs)));"""


class Firefox(firefox_bidi.Firefox):
    """The browser with what the smoke asks of the game's page, whose tabs get the page's probe
    (page_probe.js) before the page's own scripts run."""

    def __init__(self):
        super().__init__()
        try:
            self.command('script.addPreloadScript', functionDeclaration=f'() => {{\n{support.PROBE}\n}}')
        except BaseException:
            self.close()
            raise

    def until(self, js, timeout=20):
        end = time.monotonic() + timeout
        while not self.run(js):
            if time.monotonic() > end:
                raise AssertionError(f'timed out waiting for: {js}')
            time.sleep(0.02)

    def settle(self):
        self.until(SETTLED)
        return self.run("return window.korvellProbe.ended ? document.getElementById('notice-text').textContent : '';")

    def open_game(self, url):
        self.goto(url)
        return self.settle()

    def click_units(self, x, y):
        box = self.run("const r = document.getElementById('screen').getBoundingClientRect();"
                       'return [r.left, r.top, r.width, r.height];')
        self.click(box[0] + (x + 0.5) * box[2] / 640, box[1] + (y + 0.5) * box[3] / 200)
        return self.settle()

    def canvas_rgb(self):
        rgba = base64.b64decode(self.run(support.TO_BASE64 + """
            const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 320, 200).data;
            return toBase64(d);"""))
        rgb = bytearray(320 * 200 * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
        return bytes(rgb)

    def stored_state(self):
        return base64.b64decode(self.run(support.TO_BASE64 + """
            const db = await new Promise((ok, fail) => {
              const r = indexedDB.open(arguments[0] || 'korvell /');
              r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
            const bytes = await new Promise((ok, fail) => {
              const r = db.transaction('files').objectStore('files').get('jackpot.odf');
              r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); });
            db.close();
            return toBase64(bytes);"""))


class FirefoxSmokeTest(unittest.TestCase):
    def headless(self, lines, options=(), folder=None):
        return support.run_headless_for(self, lines, options, folder)

    def test_a_first_screen_a_play_a_reload_an_offline_start_and_a_second_tab(self):
        played = self.headless(['screenshot start.png', 'click left 620 10', 'pass', 'screenshot played.png',
                                'click left 548 10', 'pass'], ['--clock', CLOCK])
        self.headless(['screenshot again.png'], [], played)
        out = os.path.join(played, 'out')
        server = support.SiteServer()
        self.addCleanup(server.stop)
        firefox = Firefox()
        self.addCleanup(firefox.close)

        self.assertEqual(firefox.open_game(f'{server.url}?clock={CLOCK}'), '')
        self.assertEqual(firefox.canvas_rgb(), read_png_rgb(os.path.join(out, 'start.png')), 'the first screen')
        self.assertEqual(firefox.click_units(*THIRD_LAMP), '')
        self.assertEqual(firefox.canvas_rgb(), read_png_rgb(os.path.join(out, 'played.png')), 'after a play')
        # Without a sound device Firefox's sound may never start: five seconds into the play the
        # page closes such a context, whose notes go with it; at most a second's worth wait.
        firefox.until('const p = window.korvellProbe;'
                      'return p.audio === null || p.audio.state === "running";')
        self.assertLessEqual(firefox.run('return window.korvellProbe.audioWaiting.length;'), 5)
        self.assertRegex(firefox.click_units(*FIRST_LAMP), 'has ended')

        self.assertEqual(firefox.open_game(server.url), '')
        self.assertEqual(firefox.canvas_rgb(), read_png_rgb(os.path.join(out, 'again.png')), 'after a reload')
        with open(os.path.join(played, 'jackpot.odf'), 'rb') as f:
            self.assertEqual(firefox.stored_state(), f.read(), 'the stored jackpot.odf')

        firefox.until("""
            const r = await navigator.serviceWorker.getRegistration();
            return !!(r && r.active && r.active.state === 'activated' && navigator.serviceWorker.controller);""")
        server.stop()
        self.assertEqual(firefox.open_game(server.url), '')
        self.assertEqual(firefox.canvas_rgb(), read_png_rgb(os.path.join(out, 'again.png')), 'an offline start')

        firefox.new_tab()
        self.assertRegex(firefox.open_game(server.url), r'^Permission denied: the game is open in another tab')
        firefox.close_tab()


if __name__ == '__main__':
    unittest.main(verbosity=2)
