// SPDX-License-Identifier: GPL-3.0-or-later
// The page in WebKit (Safari's engine, and every iPad browser's), through
// Debian's WebKitGTK: played with the mouse, with the keys and the focus
// ring seen, in dark colors, from the installed site with its server
// stopped; and its console, from disk and from the site, free of errors.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { facts, instructionStart, pageUrl, serve, stopServing } from './program.mjs';
import { focusedName } from './keys.mjs';
import { clickButton, playWithKeys, playWithMouse, waitFor, windowShown } from './games.mjs';
import { contrast, decodePng } from './screen.mjs';
import { available, driverPath, WebKit } from './webkit.mjs';

let webkit = null;
before(async () => {
  if (!available()) return;
  webkit = new WebKit();
  await webkit.startAll();
});
after(async () => { if (webkit !== null) await webkit.stopAll(); });

const skipWithoutWebKit = (test) => webkit === null && test.skip(`no WebKitWebDriver at ${driverPath}`);

// One browser window for the test; the driver takes one at a time.
async function inWindow(url, options, play) {
  const tab = await webkit.open(url, options);
  try {
    await waitFor(tab, (quit) => [...document.querySelectorAll('button')].some((b) => b.textContent === quit),
      'the window', facts.captions.quit);
    await play(tab);
  } finally {
    await tab.close();
  }
}

// The pixels around the focused control that its ring changed, against
// the same place with the focus on the control before it.
async function ringAround(tab) {
  const box = await tab.evaluate(() => {
    const r = document.activeElement.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, scale: window.devicePixelRatio };
  });
  const withRing = decodePng(await tab.screenshot());
  await tab.press('Shift+Tab');
  const without = decodePng(await tab.screenshot());
  await tab.press('Tab');
  let changed = 0;
  for (let y = Math.floor(box.y) - 6; y < box.y + box.height + 6; ++y)
    for (let x = Math.floor(box.x) - 6; x < box.x + box.width + 6; ++x)
      if (contrast(without.at(Math.round(x * box.scale), Math.round(y * box.scale)),
        withRing.at(Math.round(x * box.scale), Math.round(y * box.scale))) >= 3) ++changed;
  return { changed, perimeter: 2 * (box.width + box.height) };
}

describe('in WebKit', () => {
  it('plays an exercise with the mouse: corrected after OK, then solved with Bravo', async (test) => {
    if (skipWithoutWebKit(test)) return;
    await inWindow(pageUrl(), {}, (tab) => playWithMouse(tab, assert));
  });

  it('is solved with the keys alone in dark colors, each focus ringed on screen', async (test) => {
    if (skipWithoutWebKit(test)) return;
    await inWindow(pageUrl(), { dark: true }, async (tab) => {
      assert.ok(await tab.evaluate(() => document.hasFocus()), 'the window has the keyboard');
      const window = await tab.evaluate(() => getComputedStyle(document.querySelector('.window')).backgroundColor);
      assert.notEqual(window, 'rgb(240, 240, 240)', 'the window follows the dark preference');
      const ringed = [];
      const press = async (key) => {
        await tab.press(key);
        // each control once, but the first, before which lies the browser
        const name = key.endsWith('Tab') && await focusedName(tab);
        if (name && name !== facts.captions.newList && !ringed.some((seen) => seen.name === name))
          ringed.push({ name, ...(await ringAround(tab)) });
      };
      await playWithKeys(tab, press, assert);
      assert.ok(ringed.length > 3, 'Tab went through the window');
      for (const { name, changed, perimeter } of ringed)
        assert.ok(changed >= perimeter, `${name}: ${changed} pixels change with the focus, not ${perimeter}`);
    });
  });

  it('plays the installed site with its server stopped', async (test) => {
    if (skipWithoutWebKit(test)) return;
    const { server, origin } = await serve();
    try {
      await inWindow(origin + '/trompila.html', {}, async (tab) => {
        await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        stopServing(server);
        await tab.reload();
        await waitFor(tab, (quit) => [...document.querySelectorAll('button')].some((b) => b.textContent === quit),
          'the window, from the kept copy', facts.captions.quit);
        await clickButton(tab, facts.captions.newList);
        await waitFor(tab, (start) => [...document.querySelectorAll('.window div.label')]
          .some((label) => label.textContent.startsWith(start)), 'a new list', instructionStart);
        const { cells } = await windowShown(tab);
        assert.equal(cells.length, 10);
        assert.ok(cells.every((cell) => cell.number >= 11), 'ten numbers, offline');
      });
    } finally {
      stopServing(server);
    }
  });

  it('says nothing in its console, from disk or from the site\'s folder', async (test) => {
    if (skipWithoutWebKit(test)) return;
    assert.deepEqual(await webkit.consoleOf(pageUrl()), [], 'the page from disk');
    const { server, origin } = await serve();
    try {
      assert.deepEqual(await webkit.consoleOf(origin + '/'), [], 'the site, led on from its folder to the program');
    } finally {
      stopServing(server);
    }
  });
});
