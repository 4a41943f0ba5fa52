// SPDX-License-Identifier: GPL-3.0-or-later
// trompila.html on the screens a school has, as a person reaches its
// controls there: a phone and a tablet (touch) both ways, a narrow window,
// a laptop zoomed to 200 and 400 %, a Chromebook. Every control is seen
// whole, uncovered and large enough for a finger, scrolled to (where the
// window cannot be shown whole) by a finger's swipe or the wheel, never by
// a script; a pupil plays an exercise through with taps; a double tap
// leaves a cell's paint as it was on the screen. (A hint by the window's
// right edge and a double click: the scenarios every program shares,
// tests/e2e/Scenarios.cpp.)
import assert from 'node:assert/strict';
import { after, describe, it } from 'node:test';

import {
  bravo, browserStarted, closeBrowser, colors, facts, instructionStart, pageUrl, shown, swatchWords, wordFor,
} from './program.mjs';
import { decodePng } from './screen.mjs';

after(closeBrowser);

const MIN_TARGET_PX = 24;  // the least a control measures on the screen, in CSS pixels (WCAG 2.2, 2.5.8)
const MAX_SCALE = 1.5;  // the most the window is enlarged on a big screen

const touch = { isMobile: true, hasTouch: true };
// fits: the whole window shows with no scrolling; turn: the page asks to
// turn the device.
const screens = [
  { name: 'a phone held upright', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, ...touch, turn: true },
  { name: 'a tall phone held upright', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, ...touch, turn: true },
  { name: 'a phone on its side', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, ...touch, fits: true },
  { name: 'a small phone on its side', viewport: { width: 640, height: 360 }, deviceScaleFactor: 3, ...touch },
  { name: 'a tablet held upright', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, ...touch, fits: true },
  { name: 'a tablet on its side', viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, ...touch, fits: true },
  { name: 'a 500-px window', viewport: { width: 500, height: 700 } },
  { name: 'a laptop at 200 %', viewport: { width: 640, height: 325 }, deviceScaleFactor: 2 },
  { name: 'a laptop at 400 %', viewport: { width: 320, height: 162 }, deviceScaleFactor: 4 },
  { name: 'a Chromebook', viewport: { width: 1366, height: 650 }, fits: true },
];

async function withScreen(screen, test) {
  const { name, fits, turn, ...options } = screen;
  const context = await (await browserStarted()).newContext(options);
  const errors = [];
  try {
    const tab = await context.newPage();
    tab.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    tab.on('pageerror', (error) => errors.push(error.message));
    await tab.goto(pageUrl());
    await tab.getByRole('button', { name: facts.captions.quit }).waitFor();
    await test(tab, context);
    assert.deepEqual(errors, [], 'no error in the console');
  } finally {
    await context.close();
  }
}

const round = (n) => Math.round(n * 100) / 100;

// The controls the window shows, each by its id, with its box on the
// screen, and the stage's visible box and scrolling.
function layout(tab) {
  return tab.evaluate((instructionStart) => {
    const box = (r) => ({ x: r.x, y: r.y, width: r.width, height: r.height });
    const stage = document.getElementById('stage');
    const controls = [...document.querySelectorAll('.window input.control, .window button.control')]
      .filter((element) => !element.hidden)
      .map((element) => ({ id: element.id, name: element.getAttribute('aria-label') || element.textContent,
        box: box(element.getBoundingClientRect()) }));
    const turn = document.getElementById('turn');
    const instruction = [...document.querySelectorAll('.window div.control')]
      .find((label) => label.textContent.startsWith(instructionStart));
    return { controls, window: box(document.querySelector('.window').getBoundingClientRect()),
      instruction: instruction ? box(instruction.getBoundingClientRect()) : null,
      face: getComputedStyle(document.querySelector('.window div.control')).fontFamily,
      stage: box(stage.getBoundingClientRect()),
      scrolls: { x: stage.scrollWidth > stage.clientWidth, y: stage.scrollHeight > stage.clientHeight },
      page: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      turn: turn.hidden ? null : { text: turn.textContent, box: box(turn.getBoundingClientRect()),
        face: getComputedStyle(turn).fontFamily } };
  }, instructionStart);
}

// A finger put down at a point and drawn across the screen by a distance.
async function swipe(session, from, distance) {
  const steps = 10;
  const at = (step) => [{ x: from.x + (distance.x * step) / steps, y: from.y + (distance.y * step) / steps }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let step = 1; step <= steps; ++step)
    await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(step) });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Waits until the stage has stood still for two frames: a swipe flings it
