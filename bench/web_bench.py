#!/usr/bin/python3
"""The web page's costs in headless Chromium, served from 127.0.0.1 as a static host serves it
(gzip, ETags): the time from the start of the page's load to the first frame on the canvas, for
a first visit (which stores the first-install jackpot.odf) and a return visit (which the service
worker serves from the site it keeps), on 127.0.0.1 as it is and on a phone's network (the
DevTools protocol's network conditions: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip),
where the return visit comes after the browser was closed, with the network and without; what a
first visit downloads, as the server counts it; and the CPU of a still main screen over 10 s,
before any click and after a play with sound, once its notes are over: every process of the
browser (renderer, GPU, audio and other services, the browser itself) as the kernel counts them,
against an empty page in the same browser measured the same way, and the page's main thread as
the browser's own performance metrics count it; and the same still page in Firefox ESR (every
process of the browser, and its content processes).

  /usr/bin/python3 bench/web_bench.py      (after scripts/web --build-only)

Targets: first frame within 300 ms (a return visit on the phone's network too, and without a
network), a first visit on the phone's network within 800 ms (from a host that gzips every file,
and from one that gzips only text, JavaScript and WebAssembly), the whole download within 1 MB
gzipped, a still page after a play with sound at most
0.5 % of one core above the empty page.
"""

import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import firefox_smoke  # noqa: E402
import page_support as support  # noqa: E402

RUNS = 5
STILL_SECONDS = 10
THIRD_LAMP = (620, 10)  # pointer units of the lamp that plays
CLOCK = '43200'  # a play at noon wins nothing: the screen is still after it


# A phone's network, as the DevTools protocol sets it (throughputs in bytes a second).
PHONE = {'offline': False, 'latency': 150, 'downloadThroughput': 1_600_000 / 8,
         'uploadThroughput': 750_000 / 8}


def kb(size):
    return f'{size / 1024:.1f} KB'


def download(server):
    """What a first visit fetches until the game is still and the rest of the program is in (it
    comes after the first frame), and then what the service worker fetches to keep the site, as
    the server answered them."""
    with support.Browser() as browser:
        server.requests(clear=True)
        support.open_game(browser.driver, server.url)
        support.WebDriverWait(browser.driver, 30, poll_frequency=0.01).until(
            lambda d: d.execute_script('return window.korvellProbe.restInMs !== null;'))
        page = server.requests(clear=True)
        support.site_kept(browser.driver)
        worker = server.requests(clear=True)
    rows = []
    for name in ('index.html', 'korvell.wasm', 'korvell-rest.wasm', 'korvell-page.js'):
        stem, ext = name.rsplit('.', 1)
        r = next(r for r in page if (r.path == '/' if name == 'index.html' else
                                     r.path.startswith(f'/{stem}.') and r.path.endswith(f'.{ext}')))
        rows.append(f'{name}: {kb(r.raw)} raw, {kb(r.sent)} gzip')

    def total(requests):
        answered = [r for r in requests if r.status == 200]
        return (f'{len(requests)} requests, {kb(sum(r.raw for r in answered))} raw, '
                f'{kb(sum(r.sent for r in requests))} sent')

    rows.append(f'the whole download, a first visit until the game is still and the rest of the program in: '
                f'{total(page)} (target 1024 KB gzip)')
    rows.append(f'then the service worker keeping the site: {total(worker)}')
    return rows


def first_frame(driver):
    support.WebDriverWait(driver, 30, poll_frequency=0.01).until(lambda d: d.execute_script(
        'return !!(window.korvellProbe && window.korvellProbe.firstFrameMs !== null);'))
    return driver.execute_script('return window.korvellProbe.firstFrameMs;')


def visit(driver, url, network=None):
    """The first frame of a visit, on that network (as it is when None); returns once the game is
    still."""
    if network is not None:
        driver.execute_cdp_cmd('Network.enable', {})
        driver.execute_cdp_cmd('Network.emulateNetworkConditions', network)
    driver.get(url)
    shown = first_frame(driver)
    support.settle(driver)
    return shown


def local_visits(url):
    """A first visit, then once the site is kept, another in the same browser."""
    first, again = [], []
    for _ in range(RUNS):
        with support.Browser() as browser:
            first.append(visit(browser.driver, url))
            support.site_kept(browser.driver)
            again.append(visit(browser.driver, url))
    return first, again


def phone_first_visits(url):
    """On the phone's network: first visits only."""
    first = []
    for _ in range(RUNS):
        with support.Browser() as browser:
            first.append(visit(browser.driver, url, PHONE))
    return first


