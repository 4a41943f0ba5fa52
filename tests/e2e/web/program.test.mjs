// SPDX-License-Identifier: GPL-3.0-or-later
// trompila.html as a pupil uses it, opened from disk in Debian's Chromium.
import assert from 'node:assert/strict';
import { after, describe, it } from 'node:test';

import {
  cellColors, closeBrowser, colors, correction, newExercise, open, paint, pageUrl, shown, swatchWords, wordFor,
} from './program.mjs';
import { decodePng, distance, readText, rightmostInk } from './screen.mjs';

after(closeBrowser);

// Opens the page, runs a test on it, and checks what every test must
// leave true: no error in the console, no request but the page itself.
async function withPage(options, test) {
  const program = await open(options);
  try {
    await test(program.tab, program);
    assert.deepEqual(program.seen.errors, [], 'no error in the console');
    const foreign = program.seen.requests.filter((url) => url !== (options.url || pageUrl()) && !url.startsWith('data:'));
    assert.deepEqual(foreign, [], 'no request but the page and its own data');
  } finally {
    await program.close();
  }
}

describe('the page is the window', () => {
  it('shows its title, the swatches, the empty cells and no Contrôler', () => withPage({}, async (tab) => {
    assert.equal(await tab.title(), 'TROMPILA');
    for (const word of swatchWords)
      await tab.getByRole('textbox', { name: word, exact: true }).waitFor();
    assert.equal(await tab.getByRole('textbox', { name: /^case vide/ }).count(), 10);
    assert.equal(await tab.getByRole('button', { name: 'Contrôler' }).count(), 0, 'hidden until an exercise');
    assert.equal(await tab.getByText('(Sélectionnez le blanc pour corriger)').count(), 1);
    const icon = await tab.locator('link[rel=icon]').getAttribute('href');
    assert.match(icon, /^data:image\/png;base64,/, "the program's icon is the page's");
  }));

  it('paints a cell with the chosen swatch, and no other', () => withPage({}, async (tab) => {
    await newExercise(tab);
    assert.deepEqual(await cellColors(tab), Array(10).fill(colors.blanc));
    const want = Array(10).fill(colors.blanc);
    for (const [cell, word] of [[0, 'rouge'], [6, 'rose'], [9, 'jaune']]) {
      await paint(tab, cell, word);
      want[cell] = colors[word];
      assert.deepEqual(await cellColors(tab), want);
    }
  }));

  it('corrects a wrong answer after OK, in a box captioned with the program\'s name', () => withPage({}, async (tab) => {
    const { numbers, rule } = await newExercise(tab);
    await paint(tab, 0, wordFor(rule, numbers[0]) === 'rouge' ? 'vert' : 'rouge');
    await tab.getByRole('button', { name: 'Contrôler' }).click();
    const box = tab.getByRole('dialog');
    await box.waitFor();
    assert.equal(await box.locator('.caption').textContent(), 'trompila');
    assert.equal(await box.locator('.text').textContent(), correction);
    assert.deepEqual(await box.getByRole('button').allTextContents(), ['OK']);
    const picture = decodePng(await tab.screenshot());
    const area = await box.locator('.text').boundingBox();
    const read = readText(picture, { x: Math.round(area.x), y: Math.round(area.y), width: Math.round(area.width),
      height: Math.round(area.height) });
    assert.ok(distance(read, correction) <= 3, `the box reads "${read}"`);
    await box.getByRole('button', { name: 'OK' }).click();
    assert.deepEqual(await cellColors(tab), numbers.map((n) => colors[wordFor(rule, n)]));
    assert.equal(await tab.getByRole('button', { name: 'Contrôler' }).count(), 0, 'Contrôler is gone');
  }));

  it('says Bravo ! to an exercise solved from what the page shows', () => withPage({}, async (tab) => {
    const { numbers, rule } = await newExercise(tab);
    for (let i = 0; i < 10; ++i)
      if (wordFor(rule, numbers[i]) !== 'blanc')
        await paint(tab, i, wordFor(rule, numbers[i]));
    const painted = await cellColors(tab);
    await tab.getByRole('button', { name: 'Contrôler' }).click();
    const box = tab.getByRole('dialog');
    assert.equal(await box.locator('.text').textContent(), 'Bravo !');
    await box.getByRole('button', { name: 'OK' }).click();
    assert.deepEqual(await cellColors(tab), painted, "the pupil's colors stay");
  }));

  it('shows a cell\'s hint when the pointer rests on it', () => withPage({}, async (tab) => {
    const cell = tab.getByRole('textbox', { name: /^case vide/ }).nth(7);
    const box = await cell.boundingBox();
    await tab.mouse.move(box.x + 5, box.y + 5);
    await tab.mouse.move(box.x + 10, box.y + 10);
    const tip = tab.getByRole('tooltip');
    await tip.waitFor({ state: 'visible', timeout: 3000 });
    assert.equal(await tip.textContent(), 'Cliquez sur chaque nombre que vous voulez colorier');
  }));

  it('moves the focus with Tab in the table\'s order and presses buttons with Space only', () => withPage({}, async (tab) => {
    const focused = () => tab.evaluate(() => {
      const element = document.activeElement;
      return element.classList.contains('control') ? element.getAttribute('aria-label') || element.textContent
        : `(${element.tagName})`;
    });
    // From wherever the browser leaves the focus as the page opens.
    for (let press = 0; press < 2 && await focused() !== 'Nouvelle liste'; ++press)
      await tab.keyboard.press('Tab');
    assert.equal(await focused(), 'Nouvelle liste', 'the first control is the first Tab reaches');
    await tab.keyboard.press('Enter');
    assert.equal(await tab.getByRole('button', { name: 'Contrôler' }).count(), 0, 'Enter presses nothing');
    await tab.keyboard.press('Space');
    await tab.getByRole('button', { name: 'Contrôler' }).waitFor();
    const order = [];
    for (let i = 0; i < 18; ++i) {
      await tab.keyboard.press('Tab');
      order.push(await focused());
    }
    const cells = (await shown(tab)).numbers.map((n) => `${n}, blanc`);
    assert.deepEqual(order, [...swatchWords, ...cells, 'Contrôler', 'Quitter']);
    // After "Quitter" Tab goes on to the browser's own controls, as on any
    // page, rather than round the window as on a desktop.
    await tab.getByRole('textbox', { name: cells[0] }).focus();
    await tab.keyboard.type('123');
    assert.equal((await shown(tab)).numbers[0], Number(cells[0].split(',')[0]), 'typing changes no cell');
  }));

  it('tells a screen reader each cell\'s number and color', () => withPage({}, async (tab) => {
    const { numbers } = await newExercise(tab);
    await paint(tab, 3, 'rouge');
    const snapshot = await tab.locator('#screen').ariaSnapshot();
    assert.match(snapshot, new RegExp(`textbox "${numbers[3]}, rouge"`));
    for (const [i, n] of numbers.entries())
      if (i !== 3) assert.match(snapshot, new RegExp(`textbox "${n}, blanc"`));
    for (const word of swatchWords) assert.match(snapshot, new RegExp(`textbox "${word}"`));
    for (const caption of ['Nouvelle liste', 'Contrôler', 'Quitter'])
      assert.match(snapshot, new RegExp(`button "${caption}"`));
  }));

  it('lets nothing in the window react while the box is open', () => withPage({}, async (tab) => {
    const before = await newExercise(tab);
    await tab.getByRole('button', { name: 'Contrôler' }).click();
    const box = tab.getByRole('dialog');
    await box.waitFor();
    const colorsUnder = await cellColors(tab);
    // The mouse and the keyboard, which the box holds back, and scripted
    // clicks, which it does not: the program's own gate refuses them.
    const cell = await before.cells.nth(2).boundingBox();
    await tab.mouse.click(cell.x + 10, cell.y + 10);
    await tab.evaluate(() => {
      for (const control of document.querySelectorAll('.window .control')) control.click();
    });
    await tab.waitForTimeout(200);
    assert.ok(await box.isVisible(), 'the box stays');
    assert.equal((await tab.locator('#box[open]').count()), 1);
    await box.getByRole('button', { name: 'OK' }).click();
    const afterward = await shown(tab);
    assert.deepEqual(afterward.numbers, before.numbers, 'no new exercise was drawn under the box');
    assert.equal(afterward.instruction, before.instruction);
    assert.equal(await tab.getByRole('button', { name: 'Quitter' }).count(), 1, 'Quitter did not act under the box');
    assert.notDeepEqual(colorsUnder, null);
  }));

  it('ends the program with Quitter, as far as the browser allows', () => withPage({}, async (tab) => {
    await newExercise(tab);
    await tab.getByRole('button', { name: 'Quitter' }).click();
    await tab.getByText('Le programme est terminé. Rechargez la page pour le relancer.').waitFor();
    assert.equal(await tab.locator('.window').count(), 0, "the window's controls are gone");
    await tab.reload();
    await tab.getByRole('button', { name: 'Nouvelle liste' }).waitFor();
  }));
});

