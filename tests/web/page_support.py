"""What the page's tests and benchmark share: a static server for build/web/site on 127.0.0.1,
headless Chromium from Debian's package driven through Debian's chromedriver by Selenium, with the
probe the page reports to (page_probe.js) in its tabs, and the headless driver of the native
build for the screens and state files the page must match."""

import base64
import collections
import functools
import gzip
import hashlib
import math
import html.parser
import http.server
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import threading
import time
import urllib.parse
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SITE = os.environ.get('KORVELL_SITE') or os.path.join(ROOT, 'build/web/site')
# The same files under their plain names, from which a test makes a new version of the site.
STAGE = os.environ.get('KORVELL_STAGE') or os.path.join(ROOT, 'build/web/stage')
HEADLESS = os.environ.get('KORVELL_HEADLESS') or os.path.join(ROOT, 'build/release/programs/korvell-headless')
CHROMIUM = os.environ.get('KORVELL_CHROMIUM') or '/usr/bin/chromium'
CHROMEDRIVER = os.environ.get('KORVELL_CHROMEDRIVER') or '/usr/bin/chromedriver'

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.txt': 'text/plain; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
}
# A host that compresses every file it can; many compress only text, JavaScript and WebAssembly.
ZIPPED_TYPES = ('application/wasm', 'application/manifest+json', 'application/octet-stream')
TEXT_ZIPPED_TYPES = ('application/wasm',)


# Bytes cross from the page as base64: a string is far quicker through WebDriver than an array.
TO_BASE64 = """
    function toBase64(bytes) {
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(s);
    }
"""


class _SiteHandler(http.server.BaseHTTPRequestHandler):
    """Serves the server's site as a static host does: ETags, gzip for a browser that takes it,
    nothing outside the site; at the root, and at each path of the server's also_at too (such as
    '/a/'), as a host serves copies of the game under two paths."""

    protocol_version = 'HTTP/1.1'  # connections kept open, and ETags used (not for HTTP/1.0)

    def do_GET(self):
        site = self.server.site
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        for place in self.server.also_at:
            if name.startswith(place):
                name = '/' + name[len(place):]
                break
        file = os.path.normpath(os.path.join(site, './' + name + ('index.html' if name.endswith('/') else '')))
        if not file.startswith(site + os.sep):
            self._reply(name, 403)
            return
        try:
            with open(file, 'rb') as f:
                body = f.read()
        except OSError:
            self._reply(name, 404)
            return
        self.server.hold(name)
        kind = TYPES.get(os.path.splitext(file)[1], 'application/octet-stream')
        tag = hashlib.sha256(body).hexdigest()[:20]
        raw = len(body)
        gzipped = kind.split('/')[0] == 'text' or kind in self.server.zipped_types
        if gzipped and 'gzip' in self.headers.get('Accept-Encoding', ''):
            body = self.server.zipped(tag, body)
            tag += '-gzip'
        headers = {'ETag': f'"{tag}"', 'Vary': 'Accept-Encoding'}
        if tag.endswith('-gzip'):
            headers['Content-Encoding'] = 'gzip'
        if f'"{tag}"' in self.headers.get('If-None-Match', ''):
            self._reply(name, 304, headers=headers, raw=raw)
            return
        self._reply(name, 200, body, kind, headers, raw)

    def do_POST(self):
        """Only a path that releases a hold (a beacon's): nothing of the site takes a POST."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        self.rfile.read(int(self.headers.get('Content-Length') or 0))
        self._reply(name, 204 if self.server.release(name) else 405)

    def _reply(self, name, status, body=b'', kind=None, headers=None, raw=0):
        self.send_response(status)
        if kind:
            self.send_header('Content-Type', kind)
        # Each use asks the server again, which answers 304 for a copy the browser has: what the
        # browser does not ask for at all is what its service worker keeps.
        self.send_header('Cache-Control', 'no-cache')
        for key, value in {**(headers or {}), **self.server.headers}.items():
            self.send_header(key, value)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.server.note(Request(name, status, raw, len(body)))

    def log_message(self, *args):
        pass


Request = collections.namedtuple('Request', 'path status raw sent')  # sizes in bytes


class SiteServer(http.server.ThreadingHTTPServer):
    """A static server of a site folder on a free port of 127.0.0.1, for as long as it is used in
    a with block (or until stop). It notes every request it answers (requests): the path, the
    status, the size of the file and the bytes sent. site may change between requests (a new
    version of the site put in place); headers are added to every reply; also_at names the paths
    the site is served at besides the root. A page left may be kept whole by the back-forward
    cache, as the replies say no-cache (which no-store would forbid). It gzips text and the
