// SPDX-License-Identifier: GPL-3.0-or-later
// Exercises played as a pupil plays them, with the mouse and with the keys,
// from what the page shows, in any browser engine. A page here is anything
// with evaluate(fn, ...args) run in the page, click(x, y) at a point of the
// viewport in CSS pixels, and screenshot() giving PNG; each engine's test
// adapts its own.
//
// The programs' shared scenarios (tests/e2e/Scenarios.cpp) play the same
// on the page, but in Chromium alone: their backend finds each control by
// its role and name in Chromium's accessibility tree, over the DevTools
// protocol (probe.mjs), which neither Firefox's WebDriver BiDi nor
// WebKit's WebDriver gives. So Firefox and WebKit each play these two
// games, written once here.
import { settledFocus, solveWithKeys } from './keys.mjs';
import {
  bravo, cellWidth, colors, correction, facts, instructionStart, layoutPoint, markSquares, ruleOf, swatchWords, wordFor,
} from './program.mjs';
import { assertInstructionWhole, decodePng, instructionOnScreen, markShown } from './screen.mjs';

const PATIENCE_MS = 10000, POLL_MS = 50;

// Polls fn in the page until it gives something, and gives it.
export async function waitFor(page, fn, what, ...args) {
  for (const start = Date.now(); Date.now() - start < PATIENCE_MS;
    await new Promise((resolve) => { setTimeout(resolve, POLL_MS); })) {
    const value = await page.evaluate(fn, ...args);
    if (value) return value;
  }
  throw new Error(`${what}: not within ${PATIENCE_MS} ms`);
}

// The window shows as the page loads, before the program runs, and what
// the pupil does meanwhile waits for the program; a game's patience for an
// answer is for the program's, not for its start on a loaded machine (a
// slow engine compiles its WebAssembly for seconds there): a game begins
// once the program has taken its window over.
function programRunning(page) {
  return waitFor(page, () => performance.getEntriesByName('trompila-running').length > 0, 'the program running');
}

// What the window shows: the instruction, each cell's number, name and
// place (upper row first), and the swatches' places by their color words.
export function windowShown(page) {
  return page.evaluate((instructionStart) => {
    const place = (element) => {
      const box = element.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2,
        box: { x: box.x, y: box.y, width: box.width, height: box.height } };
    };
    const instruction = [...document.querySelectorAll('.window div.label')].map((label) => label.textContent)
      .find((text) => text.startsWith(instructionStart)) || '';
    const fields = [...document.querySelectorAll('.window button.field')];
    const cells = fields.filter((cell) => cell.getAttribute('role') !== 'radio')
      .map((cell) => ({ number: Number(cell.textContent), label: cell.getAttribute('aria-label'), ...place(cell) }));
    const swatches = Object.fromEntries(fields.filter((swatch) => swatch.getAttribute('role') === 'radio')
      .map((swatch) => [swatch.getAttribute('aria-label'), place(swatch)]));
    return { instruction, cells, swatches };
  }, instructionStart);
}

