"""Debian's firefox-esr, headless in a fresh profile, driven over WebDriver BiDi (the protocol
Firefox speaks itself at ws://127.0.0.1:PORT/session) with Debian's python3-websockets: the
little of the protocol the page's smoke test needs, one command at a time."""

import asyncio
import itertools
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import websockets

FIREFOX = os.environ.get('KORVELL_FIREFOX') or '/usr/bin/firefox-esr'
STARTUP_SECONDS = 60
COMMAND_SECONDS = 30
VIEWPORT = {'width': 960, 'height': 720}

# Over what Firefox's remote agent sets for automation: no first-run pages, nothing asked of the
# network but the page (so a test never waits on a host outside the machine), and service workers
# on the test server's plain http address.
PREFS = {
    'browser.shell.checkDefaultBrowser': False,
    'browser.startup.page': 0,
    'browser.startup.homepage_override.mstone': 'ignore',
    'browser.aboutwelcome.enabled': False,
    'browser.newtabpage.enabled': False,
    'browser.newtab.preload': False,
    'browser.tabs.warnOnClose': False,
    'browser.sessionstore.resume_from_crash': False,
    'browser.safebrowsing.malware.enabled': False,
    'browser.safebrowsing.phishing.enabled': False,
    'browser.safebrowsing.downloads.enabled': False,
    'browser.safebrowsing.blockedURIs.enabled': False,
    'datareporting.policy.dataSubmissionEnabled': False,
    'datareporting.healthreport.uploadEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False,
    'app.update.disabledForTesting': True,
    'extensions.update.enabled': False,
    'network.captive-portal-service.enabled': False,
    'network.connectivity-service.enabled': False,
    'network.proxy.type': 0,
    'dom.serviceWorkers.testing.enabled': True,
}

# The body of an async function, run with the arguments given; its result crosses as JSON, which
# spares reading the protocol's typed values.
_CALL = """async function() {
  const result = await (async function() { %s }).apply(this, arguments);
  return result === undefined ? null : JSON.stringify(result);
}"""


class BidiError(RuntimeError):
    pass