zipped_types (every type it serves by default; TEXT_ZIPPED_TYPES for a host that compresses only
text, JavaScript and WebAssembly). holds makes the replies for the paths that begin with a key
wait until its value, a path, is posted to (a beacon, answered 204), as on a network slower than
the page."""

    daemon_threads = True

    def __init__(self, site=SITE, headers=None, also_at=(), zipped_types=ZIPPED_TYPES, holds=None):
        super().__init__(('127.0.0.1', 0), _SiteHandler)
        self.site = site
        self.holds = {stem: (go, threading.Event()) for stem, go in (holds or {}).items()}
        self.zipped_types = zipped_types
        self.also_at = tuple(also_at)
        self.headers = headers or {}
        self.url = f'http://127.0.0.1:{self.server_address[1]}/'
        self._lock = threading.Lock()
        self._requests = []
        self._zipped = {}
        self._thread = threading.Thread(target=self.serve_forever, daemon=True)
        self._thread.start()

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return  # a browser that goes drops the connections it kept open
        super().handle_error(request, client_address)

    def release(self, name):
        released = [gate for go, gate in self.holds.values() if name == go]
        for gate in released:
            gate.set()
        return bool(released)

    def hold(self, name):
        for stem, (go, gate) in self.holds.items():
            if name.startswith(stem) and not gate.wait(timeout=60):
                raise TimeoutError(f'{go} was never asked for')

    def zipped(self, tag, body):
        with self._lock:
            if tag not in self._zipped:
                self._zipped[tag] = gzip.compress(body, compresslevel=6, mtime=0)
            return self._zipped[tag]

    def note(self, request):
        with self._lock:
            self._requests.append(request)

    def requests(self, clear=False):
        """The requests answered so far (and none from now on, with clear)."""
        with self._lock:
            answered = list(self._requests)
            if clear:
                self._requests.clear()
            return answered

    def stop(self):
        """Closes the port: a browser's requests are refused from now on."""
        if self._thread is not None:
            self.shutdown()
            self.server_close()
            self._thread.join()
            self._thread = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def serve_site(also_at=()):
    """Starts a server of the built site; returns (server, url)."""
    server = SiteServer(also_at=also_at)
    return server, server.url


with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'page_probe.js'), encoding='utf-8') as f:
    PROBE = f.read()


def install_probe(driver):
    """Has the tab in front install the page's probe (page_probe.js, window.korvellProbe) in each
    document it loads from now on, before the page's own scripts run: the page reports to it."""
    driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': PROBE})


class Browser:
    """Debian's Chromium, headless, in a fresh profile, through Debian's chromedriver (given by its
    path, so that Selenium never looks for a driver elsewhere). The sandbox needs an unprivileged
    user: as root it cannot start, so only then is it left off. A profile folder given is used
    and left as the browser leaves it, for another browser on the same profile (the next visit
    of a player who closed the browser). Its tabs get the page's probe unless probe is False."""

    def __init__(self, extra_args=(), profile=None, prefs=None, probe=True):
        self.keep_profile = profile is not None
        self.profile = profile or tempfile.mkdtemp(prefix='korvell-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        if prefs:
            options.add_experimental_option('prefs', prefs)
        for arg in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                    '--disable-background-networking', '--disable-component-update', '--disable-sync',
                    '--window-size=960,720', f'--user-data-dir={self.profile}', *extra_args):
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        try:
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        except BaseException:
            if not self.keep_profile:
                shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.driver.set_script_timeout(20)
        if not probe:
            return
        # The probe goes into every page the browser opens in a tab, a tab opened later too.
        install_probe(self.driver)
        new_window = self.driver.switch_to.new_window

        def new_window_with_probe(kind=None):
            new_window(kind)
            install_probe(self.driver)
        self.driver.switch_to.new_window = new_window_with_probe

    def close(self):
        try:
            self.driver.quit()
        finally:
            if not self.keep_profile:
                shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class InABrowser(unittest.TestCase):
    """The site served for the class (SERVE: serve_site's options); each test in a browser of its
    own (BROWSER: its options), with a fresh profile and so an empty IndexedDB."""

    SERVE = {}
    BROWSER = {}

    @classmethod
    def setUpClass(cls):
        cls.server, cls.url = serve_site(**cls.SERVE)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        browser = Browser(**self.BROWSER)
        self.addCleanup(browser.close)
        self.driver = browser.driver