def phone_visits(url):
    """On the phone's network: a first visit; once the site is kept, the browser closed and
    started again, a return visit; then one more without a network."""
    first, again, offline = [], [], []
    for _ in range(RUNS):
        profile = tempfile.mkdtemp(prefix='korvell-chromium-')
        try:
            with support.Browser(profile=profile) as browser:
                first.append(visit(browser.driver, url, PHONE))
                support.site_kept(browser.driver)
            with support.Browser(profile=profile) as browser:
                again.append(visit(browser.driver, url, PHONE))
            with support.Browser(profile=profile) as browser:
                offline.append(visit(browser.driver, url, {**PHONE, 'offline': True}))
        finally:
            shutil.rmtree(profile, ignore_errors=True)
    return first, again, offline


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
    """CPU seconds of every process of the browser (all that its driver started, but the driver)."""
    return processes_cpu(descendants(browser.driver.service.process.pid))


def processes_cpu(pids):
    """CPU seconds of the processes: the kernel's run time of each of their threads, in
    nanoseconds (a still page's few milliseconds are below /proc's clock ticks)."""
    total = 0
    for pid in pids:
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
            "return window.korvellProbe.audio.state === 'suspended';"))
        after = still_cost(browser, settle_seconds=5)
    return empty, before, after


def firefox_cpu(firefox):
    """CPU seconds of every process of Firefox, and of its processes but the main one (the content
    processes, the page's among them)."""
    children = descendants(firefox.process.pid)
    return processes_cpu([firefox.process.pid, *children]), processes_cpu(children)


def firefox_still_cost(firefox, settle_seconds):
    time.sleep(settle_seconds)
    all0, children0 = firefox_cpu(firefox)
    time.sleep(STILL_SECONDS)
    all1, children1 = firefox_cpu(firefox)
    return (all1 - all0) / STILL_SECONDS, (children1 - children0) / STILL_SECONDS


def firefox_still_figures(url):
    """In Firefox ESR: an empty page, the still main screen before any click, then after a play,
    once the browser's own work after the click is over; with a sound device or without one, as
    the machine has."""
    with firefox_smoke.Firefox() as firefox:
        firefox.goto('about:blank')
        empty = firefox_still_cost(firefox, settle_seconds=15)
        firefox.open_game(f'{url}?clock={CLOCK}')
        before = firefox_still_cost(firefox, settle_seconds=10)
        firefox.click_units(*THIRD_LAMP)
        sound = firefox.run('const p = window.korvellProbe; return p.audio !== null;')
        # Its main process works for a few seconds some 15-25 s after a click, on an empty page too.
        after = firefox_still_cost(firefox, settle_seconds=25)
    return empty, before, after, sound


def main():
    with support.SiteServer() as server:
        url = server.url
        first, again = local_visits(url)
        phone_first, phone_again, phone_offline = phone_visits(url)
        downloads = download(server)
        empty, before, after = still_figures(url)
        firefox_figures = firefox_still_figures(url)
    # A host that compresses only text, JavaScript and WebAssembly.
    with support.SiteServer(zipped_types=support.TEXT_ZIPPED_TYPES) as server:
        text_first = phone_first_visits(server.url)
        text_downloads = download(server)

    def median(times):
        return f'median {statistics.median_low(times):.0f} ms of {RUNS}'

    print(f'first frame, first visit (stores the first-install jackpot.odf): {median(first)} (target 300 ms)')
    print(f'first frame, return visit (the site kept): {median(again)} (target 300 ms)')
    print(f'on a phone\'s network: first frame, first visit: {median(phone_first)} (target 800 ms)')
    print(f'the same from a host that gzips only text, JavaScript and WebAssembly: {median(text_first)} '
          f'(target 800 ms); {text_downloads[4]}')
    print(f'on a phone\'s network: first frame, return visit, the browser started again: '
          f'{median(phone_again)} (target 300 ms)')
    print(f'first frame, return visit without a network: {median(phone_offline)} (target 300 ms)')
    for row in downloads:
        print(row)

    def pct(share):
        return f'{share * 100:.2f} %'

    print(f'an empty page over {STILL_SECONDS} s: every browser process {pct(empty[0])} of one core')
    for what, (cpu, task) in (('before any click', before), ('after a play with sound', after)):
        print(f'still main screen {what}, over {STILL_SECONDS} s: every browser process {pct(cpu)} of one '
              f"core, {pct(cpu - empty[0])} above the empty page (target 0.5 %); the page's main thread "
              f'{pct(task)}')
    f_empty, f_before, f_after, f_sound = firefox_figures
    print(f'in Firefox ESR ({"with" if f_sound else "without"} a sound device), an empty page over {STILL_SECONDS} s: '
          f'every browser process {pct(f_empty[0])} of one core')
    for what, (cpu, content) in (('before any click', f_before), ('25 s after a play with sound', f_after)):
        print(f'in Firefox ESR, still main screen {what}: every browser process {pct(cpu)} of one core, '
              f'{pct(cpu - f_empty[0])} above the empty page (target 0.5 %); its content processes {pct(content)}')


if __name__ == '__main__':
    main()
