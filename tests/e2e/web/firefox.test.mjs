// SPDX-License-Identifier: GPL-3.0-or-later
// trompila.html opened from disk in Debian's Firefox ESR, driven through
// WebDriver BiDi (puppeteer-core): the page a pupil gets in a browser other
// than Chromium. One exercise played through as a pupil plays it, from
// what the page shows, with nothing in the console and no request going
// out; and the site's pages, whose console stays clean too.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import puppeteer from 'puppeteer-core';

import { facts, pageUrl, serve, stopServing } from './program.mjs';
import { playWithKeys, playWithMouse } from './games.mjs';

const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';
let browser = null;

before(async () => {
  if (existsSync(firefox)) browser = await puppeteer.launch({ browser: 'firefox', executablePath: firefox, headless: true });
});
after(async () => { if (browser !== null) await browser.close(); });

// A new tab, with what it says in its console: errors, and warnings about
// the page's policy.
async function newTab() {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  const errors = [], requests = [];
  tab.on('console', (message) => {
    if (message.type() === 'error' || /Content.Security.Policy/i.test(message.text())) errors.push(message.text());
  });
  tab.on('pageerror', (error) => errors.push(String(error)));
  tab.on('request', (request) => requests.push(request.url()));
  await tab.setViewport({ width: 800, height: 420 });
  const page = { evaluate: (fn, ...args) => tab.evaluate(fn, ...args), click: (x, y) => tab.mouse.click(x, y),
    screenshot: () => tab.screenshot() };
  return { context, tab, page, errors, requests };
}

describe('in Firefox', () => {
  it('plays an exercise: painted from the instruction, corrected after OK, then solved with Bravo', async (test) => {
    if (browser === null) return test.skip(`no Firefox at ${firefox}`);
    const { context, tab, page, errors, requests } = await newTab();
    try {
      await tab.goto(pageUrl());
      assert.equal(await tab.title(), facts.title);
      await playWithMouse(page, assert);

      // And one with the keyboard alone, as a pupil without a mouse plays.
      await tab.reload();
      await tab.waitForSelector(`::-p-xpath(//button[normalize-space(.)="${facts.captions.quit}"])`, { visible: true });
      const press = async (key) => {
        if (key === 'Space')
          return tab.keyboard.press(' ');  // puppeteer's name for the key
        if (key !== 'Shift+Tab')
          return tab.keyboard.press(key);
        await tab.keyboard.down('Shift');
        await tab.keyboard.press('Tab');
        await tab.keyboard.up('Shift');
      };
      await playWithKeys(page, press, assert);

      assert.deepEqual(errors, [], 'no error in the console');
      assert.deepEqual(requests.filter((url) => url !== pageUrl() && !url.startsWith('data:')), [],
        'no request but the page and its own data');
    } finally {
      await context.close();
    }
  });

  it('opens the site from its folder\'s address with nothing in the console', async (test) => {
    if (browser === null) return test.skip(`no Firefox at ${firefox}`);
    const { server, origin } = await serve();
    const { context, tab, errors } = await newTab();
    try {
      await tab.goto(origin + '/');
      await tab.waitForSelector(`::-p-xpath(//button[normalize-space(.)="${facts.captions.newList}"])`, { visible: true });
      assert.equal(tab.url(), origin + '/trompila.html', 'the folder leads on to the program');
      await tab.evaluate(() => navigator.serviceWorker.ready);
      assert.deepEqual(errors, [], 'no error in the console');
    } finally {
      await context.close();
      stopServing(server);
    }
  });
});