def open_game(driver, url):
    """Opens the page and waits until the game is still."""
    driver.get(url)
    settle(driver)


def settle(driver, timeout=20):
    """Waits until the game has done all that its input asked: it waits, still, for input and none
    has come since it began to, or the game has ended. Returns the notice the page shows then
    ('' while the game runs)."""
    WebDriverWait(driver, timeout, poll_frequency=0.01).until(lambda d: d.execute_script(
        'const p = window.korvellProbe;'
        'return !!(p && (p.ended || (p.waitingStill && p.stillInputs === p.inputs)));'))
    return driver.execute_script(
        "return window.korvellProbe.ended ? document.getElementById('notice-text').textContent : '';")


def _window_state(driver, state, visibility):
    window = driver.execute_cdp_cmd('Browser.getWindowForTarget', {})['windowId']
    driver.execute_cdp_cmd('Browser.setWindowBounds', {'windowId': window, 'bounds': {'windowState': state}})
    WebDriverWait(driver, 20, poll_frequency=0.01).until(
        lambda d: d.execute_script('return document.visibilityState;') == visibility)


def hide_page(driver):
    """Hides the page as a phone does when the player turns to another app: its window minimised."""
    _window_state(driver, 'minimized', 'hidden')


def show_page(driver):
    _window_state(driver, 'normal', 'visible')


def canvas_rgb(driver):
    """The canvas as 320 x 200 RGB bytes."""
    rgba = base64.b64decode(driver.execute_script(
        TO_BASE64 + "const c = document.getElementById('screen');"
        "const d = c.getContext('2d').getImageData(0, 0, 320, 200).data;"
        'return toBase64(d);'))
    rgb = bytearray(320 * 200 * 3)
    rgb[0::3] = rgba[0::4]
    rgb[1::3] = rgba[1::4]
    rgb[2::3] = rgba[2::4]
    return bytes(rgb)


def _mouse(driver, kind, x, y, button, buttons):
    driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
        'type': kind, 'x': x, 'y': y, 'button': button, 'buttons': buttons, 'clickCount': 1})


def press_units(driver, x, y, button='left'):
    """A click at pointer units (x 0-639, y 0-199) on the canvas, without waiting for the game.
    The mouse events go in through the browser's input as a person's would, at the unit's centre
    in CSS pixels (fractions included, which WebDriver's actions round away)."""
    px, py = units_on_page(driver, x, y)
    held = {'left': 1, 'right': 2}[button]
    _mouse(driver, 'mouseMoved', px, py, 'none', 0)
    _mouse(driver, 'mousePressed', px, py, button, held)
    _mouse(driver, 'mouseReleased', px, py, button, 0)


def click_units(driver, x, y, button='left'):
    """A click at pointer units on the canvas; returns once the game is still."""
    press_units(driver, x, y, button)
    return settle(driver)


def mark_page(driver):
    """Marks the page open now, for wait_for_new_page."""
    driver.execute_script('window.korvellTestMark = true;')


def wait_for_new_page(driver):
    """Waits until the page marked has given way to another (a reload, a navigation)."""
    WebDriverWait(driver, 20, poll_frequency=0.01).until(
        lambda d: d.execute_script('return window.korvellTestMark !== true && document.readyState !== "loading";'))


def click_element(driver, element_id):
    driver.find_element(By.ID, element_id).click()


