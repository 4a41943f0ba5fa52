// SPDX-License-Identifier: GPL-3.0-or-later
// trompila.html opened from disk in Debian's Firefox ESR, driven through
// WebDriver BiDi (puppeteer-core): the page a pupil gets in a browser other
// than Chromium. One exercise played through as a pupil plays it, from
// what the page shows, with nothing in the console and no request going
// out.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import puppeteer from 'puppeteer-core';

import { bravo, colors, correction, pageUrl, ruleOf, swatchWords, wordFor } from './program.mjs';
import { settledFocus, solveWithKeys } from './keys.mjs';
import { assertInstructionWhole, decodePng, instructionOnScreen } from './screen.mjs';

const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';
let browser = null;

before(async () => {
  if (existsSync(firefox)) browser = await puppeteer.launch({ browser: 'firefox', executablePath: firefox, headless: true });
});
after(async () => { if (browser !== null) await browser.close(); });

// What the window shows: the instruction's rule, and each cell's number
// and place; the swatches' places by their color words.
async function shown(tab) {
  return tab.evaluate(() => {
    const place = (element) => {
      const box = element.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2, box: { x: box.x, y: box.y, width: box.width,
        height: box.height } };
    };
    const instruction = [...document.querySelectorAll('.window div.label')].map((label) => label.textContent)
      .find((text) => text.startsWith('Coloriez en ')) || '';
    const inputs = [...document.querySelectorAll('.window input.control')];
    const cells = inputs.filter((input) => /^(\d+|case vide), /.test(input.getAttribute('aria-label') || ''))
      .map((input) => ({ number: Number(input.value), label: input.getAttribute('aria-label'), ...place(input) }));
    const swatches = Object.fromEntries(inputs.filter((input) => !/, /.test(input.getAttribute('aria-label') || ''))
      .map((input) => [input.getAttribute('aria-label'), place(input)]));
    return { instruction, cells, swatches };
  });
}

async function clickButton(tab, caption) {
  const button = await tab.waitForSelector(`::-p-xpath(//button[normalize-space(.)="${caption}"])`, { visible: true });
  await button.click();
}

// The colors the screen shows in the cells, right of their numbers.
async function cellColors(tab, cells) {
  const picture = decodePng(await tab.screenshot());
  return cells.map((cell) => {
    const c = picture.at(Math.round(cell.box.x + cell.box.width - 8), Math.round(cell.y));
    return [c.r, c.g, c.b];
  });
}

describe('in Firefox', () => {
  it('plays an exercise: painted from the instruction, corrected after OK, then solved with Bravo', async (test) => {
    if (browser === null) return test.skip(`no Firefox at ${firefox}`);
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    const errors = [], requests = [];
    tab.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    tab.on('pageerror', (error) => errors.push(String(error)));
    tab.on('request', (request) => requests.push(request.url()));
    try {
      await tab.setViewport({ width: 800, height: 420 });
      await tab.goto(pageUrl());
      await clickButton(tab, 'Nouvelle liste');
      assert.equal(await tab.title(), 'TROMPILA');
      let { instruction, cells, swatches } = await shown(tab);
      const rule = ruleOf(instruction);
      assert.ok(rule, `an instruction: ${instruction}`);
      assert.deepEqual(Object.keys(swatches).sort(), [...swatchWords].sort());
      assert.equal(cells.length, 10);
      assert.ok(cells.every((cell) => cell.number >= 11 && cell.number <= 9999), 'ten numbers');

      // The instruction, read from the screen, whole to its full stop.
      assertInstructionWhole(assert, await instructionOnScreen(tab, decodePng(await tab.screenshot())));

      // A wrong color on the first cell: the box, then the correction.
      const right = cells.map((cell) => wordFor(rule, cell.number));
      const wrong = swatches[right[0] === 'rouge' ? 'vert' : 'rouge'];
      await tab.mouse.click(wrong.x, wrong.y);
      await tab.mouse.click(cells[0].x, cells[0].y);
      await clickButton(tab, 'Contrôler');
      const text = await tab.waitForSelector('#box[open] .text', { visible: true });
      assert.equal(await text.evaluate((element) => element.textContent), correction);
      assert.equal(await tab.$eval('#box .caption', (element) => element.textContent), 'trompila');
      await clickButton(tab, 'OK');
      await tab.waitForSelector('#box:not([open])');
      ({ cells } = await shown(tab));
      assert.deepEqual(await cellColors(tab, cells), right.map((word) => colors[word]), 'the correction is painted');
      assert.deepEqual(cells.map((cell) => cell.label), cells.map((cell, index) => `${cell.number}, ${right[index]}`),
        'what a screen reader hears');

      // A new exercise solved from what the page shows.
      await clickButton(tab, 'Nouvelle liste');
      ({ instruction, cells, swatches } = await shown(tab));
      const next = ruleOf(instruction);
      for (const cell of cells) {
        const word = wordFor(next, cell.number);
        await tab.mouse.click(swatches[word].x, swatches[word].y);
        await tab.mouse.click(cell.x, cell.y);
      }
      await clickButton(tab, 'Contrôler');
      await tab.waitForSelector('#box[open] .text', { visible: true });
      assert.equal(await tab.$eval('#box .text', (element) => element.textContent), bravo);
      await clickButton(tab, 'OK');
      await tab.waitForSelector('#box:not([open])');

      // And one with the keyboard alone, as a pupil without a mouse plays.
      await tab.reload();
      await tab.waitForSelector('::-p-xpath(//button[normalize-space(.)="Quitter"])', { visible: true });
      const press = async (key) => {
        if (key === 'Space')
          return tab.keyboard.press(' ');  // puppeteer's name for the key
        if (key !== 'Shift+Tab')
          return tab.keyboard.press(key);
        await tab.keyboard.down('Shift');
        await tab.keyboard.press('Tab');
        await tab.keyboard.up('Shift');
      };
      const solved = await solveWithKeys(tab, press);
      assert.equal(solved.verdict, bravo);
      assert.equal(await settledFocus(tab, 'Nouvelle liste'), 'Nouvelle liste', 'the focus is back on Nouvelle liste');
      ({ cells } = await shown(tab));
      assert.deepEqual(await cellColors(tab, cells), solved.words.map((word) => colors[word]),
        'the keys painted the cells');

      assert.deepEqual(errors, [], 'no error in the console');
      assert.deepEqual(requests.filter((url) => url !== pageUrl() && !url.startsWith('data:')), [],
        'no request but the page and its own data');
    } finally {
      await context.close();
    }
  });
});