// on after the finger leaves, the longer the busier the machine.
function scrollSettled(tab) {
  return tab.evaluate(() => new Promise((resolve) => {
    const stage = document.getElementById('stage');
    let last = null, still = 0;
    const look = () => {
      const now = `${stage.scrollLeft},${stage.scrollTop}`;
      still = now === last ? still + 1 : 0;
      last = now;
      if (still >= 2) resolve(); else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }));
}

// What lies at a control's middle, both read at once, the stage still.
function atMiddleOf(tab, id) {
  return tab.evaluate((wanted) => {
    const box = document.getElementById(wanted).getBoundingClientRect();
    return document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2)?.id;
  }, id);
}

// Scrolls the stage as a person does, until a control's middle is inside
// what the stage shows: a finger's swipe on a touch screen (no longer than
// the stage holds), the wheel elsewhere.
async function scrollTo(tab, context, screen, id) {
  const session = screen.hasTouch ? await context.newCDPSession(tab) : null;
  for (let attempt = 0; attempt < 8; ++attempt) {
    await scrollSettled(tab);
    const { stage, controls } = await layout(tab);
    const { box } = controls.find((control) => control.id === id);
    const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const inside = middle.x > stage.x + 2 && middle.x < stage.x + stage.width - 2 && middle.y > stage.y + 2 &&
      middle.y < stage.y + stage.height - 2;
    if (inside) return;
    const dx = Math.round(middle.x - (stage.x + stage.width / 2)), dy = Math.round(middle.y - (stage.y + stage.height / 2));
    const from = { x: Math.round(stage.x + stage.width / 2), y: Math.round(stage.y + stage.height / 2) };
    if (session) {
      const reach = (d, size) => Math.max(-size / 2 + 4, Math.min(size / 2 - 4, -d));
      await swipe(session, from, { x: reach(dx, stage.width), y: reach(dy, stage.height) });
    } else {
      await tab.mouse.move(from.x, from.y);
      await tab.mouse.wheel(dx, dy);
    }
  }
  throw new Error(`${id} could not be scrolled into view`);
}

for (const screen of screens) {
  describe(`on ${screen.name}`, () => {
    it('shows every control whole, large enough, and reachable', () => withScreen(screen, async (tab, context) => {
      await tab.getByRole('button', { name: facts.captions.newList }).click();
      await tab.getByRole('button', { name: facts.captions.check }).waitFor();
      const seen = await layout(tab);
      assert.equal(seen.controls.length, 6 + 10 + 3, 'six swatches, ten cells, three buttons');
      for (const { name, box } of seen.controls)
        assert.ok(round(box.width) >= MIN_TARGET_PX && round(box.height) >= MIN_TARGET_PX,
          `${name} measures ${box.width}×${box.height} CSS px on the screen`);
      assert.ok(seen.window.width <= 701 * MAX_SCALE + 1, `the window is ${seen.window.width} px wide`);
      assert.ok(seen.page.width <= screen.viewport.width && seen.page.height <= screen.viewport.height,
        'the page itself never outgrows the screen, so a phone does not zoom it out');
      if (screen.fits) {
        assert.deepEqual(seen.scrolls, { x: false, y: false }, 'the whole window shows without scrolling');
        assert.ok(seen.window.x >= 0 && seen.window.y >= 0 && seen.window.x + seen.window.width <= screen.viewport.width &&
          seen.window.y + seen.window.height <= screen.viewport.height, 'the window lies inside the screen');
      }
      if (screen.turn) {
        assert.equal(seen.turn?.text, facts.turnRequest, 'a phone held upright is asked to be turned');
        assert.ok(seen.turn.box.y + seen.turn.box.height <= seen.stage.y, 'the request lies above the window');
        assert.equal(seen.turn.face, seen.face, 'the request is written in the window\'s face');
        // The window's beginning is in view: its first button, the start of
        // its instruction and its first cell.
        const inView = (box) => box.x >= 0 && box.y >= 0 && box.x + Math.min(box.width, MIN_TARGET_PX) <=
          screen.viewport.width && box.y + box.height <= screen.viewport.height;
        const first = (name) => seen.controls.find((control) => control.name === name || control.name.startsWith(name));
        for (const [what, box] of [['Nouvelle liste', first(facts.captions.newList)?.box],
          ['the instruction', seen.instruction], ['the first cell', seen.controls.find((c) => /^\d+, /.test(c.name))?.box]])
          assert.ok(box && inView(box), `${what} is in view: ${JSON.stringify(box)}`);
        // No third of the screen is empty: the longest run of rows of the
        // page's background alone, read from the screen.
        const shot = decodePng(await tab.screenshot());
        const background = shot.at(0, shot.height - 1);
        let longest = 0, run = 0;
        for (let y = 0; y < shot.height; ++y) {
          let blank = true;
          for (let x = 0; x < shot.width && blank; ++x) {
            const c = shot.at(x, y);
            blank = c.r === background.r && c.g === background.g && c.b === background.b;
          }
          run = blank ? run + 1 : 0;
          longest = Math.max(longest, run);
        }
        assert.ok(longest < shot.height / 3, `${longest} of the screen's ${shot.height} rows are empty in a row`);
      } else {
        assert.equal(seen.turn, null, 'no request to turn the device');
      }
      for (const { id, name } of seen.controls) {
        await scrollTo(tab, context, screen, id);
        assert.equal(await atMiddleOf(tab, id), id, `${name} is reached and not covered`);
      }
    }));
  });
}