class Firefox:
    """One browser with its tabs; the last tab opened is the one in front, where commands act."""

    def __init__(self, viewport=VIEWPORT, prefs=None):
        self.profile = tempfile.mkdtemp(prefix='korvell-firefox-')
        self.loop = asyncio.new_event_loop()
        self.socket = None
        self.ids = itertools.count(1)
        self.process = None
        try:
            with open(os.path.join(self.profile, 'user.js'), 'w', encoding='utf-8') as f:
                for name, value in {**PREFS, **(prefs or {})}.items():
                    f.write(f'user_pref({json.dumps(name)}, {json.dumps(value)});\n')
            self.log_path = os.path.join(self.profile, 'firefox.log')
            with open(self.log_path, 'wb') as log:
                # Port 0: Firefox takes a free one and says which on its standard error.
                self.process = subprocess.Popen(
                    [FIREFOX, '--headless', '--no-remote', '--remote-debugging-port=0', '--profile', self.profile,
                     'about:blank'], stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            self.socket = self._wait(_connect(self._address()), STARTUP_SECONDS)
            self.command('session.new', capabilities={})
            self.tabs = [self.command('browsingContext.getTree', maxDepth=0)['contexts'][0]['context']]
            self.command('browsingContext.setViewport', context=self.tabs[-1], viewport=viewport)
        except BaseException:
            self.close()
            raise

    def _address(self):
        end = time.monotonic() + STARTUP_SECONDS
        while True:
            with open(self.log_path, 'rb') as f:
                found = re.search(rb'WebDriver BiDi listening on (ws://[0-9.:]+)', f.read())
            if found:
                return found.group(1).decode() + '/session'
            if self.process.poll() is not None:
                raise BidiError(f'Firefox stopped before it listened: {self._log_tail()}')
            if time.monotonic() > end:
                raise BidiError(f'Firefox did not listen within {STARTUP_SECONDS} s: {self._log_tail()}')
            time.sleep(0.05)

    def _log_tail(self):
        with open(self.log_path, 'rb') as f:
            return f.read()[-2000:].decode(errors='replace')

    def _wait(self, awaitable, timeout=COMMAND_SECONDS):
        return self.loop.run_until_complete(asyncio.wait_for(awaitable, timeout))

    async def _exchange(self, method, params):
        number = next(self.ids)
        await self.socket.send(json.dumps({'id': number, 'method': method, 'params': params}))
        while True:
            message = json.loads(await self.socket.recv())
            if message.get('id') != number:
                continue  # an event, which no command here subscribes to
            if message.get('type') == 'error':
                raise BidiError(f'{method}: {message.get("error")}: {message.get("message")}')
            return message['result']

    def command(self, method, timeout=COMMAND_SECONDS, **params):
        return self._wait(self._exchange(method, params), timeout)

    def goto(self, url):
        """Opens the address in the tab in front and waits for its load event."""
        self.command('browsingContext.navigate', context=self.tabs[-1], url=url, wait='complete')

    def run(self, body, *args):
        """Runs the body of an async function in the tab in front, with args (JSON values) as its
        arguments; returns its result, a JSON value."""
        answer = self.command('script.callFunction', functionDeclaration=_CALL % body, awaitPromise=True,
                              target={'context': self.tabs[-1]},
                              arguments=[_json_argument(a) for a in args])
        if answer['type'] == 'exception':
            details = answer['exceptionDetails']
            raise BidiError(f'in the page: {details.get("text")} (line {details.get("lineNumber")})')
        value = answer['result']
        return None if value['type'] == 'null' else json.loads(value['value'])

    def click(self, x, y):
        """A left click of the mouse at CSS pixels of the tab in front."""
        self.command('input.performActions', context=self.tabs[-1], actions=[{
            'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'},
            'actions': [{'type': 'pointerMove', 'x': x, 'y': y, 'origin': 'viewport'},
                        {'type': 'pointerDown', 'button': 0}, {'type': 'pointerUp', 'button': 0}]}])

    def new_tab(self):
        """A new tab, in front."""
        self.tabs.append(self.command('browsingContext.create', type='tab')['context'])
        self.command('browsingContext.activate', context=self.tabs[-1])

    def close_tab(self):
        """Closes the tab in front; the one before comes to the front."""
        self.command('browsingContext.close', context=self.tabs.pop())
        self.command('browsingContext.activate', context=self.tabs[-1])

    def close(self):
        if self.loop.is_closed():
            return
        try:
            if self.socket is not None:
                try:
                    self.command('browser.close', timeout=10)
                except (BidiError, asyncio.TimeoutError, websockets.ConnectionClosed, OSError):
                    pass  # the browser is stopped below all the same
                self.loop.run_until_complete(self.socket.close())
            if self.process is not None:
                if self.socket is None:
                    self.process.terminate()  # started but never reached
                try:
                    self.process.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
        finally:
            self.loop.close()
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


async def _connect(address):
    # Made inside the loop that runs it: this websockets binds a connection to the running loop.
    return await websockets.connect(address, max_size=None, ping_interval=None)


def _json_argument(value):
    """A JSON value as the protocol's typed local value."""
    if value is None:
        return {'type': 'null'}
    if isinstance(value, bool):
        return {'type': 'boolean', 'value': value}
    if isinstance(value, (int, float)):
        return {'type': 'number', 'value': value}
    if isinstance(value, str):
        return {'type': 'string', 'value': value}
    if isinstance(value, (list, tuple)):
        return {'type': 'array', 'value': [_json_argument(v) for v in value]}
    if isinstance(value, dict):
        return {'type': 'object', 'value': [[k, _json_argument(v)] for k, v in value.items()]}
    raise TypeError(f'not a JSON value: {value!r}')