def folder_database(path='/'):
    """The IndexedDB database that holds the game folder of the page at the path: one for each path
    of a host ('korvell' alone is the one folder that every path shared before)."""
    return 'korvell ' + path


def stored_file(driver, name, database=folder_database()):
    """The bytes of a file of the game folder as IndexedDB holds it (None when it holds none)."""
    encoded = driver.execute_async_script(TO_BASE64 + """
        const [name, database, done] = arguments;
        const open = indexedDB.open(database);
        open.onerror = () => done({error: String(open.error)});
        open.onsuccess = () => {
          let get;
          try {
            get = open.result.transaction('files').objectStore('files').get(name);
          } catch (e) {
            open.result.close();
            done({error: String(e)});
            return;
          }
          get.onsuccess = () => {
            const d = get.result;
            open.result.close();
            if (!d) { done(null); return; }
            done(toBase64(d));
          };
          get.onerror = () => done({error: String(get.error)});
        };""", name, database)
    if isinstance(encoded, dict):
        raise RuntimeError(f'reading {name} from IndexedDB {database!r}: {encoded["error"]}')
    return None if encoded is None else base64.b64decode(encoded)


def put_stored_file(driver, name, data, database=folder_database()):
    """Puts a file into the game folder's IndexedDB, making the database when it is not there."""
    error = driver.execute_async_script("""
        const [name, encoded, database, done] = arguments;
        const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
        const open = indexedDB.open(database, 1);
        open.onupgradeneeded = () => open.result.createObjectStore('files');
        open.onerror = () => done(String(open.error));
        open.onsuccess = () => {
          const t = open.result.transaction('files', 'readwrite');
          t.objectStore('files').put(bytes, name);
          t.oncomplete = () => { open.result.close(); done(null); };
          t.onerror = () => done(String(t.error));
        };""", name, base64.b64encode(data).decode('ascii'), database)
    if error is not None:
        raise RuntimeError(f'storing {name} in IndexedDB {database!r}: {error}')


def databases(driver):
    """The names of the origin's IndexedDB databases."""
    return sorted(d['name'] for d in driver.execute_async_script(
        'const done = arguments[0]; indexedDB.databases().then(done);'))


def read_png_rgb(file):
    """An 8-bit RGB PNG as korvell-headless writes it: its pixels as RGB bytes."""
    with open(file, 'rb') as f:
        png = f.read()
    offset, width, height, data = 8, 0, 0, []
    while offset < len(png):
        length, = struct.unpack_from('>I', png, offset)
        kind = png[offset + 4:offset + 8]
        body = png[offset + 8:offset + 8 + length]
        if kind == b'IHDR':
            width, height = struct.unpack_from('>II', body)
            if body[8] != 8 or body[9] != 2 or body[12] != 0:
                raise ValueError(f'{file}: not 8-bit RGB')
        elif kind == b'IDAT':
            data.append(body)
        offset += 12 + length
    raw = zlib.decompress(b''.join(data))
    stride = width * 3
    out = bytearray(stride * height)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        row = y * stride
        for x in range(stride):
            a = out[row + x - 3] if x >= 3 else 0
            b = out[row - stride + x] if y > 0 else 0
            c = out[row - stride + x - 3] if x >= 3 and y > 0 else 0
            if kind == 0:
                predicted = 0
            elif kind == 1:
                predicted = a
            elif kind == 2:
                predicted = b
            elif kind == 3:
                predicted = (a + b) >> 1
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predicted = a if pa <= pb and pa <= pc else b if pb <= pc else c
            else:
                raise ValueError(f'{file}: filter {kind}')
            out[row + x] = (line[x] + predicted) & 0xFF
    return bytes(out)


class _TextsById(html.parser.HTMLParser):
    """The text of each element of index.html that has an id (the data blocks have no children)."""

    def __init__(self):
        super().__init__()
        self.texts = {}
        self._in = None

    def handle_starttag(self, tag, attrs):
        self._in = dict(attrs).get('id')
        if self._in is not None:
            self.texts[self._in] = ''

    def handle_data(self, data):
        if self._in is not None:
            self.texts[self._in] += data

    def handle_endtag(self, tag):
        self._in = None


