#!/usr/bin/python3
"""The web page's costs in headless Chromium on 127.0.0.1: the time from the start of the page's
load to the first frame on the canvas (a first visit, which stores the game folder, and a return
visit), the size of the download raw and gzipped, and the CPU of a still main screen over 10 s:
the page's main thread as the browser's own performance metrics count it, the renderer processes
as the kernel counts them.

  /usr/bin/python3 bench/web_bench.py      (after scripts/web --build-only)

Targets: first frame within 300 ms, the whole download within 1 MB gzipped, a still page at most
1% of one core.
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


def renderer_cpu(browser):
    """CPU seconds of the browser's renderer processes: the kernel's run time of each of their
    threads, in nanoseconds (a still page's few milliseconds are below /proc's clock ticks)."""
    total = 0
    for pid in descendants(browser.driver.service.process.pid):
        try:
            # A process forked from the zygote shows its command line as one string.
            with open(f'/proc/{pid}/cmdline', 'rb') as f:
                if b'--type=renderer' not in f.read().replace(b'\0', b' ').split(b' '):
                    continue
            for task in os.listdir(f'/proc/{pid}/task'):
                with open(f'/proc/{pid}/task/{task}/schedstat', encoding='ascii') as f:
                    total += int(f.read().split()[0])
        except OSError:
            continue
    return total / 1e9


def main():
    server, url = support.serve_site()
    first, again, still = [], [], None
    for run in range(RUNS):
        with support.Browser() as browser:
            driver = browser.driver
            driver.get(url)
            first.append(first_frame(driver))
            support.settle(driver)
            driver.refresh()
            again.append(first_frame(driver))
            if run == 0:
                support.settle(driver)
                # Past the load's own after-work (the collection of the old page, the first compiles).
                time.sleep(2)
                driver.execute_cdp_cmd('Performance.enable', {})

                def task_duration():
                    metrics = driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
                    return next(m['value'] for m in metrics if m['name'] == 'TaskDuration')

                task0, cpu0 = task_duration(), renderer_cpu(browser)
                time.sleep(STILL_SECONDS)
                task1, cpu1 = task_duration(), renderer_cpu(browser)
                still = ((task1 - task0) / STILL_SECONDS, (cpu1 - cpu0) / STILL_SECONDS)
    server.shutdown()

    print(f'first frame, first visit (stores the game folder): median {statistics.median_low(first):.0f} ms '
          f'of {RUNS} (target 300 ms)')
    print(f'first frame, return visit: median {statistics.median_low(again):.0f} ms of {RUNS}')
    for row in sizes():
        print(row)
    print(f"still main screen over {STILL_SECONDS} s: the page's main thread {still[0] * 100:.2f} % of one "
          f'core, the renderer processes {still[1] * 100:.2f} % (target 1 %)')


if __name__ == '__main__':
    main()
