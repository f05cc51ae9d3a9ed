#!/usr/bin/python3
"""The web page's costs in headless Chromium on 127.0.0.1: the time from the start of the page's
load to the first frame on the canvas (a first visit, which stores the game folder, and a return
visit), the size of the download raw and gzipped, and the CPU of a still main screen over 10 s,
before any click and after a play with sound, once its notes are over: every process of the
browser (renderer, GPU, audio and other services, the browser itself) as the kernel counts them,
against an empty page in the same browser measured the same way, and the page's main thread as
the browser's own performance metrics count it.

  /usr/bin/python3 bench/web_bench.py      (after scripts/web --build-only)

Targets: first frame within 300 ms, the whole download within 1 MB gzipped, a still page after a
play with sound at most 0.5 % of one core above the empty page.
"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import page_support as support  # noqa: E402

RUNS = 5
STILL_SECONDS = 10
THIRD_LAMP = (620, 10)  # pointer units of the lamp that plays
CLOCK = '43200'  # a play at noon wins nothing: the screen is still after it


def kb(size):
    return f'{size / 1024:.1f} KB'


def sizes():
    rows, raw, packed = [], 0, 0
    for folder, _, files in sorted(os.walk(support.SITE)):
        for name in sorted(files):
            with open(os.path.join(folder, name), 'rb') as f:
                data = f.read()
            zipped = len(gzip.compress(data, compresslevel=9, mtime=0))
            raw += len(data)
            packed += zipped
            if name in ('korvell.wasm', 'korvell.js'):
                rows.append(f'{name}: {kb(len(data))} raw, {kb(zipped)} gzip')
    rows.append(f'the whole download (every file of the site): {kb(raw)} raw, {kb(packed)} gzip '
                f'(target 1024 KB gzip)')
    return rows


def first_frame(driver):
    support.WebDriverWait(driver, 20, poll_frequency=0.01).until(lambda d: d.execute_script(
        'return !!(window.korvellPage && window.korvellPage.firstFrameMs !== null);'))
    return driver.execute_script('return window.korvellPage.firstFrameMs;')


def descendants(pid):
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat', encoding='ascii') as f:
                    parent = int(f.read().rsplit(')', 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def browser_cpu(browser):
    """CPU seconds of every process of the browser (all that its driver started, but the driver):
    the kernel's run time of each of their threads, in nanoseconds (a still page's few
    milliseconds are below /proc's clock ticks)."""
    total = 0
    for pid in descendants(browser.driver.service.process.pid):
        try:
            for task in os.listdir(f'/proc/{pid}/task'):
                with open(f'/proc/{pid}/task/{task}/schedstat', encoding='ascii') as f:
                    total += int(f.read().split()[0])
        except OSError:
            continue
    return total / 1e9


def still_cost(browser, settle_seconds=2):
    """The share of one core that the browser's processes, and the page's main thread, take over
    STILL_SECONDS, once past the after-work of what came before (the collection of an old page,
    the first compiles, the context's suspension)."""
    driver = browser.driver
    time.sleep(settle_seconds)
    driver.execute_cdp_cmd('Performance.enable', {})

    def task_duration():
        metrics = driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
        return next(m['value'] for m in metrics if m['name'] == 'TaskDuration')

    task0, cpu0 = task_duration(), browser_cpu(browser)
    time.sleep(STILL_SECONDS)
    task1, cpu1 = task_duration(), browser_cpu(browser)
    return (cpu1 - cpu0) / STILL_SECONDS, (task1 - task0) / STILL_SECONDS


def still_figures(url):
    """An empty page, then the game's still main screen before any click, then after a play with
    sound whose notes are over: in one browser, each as still_cost measures it."""
    with support.Browser() as browser:
        driver = browser.driver
        driver.get('about:blank')
        empty = still_cost(browser, settle_seconds=15)  # past the browser's own start-up work
        support.open_game(driver, f'{url}?clock={CLOCK}')
        before = still_cost(browser, settle_seconds=10)  # past the tiering up of the game's code
        support.click_units(driver, *THIRD_LAMP)  # sound is on in a first install
        support.WebDriverWait(driver, 20, poll_frequency=0.05).until(lambda d: d.execute_script(
            "return window.korvellPage.audio.state === 'suspended';"))
        after = still_cost(browser, settle_seconds=5)
    return empty, before, after


def main():
    server, url = support.serve_site()
    first, again = [], []
    for _ in range(RUNS):
        with support.Browser() as browser:
            driver = browser.driver
            driver.get(url)
            first.append(first_frame(driver))
            support.settle(driver)
            driver.refresh()
            again.append(first_frame(driver))
    empty, before, after = still_figures(url)
    server.shutdown()

    print(f'first frame, first visit (stores the game folder): median {statistics.median_low(first):.0f} ms '
          f'of {RUNS} (target 300 ms)')
    print(f'first frame, return visit: median {statistics.median_low(again):.0f} ms of {RUNS}')
    for row in sizes():
        print(row)

    def pct(share):
        return f'{share * 100:.2f} %'

    print(f'an empty page over {STILL_SECONDS} s: every browser process {pct(empty[0])} of one core')
    for what, (cpu, task) in (('before any click', before), ('after a play with sound', after)):
        print(f'still main screen {what}, over {STILL_SECONDS} s: every browser process {pct(cpu)} of one '
              f"core, {pct(cpu - empty[0])} above the empty page (target 0.5 %); the page's main thread "
              f'{pct(task)}')


if __name__ == '__main__':
    main()
