// SPDX-License-Identifier: GPL-3.0-or-later
// trompila.html where it cannot run: with JavaScript off, in a browser
// that does not know the page's policy keyword for WebAssembly (which then
// refuses to compile it, as a browser older than the keyword does), and in
// one that cannot inflate the program the page carries compressed. Each
// way the page says why, in French, in the window's place: read from the
// screen. And in an older browser that runs it all the same, decoding the
// program's text by the page's own means.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, describe, it } from 'node:test';

import {
  browserStarted, closeBrowser, facts, newExercise, open, page, pageUrl, paint, shown, wordFor,
} from './program.mjs';
import { closestReading, decodePng, distance } from './screen.mjs';

after(closeBrowser);

const cases = [
  { where: 'with JavaScript off', options: { javaScriptEnabled: false },
    says: 'TROMPILA a besoin de JavaScript : activez-le pour cette page.',
    load: (tab) => tab.goto(pageUrl()) },
  { where: 'where the policy\'s keyword for WebAssembly is unknown', options: {},
    says: 'TROMPILA ne peut pas démarrer : ce navigateur est trop ancien, ou il refuse WebAssembly.',
    load: async (tab) => {
      const html = await readFile(page, 'utf8');
      assert.ok(html.includes(" 'wasm-unsafe-eval'"));
      await tab.setContent(html.replace(" 'wasm-unsafe-eval'", ''));
    } },
  { where: 'where the browser cannot inflate the program (Safari before 16.4)', options: {},
    says: 'TROMPILA ne peut pas démarrer : ce navigateur est trop ancien, ou il refuse WebAssembly.',
    load: async (tab) => {
      await tab.addInitScript(() => { delete window.DecompressionStream; });
      await tab.goto(pageUrl());
    } },
];

describe('the page where it cannot run', () => {
  for (const { where, options, says, load } of cases) {
    it(`says why ${where}`, async () => {
      const context = await (await browserStarted()).newContext({ viewport: { width: 1000, height: 400 }, ...options });
      try {
        const tab = await context.newPage();
        await load(tab);
        const line = tab.getByText(says, { exact: true });
        await line.waitFor({ state: 'visible', timeout: 10000 });
        const box = await line.evaluate((element) => {
          const range = document.createRange();
          range.selectNodeContents(element);
          const r = range.getBoundingClientRect();
          return { x: Math.floor(r.x) - 2, y: Math.floor(r.y) - 2, width: Math.ceil(r.width) + 4, height: Math.ceil(r.height) + 4 };
        });
        const read = closestReading(decodePng(await tab.screenshot()), box, says);
        assert.ok(distance(read, says) <= 4, `the screen reads "${read}"`);
        assert.equal(await tab.getByRole('button', { name: facts.captions.newList }).count(), 0, 'no window');
      } finally {
        await context.close();
      }
    });
  }
});

// Chrome before 140 and Safari 16.4 to 18.1, which schools' Chromebooks and
// iPads still run, have no Uint8Array.fromBase64: there the page decodes
// the program with atob, and a pupil plays a list as anywhere else.
describe('the page in an older browser', () => {
  it('runs without Uint8Array.fromBase64', async () => {
    const program = await open({ before: () => { delete Uint8Array.fromBase64; } });
    try {
      assert.equal(await program.tab.evaluate(() => typeof Uint8Array.fromBase64), 'undefined');
      const { numbers, rule } = await newExercise(program.tab);
      assert.equal(numbers.length, 10, 'a list of ten numbers');
      assert.ok(rule !== null, 'and its instruction');
      const word = wordFor(rule, numbers[0]) === facts.unpainted ? facts.swatches[0].word : wordFor(rule, numbers[0]);
      await paint(program.tab, 0, word);
      const { cells } = await shown(program.tab);
      assert.equal(await cells.nth(0).getAttribute('aria-label'), `${numbers[0]}, ${word}`, 'a cell painted');
    } finally {
      await program.close();
    }
  });
});