@functools.cache
def site_folder(site=SITE):
    """The files the site ships for the game folder, name -> bytes, as the list and the pack in
    its index.html hold them."""
    parser = _TextsById()
    with open(os.path.join(site, 'index.html'), encoding='utf-8') as f:
        parser.feed(f.read())
    texts = parser.texts
    listing = [line.split(' ', 1) for line in texts['folder-list'].split('\n') if line != '']
    pack = gzip.decompress(base64.b64decode(texts['folder-pack']))
    files, offset = {}, 0
    for size, name in listing:
        files[name] = pack[offset:offset + int(size)]
        offset += int(size)
    if offset != len(pack):
        raise ValueError(f'{site}: the pack holds {len(pack)} bytes, its list {offset}')
    return files


def shipped_files():
    """The names of the files the site ships for the game folder."""
    return list(site_folder())


def rebuild_site(change):
    """A new version of the site: the files scripts/web staged (STAGE), with change(folder) run
    on the game folder's files, named by scripts/web-site. Returns (folder, site): the site is
    in the folder, which the caller removes."""
    root = tempfile.mkdtemp(prefix='korvell-site-')
    stage = os.path.join(root, 'stage')
    shutil.copytree(STAGE, stage)
    change(os.path.join(stage, 'game'))
    site = os.path.join(root, 'site')
    subprocess.run([os.path.join(ROOT, 'scripts', 'web-site'), stage, site], check=True,
                   stdout=subprocess.DEVNULL)
    return root, site


def site_kept(driver):
    """Waits until the page's service worker keeps the newest version of the site that the server
    serves, and serves it: it looks for a new version at once rather than when the browser would.
    Returns the names of the origin's caches; fails when the worker could not keep the site."""
    kept = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        (async () => {
          const registration = await navigator.serviceWorker.ready;
          await registration.update();
          const worker = registration.installing || registration.waiting;
          if (worker) {
            await new Promise((settled) => {
              const check = () => { if (worker.state === 'activated' || worker.state === 'redundant') settled(); };
              worker.addEventListener('statechange', check);
              check();
            });
            if (worker.state === 'redundant') return {error: 'the new version could not be kept'};
          }
          if (!registration.active || registration.active.state !== 'activated') {
            await new Promise((settled) => registration.active.addEventListener('statechange', settled));
          }
          return {caches: await caches.keys()};
        })().then(done, (e) => done({error: String(e)}));""")
    if 'error' in kept:
        raise AssertionError(f'the site is not kept: {kept["error"]}')
    return kept['caches']


def open_origin(driver, url):
    """Opens a file of the site that is not the page, so that a script can reach the origin's
    storage before the game's first visit."""
    driver.get(f'{url}korvell-worker.js')


def stored_names(driver, database=folder_database()):
    """The names of the files that the game folder's IndexedDB holds."""
    names = driver.execute_async_script("""
        const [database, done] = arguments;
        const open = indexedDB.open(database);
        open.onerror = () => done({error: String(open.error)});
        open.onsuccess = () => {
          let keys;
          try {
            keys = open.result.transaction('files').objectStore('files').getAllKeys();
          } catch (e) {
            open.result.close();
            done({error: String(e)});
            return;
          }
          keys.onsuccess = () => { open.result.close(); done(keys.result); };
          keys.onerror = () => done({error: String(keys.error)});
        };""", database)
    if isinstance(names, dict):
        raise RuntimeError(f'reading IndexedDB: {names["error"]}')
    return sorted(names)


def run_headless_for(test, lines, options=(), folder=None):
    """run_headless for a test case: a fresh folder it makes is removed when the test ends."""
    folder_given = folder is not None
    folder = run_headless(lines, options, folder)
    if not folder_given:
        test.addCleanup(shutil.rmtree, folder, ignore_errors=True)
    return folder