// Clicks the visible button showing this caption.
export async function clickButton(page, caption) {
  const at = await waitFor(page, (text) => {
    const button = [...document.querySelectorAll('button')]
      .find((b) => b.textContent.trim() === text && b.getClientRects().length > 0);
    const box = button && button.getBoundingClientRect();
    return box && { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }, `a button "${caption}"`, caption);
  await page.click(at.x, at.y);
}

// The box's caption and text once it opens; then closed with its OK.
export async function verdict(page) {
  const seen = await waitFor(page, () => document.getElementById('box').open &&
    { caption: document.querySelector('#box .caption').textContent, text: document.querySelector('#box .text').textContent },
  'the box');
  await clickButton(page, facts.captions.ok);
  await waitFor(page, () => !document.getElementById('box').open, 'the box closed');
  return seen;
}

// The colors the screen shows in the cells, at their paint spots.
export async function cellColorsShown(page, cells) {
  const picture = decodePng(await page.screenshot());
  const scale = await page.evaluate(() => window.devicePixelRatio);
  return cells.map((cell) => {
    const spot = layoutPoint(cell.box, cellWidth, facts.paintSpots.cell);
    const c = picture.at(Math.round(spot.x * scale), Math.round(spot.y * scale));
    return [c.r, c.g, c.b];
  });
}

// Which cells show a mark, read from the screen.
export async function marksShown(page, cells, words) {
  const picture = decodePng(await page.screenshot());
  const scale = await page.evaluate(() => window.devicePixelRatio);
  return cells.map((cell, index) => {
    return markSquares(cell.box, cellWidth, facts.marks.cell).every((square) => markShown(picture,
      { x: square.x * scale, y: square.y * scale, width: square.width * scale, height: square.height * scale },
      colors[words[index]]));
  });
}

// A new list, a wrong color on the first cell and its correction; then a
// new list solved to "Bravo !". Every step is checked as it is seen.
export async function playWithMouse(page, assert) {
  await programRunning(page);
  await clickButton(page, facts.captions.newList);
  await waitFor(page, (start) => [...document.querySelectorAll('.window div.label')]
    .some((label) => label.textContent.startsWith(start)), 'the instruction', instructionStart);
  let { instruction, cells, swatches } = await windowShown(page);
  const rule = ruleOf(instruction);
  assert.ok(rule, `an instruction: ${instruction}`);
  assert.deepEqual(Object.keys(swatches).sort(), [...swatchWords].sort());
  assert.equal(cells.length, 10);
  assert.ok(cells.every((cell) => cell.number >= facts.numbers.least && cell.number <= facts.numbers.most), 'ten numbers');
  // The instruction, read from the screen, whole to its full stop.
  assertInstructionWhole(assert, await instructionOnScreen(page, decodePng(await page.screenshot())));

  const right = cells.map((cell) => wordFor(rule, cell.number));
  const wrong = swatches[swatchWords.find((word) => word !== right[0])];
  await page.click(wrong.x, wrong.y);
  await page.click(cells[0].x, cells[0].y);
  await clickButton(page, facts.captions.check);
  assert.deepEqual(await verdict(page), { caption: facts.boxCaption, text: correction });
  ({ cells } = await windowShown(page));
  assert.deepEqual(await cellColorsShown(page, cells), right.map((word) => colors[word]), 'the correction is painted');
  assert.deepEqual(await marksShown(page, cells, right), right.map((word) => word !== facts.unpainted),
    'each corrected cell shows its color\'s mark');
  assert.deepEqual(cells.map((cell) => cell.label), cells.map((cell, index) => `${cell.number}, ${right[index]}`),
    'what a screen reader hears');

  await clickButton(page, facts.captions.newList);
  await waitFor(page, (before) => [...document.querySelectorAll('.window button.field:not([role=radio])')]
    .map((cell) => cell.textContent).join() !== before, 'a new list', cells.map((cell) => String(cell.number)).join());
  ({ instruction, cells, swatches } = await windowShown(page));
  const next = ruleOf(instruction);
  for (const cell of cells) {
    const word = wordFor(next, cell.number);
    await page.click(swatches[word].x, swatches[word].y);
    await page.click(cell.x, cell.y);
  }
  await clickButton(page, facts.captions.check);
  assert.equal((await verdict(page)).text, bravo);
}

// A new exercise solved with the keys alone (keys.mjs, given a way to press
// a key), checked as the pupil sees it: "Bravo !", the focus back on
// Nouvelle liste, and each cell in the paint the keys gave it.
export async function playWithKeys(page, press, assert) {
  await programRunning(page);
  const solved = await solveWithKeys(page, press);
  assert.equal(solved.verdict, bravo);
  assert.equal(await settledFocus(page, facts.captions.newList), facts.captions.newList,
    'the focus is back on Nouvelle liste');
  const { cells } = await windowShown(page);
  assert.deepEqual(await cellColorsShown(page, cells), solved.words.map((word) => colors[word]),
    'the keys painted the cells');
}
