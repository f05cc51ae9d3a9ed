#!/usr/bin/python3
"""The page's program in two (scripts/web-split): a start runs up to a still first screen on
korvell.wasm alone and fetches korvell-rest.wasm once the first frame is shown; a call of the
rest before it is in fetches it at once and the game goes on as headless.

  /usr/bin/python3 tests/web/program_split_test.py   (after scripts/web --build-only and the release build)
"""

import os
import time
import unittest

import page_support as support
from page_support import canvas_rgb, click_units, open_game, read_png_rgb, settle

THIRD_LAMP = (620, 10)  # pointer units of the lamp that plays
CLOCK = '43200'  # a play at noon wins nothing: the screen is still after it
STALE = ('the start called the rest of the program before it was in: the program has changed '
         'under programs/korvell-web/first-frame-functions.txt; run scripts/web-first-frame-list')
RELEASE = '/release-the-rest'


def rest_fetches(driver):
    """The page's fetches of the rest: [start, end] in page time, in the order they began."""
    return driver.execute_script("""
        return performance.getEntriesByType('resource')
          .filter((e) => /\\/korvell-rest\\.[0-9a-f]+\\.wasm$/.test(e.name))
          .map((e) => [e.startTime, e.responseEnd]);""")


def wait_for_rest(driver):
    support.WebDriverWait(driver, 20, poll_frequency=0.01).until(
        lambda d: d.execute_script('return window.korvellProbe.restInMs !== null;'))


class StillStartTest(support.InABrowser):
    def assertStartNeedsNoRest(self, visit):
        probe = self.driver.execute_script(
            'const p = window.korvellProbe; return {restCalledEarly: p.restCalledEarly, firstFrameMs: p.firstFrameMs};')
        self.assertEqual(probe['restCalledEarly'], 0, f'{visit}: {STALE}')
        fetches = rest_fetches(self.driver)
        if fetches:  # a return visit's rest may come from the service worker unseen
            self.assertGreaterEqual(fetches[0][0], probe['firstFrameMs'],
                                    f'{visit}: the rest was asked for before the first frame')

    def test_a_first_and_a_return_visit_reach_a_still_screen_on_the_first_part_alone(self):
        open_game(self.driver, self.url)
        wait_for_rest(self.driver)
        time.sleep(1)  # still, a while: nothing of the rest is called either
        self.assertStartNeedsNoRest('a first visit')
        self.assertEqual(len(rest_fetches(self.driver)), 1, 'the rest is fetched once')
        support.site_kept(self.driver)
        open_game(self.driver, self.url)
        wait_for_rest(self.driver)
        time.sleep(1)
        self.assertStartNeedsNoRest('a return visit')


class SlowRestTest(support.InABrowser):
    def setUp(self):
        # The rest is held back until the page calls it before it is in: the probe then asks for
        # RELEASE (a beacon, which goes while the page waits on the rest).
        self.server = support.SiteServer(holds={'/korvell-rest.': RELEASE})
        self.addCleanup(self.server.stop)
        self.url = self.server.url
        super().setUp()
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': f"""
            const probe = window.korvellProbe, early = probe.restNeededEarly;
            probe.restNeededEarly = function () {{
              navigator.sendBeacon('{RELEASE}');
              early.call(this);
            }};"""})

    def test_a_play_before_the_rest_is_in_waits_for_it_and_plays_as_headless(self):
        folder = support.run_headless_for(
            self, ['screenshot start.png', f'click left {THIRD_LAMP[0]} {THIRD_LAMP[1]}', 'pass',
                   'screenshot played.png'], ['--clock', CLOCK])
        open_game(self.driver, f'{self.url}?clock={CLOCK}')
        self.assertIsNone(self.driver.execute_script('return window.korvellProbe.restInMs;'))
        self.assertTrue(canvas_rgb(self.driver) == read_png_rgb(os.path.join(folder, 'out', 'start.png')),
                        'the first screen')
        self.assertEqual(click_units(self.driver, *THIRD_LAMP), '')
        self.assertEqual(self.driver.execute_script('return window.korvellProbe.restCalledEarly;'), 1)
        self.assertTrue(canvas_rgb(self.driver) == read_png_rgb(os.path.join(folder, 'out', 'played.png')),
                        'the play once the rest came')
        # The fetch begun in the background, which ends with it, takes nothing in twice.
        support.WebDriverWait(self.driver, 20, poll_frequency=0.05).until(
            lambda d: len([f for f in rest_fetches(d) if f[1] > 0]) == 2)
        self.assertEqual(settle(self.driver), '')
        self.assertTrue(canvas_rgb(self.driver) == read_png_rgb(os.path.join(folder, 'out', 'played.png')),
                        'the screen once the fetch begun in the background has ended')


if __name__ == '__main__':
    unittest.main(verbosity=2)
