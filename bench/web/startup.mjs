// SPDX-License-Identifier: GPL-3.0-or-later
// startup.mjs PAGE FLOOR RUNS: the time from a page's navigation start to
// its "trompila-ready" mark (the program's window drawn and taking clicks
// and keys, or the floor's one line of text), in Debian's Chromium,
// headless, each run in a new context, the two pages in turn; prints the
// medians in milliseconds, then the page's median to its
// "trompila-running" mark (the program compiled and running, having taken
// the window over; what the pupil did meanwhile waits for it until then).
import { chromium } from 'playwright-core';
import { pathToFileURL } from 'node:url';

import { launchOptions } from '../../tests/support/web/browser.mjs';

const [pagePath, floorPath, runs = '15'] = process.argv.slice(2);
const browser = await chromium.launch(launchOptions());

// The time of each mark, once the page has made them all.
async function timeOnce(path, marks) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(path).href);
  const times = await page.waitForFunction((names) => {
    const found = names.map((name) => performance.getEntriesByName(name)[0]?.startTime);
    return found.every((time) => time !== undefined) && found;
  }, marks, { polling: 5 });
  const milliseconds = await times.jsonValue();
  await context.close();
  return milliseconds;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const pageMarks = ['trompila-ready', 'trompila-running'], floorMarks = ['trompila-ready'];
await timeOnce(pagePath, pageMarks);  // the browser's own first start is not the page's
await timeOnce(floorPath, floorMarks);
const times = { page: [], floor: [], running: [] };
for (let i = 0; i < Number(runs); ++i) {
  const [ready, running] = await timeOnce(pagePath, pageMarks);
  times.page.push(ready);
  times.running.push(running);
  times.floor.push((await timeOnce(floorPath, floorMarks))[0]);
}
await browser.close();
console.log(median(times.page).toFixed(1), median(times.floor).toFixed(1), median(times.running).toFixed(1));