def run_headless(lines, options=(), folder=None):
    """Runs the headless driver in a fresh game folder made from the site's files (or in folder),
    with a script (lines) and options; returns the folder, where jackpot.odf is. The run starts in
    its subfolder out/, where the screenshots and the other outputs named in lines and options go
    (a screenshot is never written into the game folder). With --describe, the lines it writes are
    kept in out/said.txt."""
    folder_given = folder is not None
    folder = folder or tempfile.mkdtemp(prefix='korvell-headless-')
    if not folder_given:
        for name, data in site_folder().items():
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(data)
    out = os.path.join(folder, 'out')
    os.makedirs(out, exist_ok=True)
    script = os.path.join(out, 'script.txt')
    with open(script, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
    run = subprocess.run([HEADLESS, '--dir', folder, '--script', script, *options], cwd=out, check=True,
                         stdout=subprocess.PIPE if '--describe' in options else None)
    if run.stdout is not None:
        with open(os.path.join(out, 'said.txt'), 'wb') as f:
            f.write(run.stdout)
    return folder


def headless_failure(folder):
    """The failure message the headless driver gives for the game folder, without the program's
    name before it ('' when there is none)."""
    run = subprocess.run([HEADLESS, '--dir', folder], cwd=folder, capture_output=True, text=True)
    message = run.stderr.strip()
    return message.removeprefix('korvell-headless: ') if run.returncode == 1 else ''


LONG_PRESS_MS = 500  # platform/web/page_touch.h: a touch held this long is the right button


def as_phone(driver, width, height):
    """Makes the browser a phone of that size in CSS pixels (three device pixels to one), with a
    touch screen and no mouse; the page opened next sees it so from its start."""
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': width, 'height': height, 'deviceScaleFactor': 3, 'mobile': True})
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})


def units_on_page(driver, x, y):
    box = driver.execute_script(
        "const r = document.getElementById('screen').getBoundingClientRect();"
        'return [r.left, r.top, r.width, r.height];')
    return box[0] + (x + 0.5) * box[2] / 640, box[1] + (y + 0.5) * box[3] / 200


def touch_event(driver, kind, points, stamp=None):
    """A touch event through the browser's input; stamp (seconds since the epoch) is the time the
    browser gives the event, its time of arrival when None."""
    event = {'type': kind, 'touchPoints': points}
    if stamp is not None:
        event['timestamp'] = stamp
    driver.execute_cdp_cmd('Input.dispatchTouchEvent', event)


def _lifted(driver, touches_before):
    """The touch that lifted after touches_before had: (held ms by the page's events, right)."""
    touch = driver.execute_script(
        'const p = window.korvellProbe; return [p.touches, p.touch && p.touch.heldMs, p.touch && p.touch.right];')
    if touch[0] != touches_before + 1:
        raise AssertionError(f'the page saw {touch[0] - touches_before} touches lift, not one')
    return touch[1], touch[2]


def tap_units(driver, x, y):
    """A tap at pointer units on the canvas; returns once the game is still. The page measures a
    touch by its events' own times, and the tap's are stamped a millisecond apart, so however
    slowly the machine delivers them the tap stays short (the page's measure is checked)."""
    px, py = units_on_page(driver, x, y)
    before = driver.execute_script('return window.korvellProbe.touches;')
    stamp = time.time()
    touch_event(driver, 'touchStart', [{'x': px, 'y': py}], stamp)
    touch_event(driver, 'touchEnd', [], stamp + 0.001)
    held, right = _lifted(driver, before)
    if right or held >= LONG_PRESS_MS:
        raise AssertionError(f'a tap was held {held:.0f} ms by the page\'s clock')
    return settle(driver)


def long_press_units(driver, x, y, hold_ms=LONG_PRESS_MS + 100):
    """A touch held still at pointer units until the page's clock has moved hold_ms past the
    touch's start (so a loaded machine only holds it longer); returns once the game is still."""
    px, py = units_on_page(driver, x, y)
    before = driver.execute_script('return window.korvellProbe.touches;')
    touch_event(driver, 'touchStart', [{'x': px, 'y': py}])
    WebDriverWait(driver, 20, poll_frequency=0.02).until(lambda d: d.execute_script(
        'const t = window.korvellProbe.touch;'
        'return !!(t && t.heldMs === null && performance.now() - t.startMs >= arguments[0]);', hold_ms))
    touch_event(driver, 'touchEnd', [])
    held, right = _lifted(driver, before)
    if not right:
        raise AssertionError(f'a press held {held:.0f} ms was not the right button')
    return settle(driver)


