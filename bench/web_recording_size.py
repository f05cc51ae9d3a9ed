#!/usr/bin/python3
"""The size of the page's recording of a long game, in headless Chromium: a few clicks, then
automatic play for the minutes given (10 by default), stopped and ended by the first lamp; the
recording's bytes, gzipped too, and whether korvell-headless replays it to the page's screens.

  /usr/bin/python3 bench/web_recording_size.py [MINUTES]   (after scripts/web --build-only and the release build)
"""

import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import page_support as support  # noqa: E402

BET_UP, CARD3_ON_OFF, QUICK_PICK, DIGIT_UP, FIRST_LAMP = (20, 8), (58, 183), (268, 98), (57, 47), (548, 10)


def key(driver, name):
    driver.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': 'keyDown', 'key': name, 'text': name})
    driver.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': name})


def main():
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 10
    with support.SiteServer() as server, support.Browser() as browser:
        driver = browser.driver
        support.open_game(driver, f'{server.url}?screens')
        start = time.monotonic()
        for place in (BET_UP, CARD3_ON_OFF, QUICK_PICK, DIGIT_UP):
            support.click_units(driver, *place)
        key(driver, 'a')
        time.sleep(max(0.0, minutes * 60 - (time.monotonic() - start) - 10))
        key(driver, 'm')
        time.sleep(8)  # the play under way ends
        support.press_units(driver, *FIRST_LAMP)
        support.wait_ended(driver, 60)
        played = time.monotonic() - start
        recording = bytes(driver.execute_script(
            "return Array.from(window.korvellProbe.program.FS.readFile('/recordings/session.txt'));"))
        screens = support.page_screens(driver)
    folder = tempfile.mkdtemp(prefix='korvell-recording-size-')
    try:
        with open(os.path.join(folder, 'recording.txt'), 'wb') as f:
            f.write(recording)
        subprocess.run([support.HEADLESS, '--dir', 'game', '--script', 'recording.txt', '--screens',
                        'screens.txt'], cwd=folder, check=True, stderr=subprocess.DEVNULL)
        with open(os.path.join(folder, 'screens.txt'), encoding='utf-8') as f:
            same = f.read() == screens
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    draws = recording.count(b'\nreads ')  # a play's or a quick pick's clock reads, a line each
    print(f'a game of {played / 60:.1f} minutes, {draws} plays and quick picks: the recording is '
          f'{len(recording)} bytes, {len(gzip.compress(recording))} gzipped; '
          f'replayed headless to the same screens at all {screens.count(chr(10))} polls: {same}')
    return 0 if same else 1


if __name__ == '__main__':
    sys.exit(main())
