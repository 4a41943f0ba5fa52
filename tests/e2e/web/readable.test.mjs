// SPDX-License-Identifier: GPL-3.0-or-later
// trompila.html in Debian's Chromium, read back from the screen as a pupil
// sees it: at each density, light and dark, the whole instruction and
// every number; under a contrast theme, every paint and mark with each
// number on it.
import assert from 'node:assert/strict';
import { after, describe, it } from 'node:test';

import {
  cellColors, cellWidth, closeBrowser, colors, facts, layoutPoint, markArea, markSquares, newExercise, paint, shown, swatchWidth,
  swatchWords, withPage,
} from './program.mjs';
import {
  assertInstructionWhole, closestReading, decodePng, distance, instructionOnScreen, markShown, rightmostInk,
} from './screen.mjs';

after(closeBrowser);

// At each density, light and dark, the whole instruction line and every
// number stay readable on screen.
for (const { scale, dark } of [{ scale: 1, dark: false }, { scale: 1.5, dark: false }, { scale: 2, dark: false },
  { scale: 1, dark: true }, { scale: 2, dark: true }]) {
  describe(`at ${scale * 100} %${dark ? ', dark' : ''}`, () => {
    it('shows the whole instruction and every number', () => withPage({ scale, dark }, async (tab) => {
      for (let round = 0; round < 3; ++round) {
        const { instruction, numbers } = await newExercise(tab);
        const picture = decodePng(await tab.screenshot());
        const box = (r, inset = 0) => ({ x: Math.round((r.x + inset) * scale), y: Math.round((r.y + inset) * scale),
          width: Math.round((r.width - 2 * inset) * scale), height: Math.round((r.height - 2 * inset) * scale) });
        const seen = await instructionOnScreen(tab, picture);
        assert.equal(seen.text, instruction);
        assertInstructionWhole(assert, seen);
        // Every digit is there: OCR may mistake one now and then, but the
        // ink stops short of the cell's edge, so nothing is cut.
        const cells = await (await shown(tab)).cells.all();
        for (const [i, cell] of cells.entries()) {
          const inside = box(await cell.boundingBox(), 3);
          const digits = closestReading(picture, inside, String(numbers[i]), '0123456789');
          assert.ok(distance(digits, String(numbers[i])) <= 1, `cell ${i + 1} reads "${digits}", not ${numbers[i]}`);
          assert.ok(rightmostInk(picture, inside) < inside.x + inside.width - 2 * scale, `cell ${i + 1} is cut`);
        }
        if (dark) {
          const background = await tab.evaluate(() => getComputedStyle(document.querySelector('.window')).backgroundColor);
          assert.notEqual(background, 'rgb(240, 240, 240)', 'the window follows the dark preference');
        }
      }
    }));
  });
}

// A contrast theme (forced colors) replaces a page's colors with the
// theme's: the paint of the swatches and of the cells, which is the
// exercise itself, stays, and each number stays readable on its paint.
for (const dark of [false, true]) {
  describe(`under a contrast theme${dark ? ', dark' : ''}`, () => {
    it('shows every swatch\'s color and every cell\'s paint, and each number on it', () => withPage({ dark, forced: true }, async (tab) => {
      const { numbers } = await newExercise(tab);
      const words = [...swatchWords, ...swatchWords.slice(0, 4)];
      for (const [cell, word] of words.entries())
        if (word !== facts.unpainted) await paint(tab, cell, word);
      await tab.mouse.move(790, 410);
      assert.deepEqual(await cellColors(tab), words.map((word) => colors[word]), 'each cell shows its paint');
      const picture = decodePng(await tab.screenshot());
      for (const word of swatchWords) {
        const box = await tab.getByRole('radio', { name: word, exact: true }).boundingBox();
        const spot = layoutPoint(box, swatchWidth, facts.paintSpots.swatch);
        const c = picture.at(Math.round(spot.x), Math.round(spot.y));
        assert.deepEqual([c.r, c.g, c.b], colors[word], `the ${word} swatch shows its color`);
        assert.equal(markShown(picture, markSquares(box, swatchWidth, facts.marks.swatch)[0], colors[word]), word !== facts.unpainted,
          `the ${word} swatch shows its mark`);
      }
      const cells = await (await shown(tab)).cells.all();
      for (const [i, cell] of cells.entries()) {
        const r = await cell.boundingBox();
        const mark = markArea(r, cellWidth, facts.marks.cell);
        const inside = { x: Math.round(r.x + 3), y: Math.round(r.y + 3), width: Math.floor(mark.x - r.x - 3),
          height: Math.round(r.height - 6) };
        const digits = closestReading(picture, inside, String(numbers[i]), '0123456789');
        assert.ok(distance(digits, String(numbers[i])) <= 1, `cell ${i + 1}, ${words[i]}, reads "${digits}", not ${numbers[i]}`);
        for (const square of markSquares(r, cellWidth, facts.marks.cell))
          assert.equal(markShown(picture, square, colors[words[i]]), words[i] !== facts.unpainted, `cell ${i + 1}, ${words[i]}, shows its mark`);
      }
    }));
  });
}