def tap_element(driver, selector):
    """A touch tap at the middle of the page's element; returns its box [left, top, width,
    height] as the finger found it."""
    box = driver.execute_script(
        'const r = document.querySelector(arguments[0]).getBoundingClientRect();'
        'return [r.left, r.top, r.width, r.height];', selector)
    if box[2] <= 0 or box[3] <= 0:
        raise AssertionError(f'the page shows no {selector}')
    touch_event(driver, 'touchStart', [{'x': box[0] + box[2] / 2, 'y': box[1] + box[3] / 2}])
    touch_event(driver, 'touchEnd', [])
    return box


def tap_key(driver, key):
    """A tap on the control bar's button of the key (its data-key: Escape, a, m or s); returns
    once the game is still (or at once for a key after which it does not go still: wait=False)."""
    box = driver.execute_script(
        'const b = document.querySelector(`#keys button[data-key="${arguments[0]}"]`);'
        'const r = b.getBoundingClientRect();'
        'return [r.left + r.width / 2, r.top + r.height / 2, r.width, r.height];', key)
    if box[2] <= 0 or box[3] <= 0:
        raise AssertionError(f'the control bar shows no {key} button')
    before = driver.execute_script('return window.korvellProbe.inputs;')
    touch_event(driver, 'touchStart', [{'x': box[0], 'y': box[1]}])
    touch_event(driver, 'touchEnd', [])
    # The key is in once the game has been given it (the browser makes the click of the tap).
    WebDriverWait(driver, 20, poll_frequency=0.01).until(lambda d: d.execute_script(
        'return window.korvellProbe.inputs > arguments[0];', before))


def wait_polled(driver):
    """Waits until a poll of the game has taken every input event that has come, then until the
    poll after it has shown what the game drew for them (a drag's press and the moves after it
    come at polls of their own); works while the game is busy (a slider held) as when it is
    still."""
    polls = WebDriverWait(driver, 20, poll_frequency=0.005).until(lambda d: d.execute_script(
        'const p = window.korvellProbe; return p.polledInputs === p.inputs ? p.polls + 1 : 0;'))
    WebDriverWait(driver, 20, poll_frequency=0.005).until(lambda d: d.execute_script(
        'const p = window.korvellProbe; return p.polls > arguments[0] || (p.waitingStill && p.stillInputs === p.inputs);',
        polls))


def reached_units(driver, points):
    """The pointer units the game gets for events at units_on_page of the points: the page's
    events give whole CSS pixels of the canvas, which on a small screen are coarser than the
    units (platform/view_transform.cpp, UnitsAt)."""
    box = driver.execute_script(
        "const r = document.getElementById('screen').getBoundingClientRect();"
        'return [r.left, r.top, r.width, r.height, devicePixelRatio];')
    left, top, width, height, ratio = box
    reached = []
    for x, y in points:
        px, py = units_on_page(driver, x, y)
        ux, uy = [((2 * math.floor(int(p - start) * ratio) + 1) * units) // (2 * round(length * ratio))
                  for p, start, length, units in ((px, left, width, 640), (py, top, height, 200))]
        reached.append((ux, uy))
    return reached


def drag_by_finger(driver, points, screens=()):
    """A finger down at the first of the points (pointer units), moved to each of the others in
    turn and lifted at the last, each step taken by the game before the next; returns the
    canvas after each step whose index is in screens, and once the game is still."""
    shown = []
    at = [units_on_page(driver, x, y) for x, y in points]
    before = driver.execute_script('return window.korvellProbe.touches;')
    touch_event(driver, 'touchStart', [{'x': at[0][0], 'y': at[0][1]}])
    for i, (px, py) in enumerate(at):
        if i > 0:
            touch_event(driver, 'touchMove', [{'x': px, 'y': py}])
        wait_polled(driver)
        if i in screens:
            shown.append(canvas_rgb(driver))
    touch_event(driver, 'touchEnd', [])
    touch = driver.execute_script(
        'const p = window.korvellProbe; return [p.touches, p.touch && p.touch.dragged];')
    if touch != [before + 1, True]:
        raise AssertionError(f'the page did not see one drag lift: {touch}')
    return shown, settle(driver)


