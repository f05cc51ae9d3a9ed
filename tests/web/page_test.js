// The game's web page in headless Chromium, against the headless driver of the native build:
// the same screens pixel for pixel, the same state file bytes, kept in IndexedDB across reloads.
//
//   node --test tests/web/   (after scripts/web --build-only and the release build)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');
const support = require('./page_support.js');

const { canvasRgb, clickUnits, openGame, readPngRgb, runHeadless, settle, storedFile } = support;

// Pointer units of the controls used here.
const kFirstLamp = [548, 10];
const kThirdLamp = [620, 10];
const kCard3OnOff = [58, 183];
const kCard1FirstDigitUp = [57, 47];
const kSelectColour71 = [560, 50];
const kRedPlus = [376, 85];
const kSaveColour = [500, 130];
const kClock = '43200';  // a play at noon draws 9 6 9 7 3 6: no card wins, so the screen is still

let server, url;

before(async () => {
  ({ server, url } = await support.serveSite());
});
after(() => server.close());

// Each test in a browser of its own, with a fresh profile and so an empty IndexedDB.
async function withBrowser(body) {
  const browser = await support.launchBrowser();
  try {
    await body(browser.context);
  } finally {
    await browser.close();
  }
}

function headlessScreen(dir, name) {
  return readPngRgb(path.join(dir, name));
}

// Where two screens differ, for a readable failure.
function assertSameScreen(actual, expected, what) {
  if (actual.equals(expected)) return;
  let differing = 0, first = -1;
  for (let i = 0; i < actual.length; i += 3) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
        actual[i + 2] !== expected[i + 2]) {
      if (first < 0) first = i / 3;
      ++differing;
    }
  }
  assert.fail(`${what}: ${differing} pixels differ, the first at ` +
              `(${first % 320}, ${Math.floor(first / 320)})`);
}

// The state file as IndexedDB holds it equals the headless driver's, byte for byte.
async function assertStoredStateIs(page, dir) {
  const stored = await storedFile(page, 'jackpot.odf');
  const expected = fs.readFileSync(path.join(dir, 'jackpot.odf'));
  assert.ok(stored !== null, 'IndexedDB holds no jackpot.odf');
  assert.equal(stored.length, expected.length, 'the size of the stored jackpot.odf');
  const at = stored.findIndex((b, i) => b !== expected[i]);
  assert.ok(at < 0, `the stored jackpot.odf differs from the headless driver's in record ` +
                    `${Math.floor(at / 128) + 1}, byte ${at % 128}`);
}

function clickLines(clicks) {
  return clicks.flatMap(([x, y, button = 'left']) => [`click ${button} ${x} ${y}`, 'pass']);
}

async function clickAll(page, clicks) {
  for (const [x, y, button = 'left'] of clicks) {
    assert.equal(await clickUnits(page, x, y, button), '');
  }
}