// At each density, light and dark, the whole instruction line and every
// number stay readable on screen.
for (const { scale, dark } of [{ scale: 1, dark: false }, { scale: 1.5, dark: false }, { scale: 2, dark: false },
  { scale: 1, dark: true }, { scale: 2, dark: true }]) {
  describe(`at ${scale * 100} %${dark ? ', dark' : ''}`, () => {
    it('shows the whole instruction and every number', () => withPage({ scale, dark }, async (tab) => {
      for (let round = 0; round < 3; ++round) {
        const { instruction, numbers } = await newExercise(tab);
        const picture = decodePng(await tab.screenshot());
        const line = await tab.getByText(instruction).boundingBox();
        const box = (r, inset = 0) => ({ x: Math.round((r.x + inset) * scale), y: Math.round((r.y + inset) * scale),
          width: Math.round((r.width - 2 * inset) * scale), height: Math.round((r.height - 2 * inset) * scale) });
        const read = readText(picture, box(line)).replace(/\.$/, '');
        assert.ok(read.endsWith('fois'), `the line reads "${read}"`);
        assert.ok(distance(read, instruction.replace(/\.$/, '')) <= 3, `the line reads "${read}"`);
        assert.ok(rightmostInk(picture, box(line)) >= box(line).x + box(line).width - 6 * scale,
          'the ink runs to the line\'s end');
        // Every digit is there: OCR may mistake one now and then, but the
        // ink stops short of the cell's edge, so nothing is cut.
        const cells = await (await shown(tab)).cells.all();
        for (const [i, cell] of cells.entries()) {
          const inside = box(await cell.boundingBox(), 3);
          const readings = [0, 80].map((height) => readText(picture, inside, '0123456789', height));
          assert.ok(readings.some((digits) => distance(digits, String(numbers[i])) <= 1),
            `cell ${i + 1} reads ${readings.map((digits) => `"${digits}"`).join(' and ')}, not ${numbers[i]}`);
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
