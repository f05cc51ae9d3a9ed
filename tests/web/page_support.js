// What the page's tests and benchmark share: a static server for build/web/site on 127.0.0.1,
// headless Chromium from Debian's package, and the headless driver of the native build for the
// screens and state files the page must match.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.KORVELL_SITE || path.join(root, 'build/web/site');
const headless = process.env.KORVELL_HEADLESS || path.join(root, 'build/release/game/korvell-headless');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves the site's files, nothing outside it. Resolves to { server, url }.
function serveSite() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(site, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(site + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const type = kTypes[path.extname(file)] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

// Debian's Chromium, headless, in a fresh profile. The sandbox needs an unprivileged user: as
// root it cannot start, so only then is it left off.
async function launchBrowser(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvell-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.KORVELL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    viewport: { width: 960, height: 720 },
    args: [
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', ...extraArgs,
    ],
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Opens the page and waits until the game is still.
async function openGame(context, url) {
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(url);
  await settle(page);
  return page;
}

// Waits until the game has done all that its input asked: it waits, still, for input and none
// has come since it began to, or the game has ended. Returns the notice the page shows then
// ('' while the game runs).
async function settle(page) {
  await page.waitForFunction(() => {
    const p = window.korvellPage;
    return p && (p.ended || (p.waitingStill && p.stillInputs === p.inputs));
  }, null, { timeout: 20000 });
  return page.evaluate(() => (window.korvellPage.ended
      ? document.getElementById('notice-text').textContent : ''));
}

// The canvas as 320 × 200 RGB bytes.
async function canvasRgb(page) {
  const rgba = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return Array.from(c.getContext('2d').getImageData(0, 0, 320, 200).data);
  });
  const rgb = Buffer.alloc(320 * 200 * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return rgb;
}

// A click at pointer units (x 0–639, y 0–199) on the canvas; returns once the game is still.
async function clickUnits(page, x, y, button = 'left') {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + (x + 0.5) * box.width / 640,
                         box.y + (y + 0.5) * box.height / 200, { button });
  return settle(page);
}

// The bytes of a file of the game folder as IndexedDB holds it.
async function storedFile(page, name) {
  const bytes = await page.evaluate((n) => new Promise((resolve, reject) => {
    const open = indexedDB.open('korvell', 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('files').objectStore('files').get(n);
      get.onsuccess = () => {
        resolve(get.result ? Array.from(get.result) : null);
        open.result.close();
      };
      get.onerror = () => reject(get.error);
    };
  }), name);
  return bytes === null ? null : Buffer.from(bytes);
}

// An 8-bit RGB PNG as korvell-headless writes it: its pixels as RGB bytes.
function readPngRgb(file) {
  const png = fs.readFileSync(file);
  let offset = 8, width = 0, height = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(`${file}: not 8-bit RGB`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= 3 ? out[y * stride + x - 3] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= 3 && y > 0 ? out[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  return out;
}

// The names of the files the site ships for the game folder (game/files.txt: size and name).
function shippedFiles() {
  return fs.readFileSync(path.join(site, 'game/files.txt'), 'utf8').split('\n')
      .filter((line) => line !== '').map((line) => line.slice(line.indexOf(' ') + 1));
}

// Runs the headless driver in a fresh game folder made from the site's files, with a script
// (lines) and options; returns the folder, where screenshots and jackpot.odf are found.
function runHeadless(lines, options = [], folder = null) {
  const dir = folder || fs.mkdtempSync(path.join(os.tmpdir(), 'korvell-headless-'));
  if (folder === null) {
    for (const name of shippedFiles()) {
      fs.copyFileSync(path.join(site, 'game', name), path.join(dir, name));
    }
  }
  fs.writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
  execFileSync(headless, ['--dir', dir, '--script', path.join(dir, 'script.txt'), ...options],
               { cwd: dir });
  return dir;
}

// The failure message the headless driver gives for the game folder, without the program's
// name before it ('' when there is none).
function headlessFailure(dir) {
  const { spawnSync } = require('node:child_process');
  const run = spawnSync(headless, ['--dir', dir], { cwd: dir, encoding: 'utf8' });
  return run.status === 1 ? run.stderr.trim().replace(/^korvell-headless: /, '') : '';
}

module.exports = {
  headlessFailure, shippedFiles,
  site, serveSite, launchBrowser, openGame, settle, canvasRgb, clickUnits,
  storedFile, readPngRgb, runHeadless,
};