describe('the game in a browser page', () => {
  test('the first visit stores the game folder and shows the start-up screen', async () => {
    const dir = runHeadless(['screenshot start.png']);
    await withBrowser(async (context) => {
      const page = await openGame(context, url);
      assertSameScreen(await canvasRgb(page), headlessScreen(dir, 'start.png'), 'start-up screen');
      for (const name of support.shippedFiles()) {
        const stored = await storedFile(page, name);
        assert.ok(stored !== null && stored.equals(fs.readFileSync(path.join(support.site, 'game', name))),
                  `IndexedDB holds ${name} as the site ships it`);
      }
    });
  });

  test('a failure shows its message on the page, as the headless driver says it', async () => {
    const dir = runHeadless([]);
    const torn = fs.readFileSync(path.join(dir, 'jackpot.odf')).subarray(0, 200);
    fs.writeFileSync(path.join(dir, 'jackpot.odf'), torn);
    const said = support.headlessFailure(dir);
    assert.notEqual(said, '');
    await withBrowser(async (context) => {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(`${url}game/files.txt`);  // the page's origin, before the game's first visit
      await page.evaluate((bytes) => new Promise((resolve, reject) => {
        const open = indexedDB.open('korvell', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('files');
        open.onsuccess = () => {
          const t = open.result.transaction('files', 'readwrite');
          t.objectStore('files').put(new Uint8Array(bytes), 'jackpot.odf');
          t.oncomplete = () => { open.result.close(); resolve(); };
          t.onerror = () => reject(t.error);
        };
      }), Array.from(torn));
      await page.goto(url);
      assert.equal(await settle(page), said);
      assert.equal(await page.locator('#notice-title').textContent(), 'The Korvell Lottery - error');
    });
  });

  test('a second page of the game in the same browser is refused while the first is open',
       async () => {
    await withBrowser(async (context) => {
      const first = await openGame(context, url);
      const second = await context.newPage();
      await second.goto(url);
      assert.match(await settle(second), /^Permission denied: the game is open in another tab/);
      await first.close();
      await second.reload();
      assert.equal(await settle(second), '');
    });
  });

  test('a click on the third lamp plays the draw the headless driver makes at that clock, ' +
       'its notes as square-wave tones at the window\'s pace', async () => {
    const clicks = [kThirdLamp];
    const dir = runHeadless([...clickLines(clicks), 'screenshot played.png'],
                            ['--clock', kClock, '--notes', 'notes.txt']);
    await withBrowser(async (context) => {
      const page = await openGame(context, `${url}?clock=${kClock}`);
      await page.evaluate(() => {
        const p = window.korvellPage, tone = p.tone;
        p.tones = [];
        p.tone = (frequency, seconds, level) => {
          p.tones.push([frequency, seconds, p.audio && p.audio.state]);
          tone(frequency, seconds, level);
        };
      });
      const start = Date.now();
      await clickAll(page, clicks);
      const took = Date.now() - start;
      assertSameScreen(await canvasRgb(page), headlessScreen(dir, 'played.png'), 'after the play');

      // Each note of the headless run: 7/16 s of its pitch, then 1/16 s of rest, through a
      // sound device that the click started.
      const semitone = { a: 9, b: 11, c: 0, d: 2, e: 4, f: 5, g: 7 };
      const expected = fs.readFileSync(path.join(dir, 'notes.txt'), 'utf8').trim().split('\n')
          .flatMap((line) => {
            const [, octave, note] = line.match(/ O(\d) ([a-g])$/i);
            const f = 440 * 2 ** ((12 * (octave - 3) + semitone[note.toLowerCase()] - 9) / 12);
            return [[f, 7 / 16, 'running'], [0, 1 / 16, 'running']];
          });
      const played = await page.evaluate(() => window.korvellPage.tones);
      assert.equal(played.length, expected.length);
      played.forEach(([f, seconds, state], i) => {
        assert.ok(Math.abs(f - expected[i][0]) < 1e-6, `tone ${i}: ${f} Hz`);
        assert.equal(seconds, expected[i][1]);
        assert.equal(state, expected[i][2]);
      });
      assert.ok(took >= 6 * 500 - 50, `six notes took ${took} ms`);
    });
  });

  test('the first lamp saves, and a reload starts from the saved money, flags and digits',
       async () => {
    const clicks = [kThirdLamp, kCard3OnOff, kCard1FirstDigitUp, kFirstLamp];
    const dir = runHeadless(clickLines(clicks), ['--clock', kClock]);
    runHeadless(['screenshot again.png'], [], dir);
    await withBrowser(async (context) => {
      const page = await openGame(context, `${url}?clock=${kClock}`);
      await clickAll(page, clicks.slice(0, -1));
      assert.match(await clickUnits(page, ...kFirstLamp), /has ended/);
      await assertStoredStateIs(page, dir);
      await page.click('#start-again');
      await settle(page);
      assertSameScreen(await canvasRgb(page), headlessScreen(dir, 'again.png'), 'after a reload');
    });
  });

  test('leaving the page on the main screen saves the money and flags as Esc does', async () => {
    const clicks = [kThirdLamp, kCard3OnOff, kCard1FirstDigitUp];
    const dir = runHeadless([...clickLines(clicks), 'key esc'], ['--clock', kClock]);
    runHeadless(['screenshot again.png'], [], dir);
    await withBrowser(async (context) => {
      const page = await openGame(context, `${url}?clock=${kClock}`);
      await clickAll(page, clicks);
      await page.reload();
      await settle(page);
      await assertStoredStateIs(page, dir);
      assertSameScreen(await canvasRgb(page), headlessScreen(dir, 'again.png'), 'after a reload');
    });
  });

  test('the colour changer\'s Save survives a reload', async () => {
    const clicks = [[...kFirstLamp, 'right'], kSelectColour71, kRedPlus, kRedPlus, kSaveColour];
    const dir = runHeadless(clickLines(clicks));
    runHeadless(['screenshot again.png'], [], dir);
    await withBrowser(async (context) => {
      const page = await openGame(context, url);
      await clickAll(page, clicks);
      await page.reload();  // the colour changer leaves without saving more
      await settle(page);
      await assertStoredStateIs(page, dir);
      assertSameScreen(await canvasRgb(page), headlessScreen(dir, 'again.png'), 'after a reload');
    });
  });
});