// A tap at the middle of a control, which must be on the screen already.
async function tap(tab, locator) {
  const box = await locator.boundingBox();
  const viewport = tab.viewportSize();
  const x = box.x + box.width / 2, y = box.y + box.height / 2;
  assert.ok(x > 0 && y > 0 && x < viewport.width && y < viewport.height, 'the control is on the screen');
  await tab.touchscreen.tap(x, y);
}

for (const screen of screens.filter((s) => s.hasTouch && s.fits).slice(0, 2)) {
  describe(`on ${screen.name}`, () => {
    it('is played through with taps to Bravo !', () => withScreen(screen, async (tab) => {
      await tap(tab, tab.getByRole('button', { name: facts.captions.newList }));
      await tab.getByRole('button', { name: facts.captions.check }).waitFor();
      const { numbers, rule, cells } = await shown(tab);
      for (const [i, number] of numbers.entries()) {
        await tap(tab, tab.getByRole('radio', { name: wordFor(rule, number), exact: true }));
        await tap(tab, cells.nth(i));
      }
      await tap(tab, tab.getByRole('button', { name: facts.captions.check }));
      const box = tab.getByRole('alertdialog');
      await box.waitFor();
      assert.equal(await box.locator('.text').textContent(), bravo);
      await tap(tab, box.getByRole('button', { name: facts.captions.ok }));
      await box.waitFor({ state: 'hidden' });
    }));
  });
}

// The pixels of a cell and the ring around it, as the screen shows them.
async function cellPixels(tab, cell) {
  const scale = await tab.evaluate(() => window.devicePixelRatio);
  const box = await cell.boundingBox();
  const margin = 6;
  const picture = decodePng(await tab.screenshot({ clip: { x: box.x - margin, y: box.y - margin,
    width: box.width + 2 * margin, height: box.height + 2 * margin } }));
  const pixels = [];
  for (let y = 0; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x) {
      const c = picture.at(x, y);
      pixels.push(c.r, c.g, c.b);
    }
  return { pixels, scale, middle: { x: box.x + box.width / 2, y: box.y + box.height / 2 } };
}

// A double click is one of the scenarios every program shares
// (Scenarios.cpp); a double tap is the touch screen's own.
const tablet = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, ...touch };
describe('a painted cell', () => {
  it('keeps its paint on the screen after a double tap', () => withScreen(tablet, async (tab) => {
    const tapOn = async (locator) => {
      const box = await locator.boundingBox();
      await tab.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    };
    await tapOn(tab.getByRole('button', { name: facts.captions.newList }));
    await tab.getByRole('button', { name: facts.captions.check }).waitFor();
    const { cells } = await shown(tab);
    const cell = cells.nth(2);
    await tapOn(tab.getByRole('radio', { name: swatchWords[2], exact: true }));
    await tapOn(cell);
    const settle = () => tab.waitForTimeout(150);
    await settle();
    const before = await cellPixels(tab, cell);
    const { middle } = before;
    await tab.touchscreen.tap(middle.x, middle.y);
    await tab.touchscreen.tap(middle.x, middle.y);
    await settle();
    const after_ = await cellPixels(tab, cell);
    const yellow = colors.jaune;
    assert.ok(before.pixels.some((_, i) => i % 3 === 0 && before.pixels[i] === yellow[0] &&
      before.pixels[i + 1] === yellow[1] && before.pixels[i + 2] === yellow[2]), 'the cell is painted yellow');
    const changed = before.pixels.filter((value, i) => value !== after_.pixels[i]).length;
    assert.equal(changed, 0, `${changed} color values of the cell changed on the screen`);
    assert.equal(await tab.evaluate(() => String(window.getSelection())), '', 'nothing is selected');
  }));
});