def drag_by_mouse(driver, points, screens=()):
    """The same drag with the mouse's left button: pressed at the first point, released at the
    last."""
    shown = []
    for i, (x, y) in enumerate(points):
        px, py = units_on_page(driver, x, y)
        _mouse(driver, 'mouseMoved', px, py, 'left' if i else 'none', 1 if i else 0)
        wait_polled(driver)
        if i == 0:
            _mouse(driver, 'mousePressed', px, py, 'left', 1)
            wait_polled(driver)
        if i in screens:
            shown.append(canvas_rgb(driver))
    _mouse(driver, 'mouseReleased', px, py, 'left', 0)
    return shown, settle(driver)


def drag_lines(points, screens=()):
    """The same drag as a script: the pointer to the first point, the left button down, the
    moves, the button up; a screenshot drag-I.png after each step I in screens."""
    (x0, y0), *rest = points
    lines = [f'move {x0} {y0}', 'pass', 'down left', 'pass']
    if 0 in screens:
        lines.append('screenshot drag-0.png')
    for i, (x, y) in enumerate(rest, 1):
        lines += [f'move {x} {y}', 'pass']
        if i in screens:
            lines.append(f'screenshot drag-{i}.png')
    return [*lines, 'up left', 'pass']


def recordings_database(path='/'):
    """The IndexedDB database that keeps the page's recordings at the path."""
    return 'korvell recordings ' + path


def kept_recordings(driver, database=recordings_database()):
    """The recordings the page keeps, oldest first: [(the game's start in ms, bytes)]."""
    kept = driver.execute_async_script(TO_BASE64 + """
        return (async () => {
        const [database, done] = arguments;
        // Not opened before the page has made it: an open would make it, without its stores.
        const there = await indexedDB.databases();
        if (!there.some((d) => d.name === database)) { done([]); return; }
        const open = indexedDB.open(database);
        open.onerror = () => done({error: String(open.error)});
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('recordings')) { db.close(); done([]); return; }
          const objects = db.transaction('recordings').objectStore('recordings');
          const keys = objects.getAllKeys(), values = objects.getAll();
          values.onsuccess = () => {
            db.close();
            done(keys.result.map((k, i) => [k, toBase64(values.result[i])]));
          };
          values.onerror = () => done({error: String(values.error)});
        };
        })();""", database)
    if isinstance(kept, dict):
        raise RuntimeError(f'reading the recordings from IndexedDB: {kept["error"]}')
    return [(k, base64.b64decode(b)) for k, b in kept]


def page_screens(driver):
    """The screen digests of every poll of the page's game, as the program wrote them at its end
    (the page opened with ?screens), in the lines korvell-headless --screens writes."""
    return driver.execute_script(
        "return window.korvellProbe.program.FS.readFile('/recordings/screens.txt', {encoding: 'utf8'});")


def wait_ended(driver, timeout=60):
    """Waits until the game or the replay has ended; returns what the notice says."""
    WebDriverWait(driver, timeout, poll_frequency=0.05).until(lambda d: d.execute_script(
        'const p = window.korvellProbe; return !!(p && p.ended);'))
    return driver.execute_script("return document.getElementById('notice-text').textContent;")


def drop_file(driver, name, data):
    """Drops a file on the page, as a player drags one from a file manager."""
    driver.execute_script("""
        const [name, encoded] = arguments;
        const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], name, {type: 'text/plain'}));
        const over = new DragEvent('dragover', {dataTransfer: transfer, bubbles: true, cancelable: true});
        document.getElementById('screen').dispatchEvent(over);
        document.getElementById('screen').dispatchEvent(
            new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));""",
        name, base64.b64encode(data).decode('ascii'))


def folder_databases(driver):
    """The names of the origin's IndexedDB databases that hold game folders (not the recordings')."""
    return [d for d in databases(driver) if not d.startswith(recordings_database(''))]
