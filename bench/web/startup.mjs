// SPDX-License-Identifier: GPL-3.0-or-later
// startup.mjs PAGE FLOOR RUNS: the time from a page's navigation start to
// its "trompila-ready" mark (the program's window drawn, or the floor's one
// line of text), in Debian's Chromium, headless, each run in a new
// context, the two pages in turn; prints the medians in milliseconds.
import { chromium } from 'playwright-core';
import { pathToFileURL } from 'node:url';

import { launchOptions } from '../../tests/support/web/browser.mjs';

const [pagePath, floorPath, runs = '15'] = process.argv.slice(2);
const browser = await chromium.launch(launchOptions());

async function timeOnce(path) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(path).href);
  const ready = await page.waitForFunction(() => {
    const mark = performance.getEntriesByName('trompila-ready')[0];
    return mark ? mark.startTime : null;
  }, null, { polling: 5 });
  const milliseconds = await ready.jsonValue();
  await context.close();
  return milliseconds;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
await timeOnce(pagePath);  // the browser's own first start is not the page's
await timeOnce(floorPath);
const times = { page: [], floor: [] };
for (let i = 0; i < Number(runs); ++i) {
  times.page.push(await timeOnce(pagePath));
  times.floor.push(await timeOnce(floorPath));
}
await browser.close();
console.log(median(times.page).toFixed(1), median(times.floor).toFixed(1));
