// Debian's firefox-esr, headless, driven over WebDriver BiDi by puppeteer-core for the page's
// smoke test (tests/web/firefox_smoke.py): one JSON command a line on standard input, one JSON
// answer a line on standard output.
//
//   {"do": "goto", "url": URL}          opens the address in the tab in front
//   {"do": "run", "js": BODY}           runs the body of an async function there; its result
//   {"do": "click", "x": X, "y": Y}     a left click of the mouse at CSS pixels of the page
//   {"do": "tab"}                       a new tab in front
//   {"do": "close"}                     closes the tab in front; the one before comes to the front
'use strict';

const readline = require('readline');
const puppeteer = require('puppeteer-core');

(async () => {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.KORVELL_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    protocol: 'webDriverBiDi',
    defaultViewport: { width: 960, height: 720 },
    extraPrefsFirefox: { 'dom.serviceWorkers.testing.enabled': true },
  });
  const tabs = [(await browser.pages())[0] || await browser.newPage()];
  const front = () => tabs[tabs.length - 1];
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    let answer;
    try {
      const c = JSON.parse(line);
      if (c.do === 'goto') {
        await front().goto(c.url, { waitUntil: 'load' });
      } else if (c.do === 'run') {
        answer = await front().evaluate(new Function(`return (async () => { ${c.js} })();`));
      } else if (c.do === 'click') {
        await front().mouse.click(c.x, c.y);
      } else if (c.do === 'tab') {
        tabs.push(await browser.newPage());
      } else if (c.do === 'close') {
        await tabs.pop().close();
        await front().bringToFront();
      } else {
        throw new Error(`no command ${c.do}`);
      }
      process.stdout.write(JSON.stringify({ ok: answer === undefined ? null : answer }) + '\n');
    } catch (e) {
      process.stdout.write(JSON.stringify({ error: String(e && e.stack || e) }) + '\n');
    }
  }
  await browser.close();
})().catch((e) => {
  console.error(`drive.js: ${e && e.stack || e}`);
  process.exit(1);
});
