// SPDX-License-Identifier: GPL-3.0-or-later
// The program's page in Debian's Chromium, used from outside as a pupil
// would: the mouse, the keyboard, what the page shows and what a screen
// reader is told. Every test opens a new browser context, and every
// request, console error and page error it sees is kept.
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

import { launchOptions } from '../../support/web/browser.mjs';
import { serve as serveFolder, stopServing } from '../../support/web/serve.mjs';

export const page = process.env.TROMPILA_PAGE;
export const site = process.env.TROMPILA_SITE;
export const pageUrl = () => pathToFileURL(page).href;

// What the program must show, written once for every test (the C++ tests
// read it through make-facts.py).
export const facts = JSON.parse(readFileSync(new URL('../../facts/facts.json', import.meta.url), 'utf8'));
export const colors = Object.fromEntries(facts.swatches.map((swatch) => [swatch.word, swatch.rgb]));
export const swatchWords = facts.swatches.map((swatch) => swatch.word);
export const { correction, bravo } = facts;
// How the instruction begins, whatever its rule: "Coloriez en ".
export const instructionStart = facts.instruction.slice(0, facts.instruction.indexOf('{'));

// The instruction's sentence as a regular expression's source, its words
// and divisors taken by name.
export const instructionPattern = facts.instruction.replace(/[.*+?^$()[\]\\|]/g, '\\$&')
  .replace(/\{(word\w*)\}/g, '(?<$1>\\w+)').replace(/\{(divisor\d)\}/g, '(?<$1>\\d)');

// The rule an instruction states, or null for any other text.
export function ruleOf(instruction) {
  const match = new RegExp(instructionPattern).exec(instruction);
  if (!match) return null;
  const { word1, word2, wordBoth, divisor1, divisor2 } = match.groups;
  return { word1, divisor1: +divisor1, word2, divisor2: +divisor2, wordBoth };
}

let browser = null;
export async function browserStarted() {
  if (browser === null) browser = await chromium.launch(launchOptions());
  return browser;
}
export async function closeBrowser() {
  if (browser !== null) await browser.close();
  browser = null;
}

// A new context and page: scale is the screen's density (1.5 and 2 as a
// browser zoomed to 150 and 200 %), dark the preference for dark colors,
// forced a contrast theme's forced colors, phone a phone's touch screen;
// before, a function run in the page before its own scripts.
export const phoneScreen = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };
export async function open({ url = pageUrl(), scale = 1, dark = false, forced = false, phone = false, before } = {}) {
  const context = await (await browserStarted()).newContext({
    viewport: { width: 800, height: 420 }, deviceScaleFactor: scale, colorScheme: dark ? 'dark' : 'light',
    forcedColors: forced ? 'active' : 'none', ...(phone ? phoneScreen : {}),
  });
  if (before) await context.addInitScript(before);
  const tab = await context.newPage();
  const seen = { requests: [], errors: [] };
  tab.on('request', (request) => seen.requests.push(request.url()));
  tab.on('console', (message) => { if (message.type() === 'error') seen.errors.push(message.text()); });
  tab.on('pageerror', (error) => seen.errors.push(error.message));
  await tab.goto(url);
  await tab.getByRole('button', { name: facts.captions.quit }).waitFor();
  return { context, tab, seen, close: () => context.close() };
}

// Opens the page, runs a test on it, and checks what every test must
// leave true: no error in the console, no request but the page itself.
export async function withPage(options, test) {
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

// What the window shows, read from the page as a person sees it: the
// instruction, the numbers in their cells (upper row first) and the rule
// the instruction states.
export async function shown(tab) {
  const instruction = (await tab.locator('.window div.label').allTextContents())
    .find((text) => text.startsWith(instructionStart)) || '';
  const cells = tab.getByRole('button', { name: new RegExp(`^(\\d+|${facts.emptyCell}), `) });
  const numbers = (await cells.evaluateAll((boxes) => boxes.map((box) => box.textContent))).map(Number);
  return { instruction, numbers, rule: ruleOf(instruction), cells };
}

// The color word a number takes under a rule.
export function wordFor(rule, number) {
  const first = number % rule.divisor1 === 0, second = number % rule.divisor2 === 0;
  return first && second ? rule.wordBoth : first ? rule.word1 : second ? rule.word2 : facts.unpainted;
}

export async function newExercise(tab) {
  await tab.getByRole('button', { name: facts.captions.newList }).click();
  await tab.mouse.move(700, 400);  // the pointer moves on, leaving no hint over the window
  return shown(tab);
}

export async function paint(tab, cellIndex, word) {
  await tab.getByRole('radio', { name: word, exact: true }).click();
  const { cells } = await shown(tab);
  await cells.nth(cellIndex).click();
}

// A point of a box given in the layout's pixels from its top left corner,
// as the page shows the box (the window may be scaled to the screen):
// where its paint is read (facts.paintSpots), where its mark lies.
export function layoutPoint(box, layoutWidth, [x, y]) {
  const k = box.width / layoutWidth;
  return { x: box.x + x * k, y: box.y + y * k };
}
// A box's mark squares (facts.marks) as the page shows the box, and the
// area they span.
export function markSquares(box, layoutWidth, squares) {
  const k = box.width / layoutWidth;
  return squares.map(([left, top, side]) => ({ x: box.x + left * k, y: box.y + top * k, width: side * k, height: side * k }));
}
export function markArea(box, layoutWidth, squares) {
  const shown = markSquares(box, layoutWidth, squares), first = shown[0], last = shown[shown.length - 1];
  return { x: first.x, y: first.y, width: first.width, height: last.y + last.height - first.y };
}
export const cellWidth = facts.cells[0][2];
export const swatchWidth = facts.swatches[0].place[2];

// A cell's background as the screen shows it, at its paint spot.
export async function cellColors(tab) {
  const { cells } = await shown(tab);
  const boxes = (await cells.evaluateAll((list) => list.map((box) => {
    const r = box.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  }))).map((box) => layoutPoint(box, cellWidth, facts.paintSpots.cell));
  const { decodePng } = await import('./screen.mjs');
  const scale = await tab.evaluate(() => window.devicePixelRatio);
  const picture = decodePng(await tab.screenshot());
  return boxes.map(({ x, y }) => {
    const c = picture.at(Math.round(x * scale), Math.round(y * scale));
    return [c.r, c.g, c.b];
  });
}

// The site's folder served as a school's web server serves it.
export const serve = (root = site) => serveFolder(root);
export { stopServing };
