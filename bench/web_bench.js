// The web page's costs in headless Chromium on 127.0.0.1: the time from the start of the page's
// load to the first frame on the canvas (a first visit, which stores the game folder, and a
// return visit), the size of the download raw and gzipped, and the CPU of a still main screen
// over 10 s, as the browser's own performance tools count it.
//
//   node bench/web_bench.js      (after scripts/web --build-only; uses tests/web's node modules)
//
// Targets: first frame within 300 ms, the whole download within 1 MB gzipped, a still page at
// most 1% of one core.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const support = require('../tests/web/page_support.js');

const kRuns = 5;
const kStillSeconds = 10;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function kb(bytes) {
  return `${(bytes / 1024).toFixed(1)} KB`;
}

function sizes() {
  const rows = [];
  let raw = 0, packed = 0;
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        walk(file);
        continue;
      }
      const bytes = fs.readFileSync(file);
      const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
      raw += bytes.length;
      packed += gzip;
      if (entry.name === 'korvell.wasm' || entry.name === 'korvell.js') {
        rows.push(`${entry.name}: ${kb(bytes.length)} raw, ${kb(gzip)} gzip`);
      }
    }
  };
  walk(support.site);
  rows.push(`the whole download (every file of the site): ${kb(raw)} raw, ${kb(packed)} gzip ` +
            `(target 1024 KB gzip)`);
  return rows;
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.korvellPage && window.korvellPage.firstFrameMs !== null);
  return page.evaluate(() => window.korvellPage.firstFrameMs);
}

// CPU seconds of the page's renderer process, from the browser's process information.
async function rendererCpu(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

async function main() {
  const { server, url } = await support.serveSite();
  const first = [], again = [];
  let still = null;
  for (let run = 0; run < kRuns; ++run) {
    const browser = await support.launchBrowser();
    try {
      const page = browser.context.pages()[0] || (await browser.context.newPage());
      await page.goto(url);
      first.push(await firstFrame(page));
      await support.settle(page);
      await page.reload();
      again.push(await firstFrame(page));
      if (run === 0) {
        await support.settle(page);
        // Past the load's own after-work (the collection of the old page, the first compiles).
        await new Promise((resolve) => setTimeout(resolve, 2000));
        const session = await browser.context.newCDPSession(page);
        await session.send('Performance.enable');
        const browserSession = await browser.context.browser().newBrowserCDPSession();
        const metric = async (name) =>
          (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
        const task0 = await metric('TaskDuration'), cpu0 = await rendererCpu(browserSession);
        await new Promise((resolve) => setTimeout(resolve, kStillSeconds * 1000));
        const task1 = await metric('TaskDuration'), cpu1 = await rendererCpu(browserSession);
        still = { main: (task1 - task0) / kStillSeconds, renderer: (cpu1 - cpu0) / kStillSeconds };
      }
    } finally {
      await browser.close();
    }
  }
  server.close();

  console.log(`first frame, first visit (stores the game folder): median ${median(first).toFixed(0)} ms ` +
              `of ${kRuns} (target 300 ms)`);
  console.log(`first frame, return visit: median ${median(again).toFixed(0)} ms of ${kRuns}`);
  for (const row of sizes()) console.log(row);
  console.log(`still main screen over ${kStillSeconds} s: the page's main thread ` +
              `${(still.main * 100).toFixed(2)} % of one core, the renderer process ` +
              `${(still.renderer * 100).toFixed(2)} % (target 1 %)`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
