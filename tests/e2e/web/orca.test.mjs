// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Chromium while Orca reads it aloud, played with the keys
// alone as a blind pupil plays it, judged by what Orca says: the
// instruction as each list comes, each choice and each paint, the verdict,
// and what a correction changed.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { chromium } from 'playwright-core';

import { launchOptions } from '../../support/web/browser.mjs';
import { Desktop, heard } from './orca.mjs';
import { bravo, correction, facts, pageUrl, shown, swatchWords, wordFor } from './program.mjs';

const choiceTexts = { rouge: 'Rouge', vert: 'Vert', jaune: 'Jaune', rose: 'Rose', bleu: 'Bleu' };
let desktop = null;
const quoted = (said) => `Orca said: ${said.map((s) => `"${s}"`).join(' ')}; lately, with the keys: ` +
  desktop.history.slice(-40).map((s) => `"${s}"`).join(' ');
const nouvelleListe = 'Nouvelle liste push button';
// The page's stops in Tab's order while an exercise is open: Nouvelle
// liste, the six swatches, the ten cells, Contrôler, Quitter.
const firstSwatch = 1, firstCell = 7, controler = 17;

describe('the page heard through Orca', { timeout: 240000 }, () => {
  let context = null, tab = null, at = 0;

  before(async () => {
    desktop = new Desktop();
    await desktop.startAll();
    // The browser on the desktop, shown, telling screen readers of its
    // pages, with no offer to translate them (Orca would read it).
    const profile = join(desktop.folder, 'profile');
    mkdirSync(join(profile, 'Default'), { recursive: true });
    writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify({ translate: { enabled: false } }));
    const options = launchOptions();
    context = await chromium.launchPersistentContext(profile, {
      ...options, headless: false, env: desktop.env, viewport: null,
      args: [...options.args, '--force-renderer-accessibility', '--window-size=1000,600', '--test-type'],
    });
    tab = context.pages()[0];
    await tab.goto(pageUrl());
    await tab.getByRole('button', { name: facts.captions.quit }).waitFor();
    await desktop.said('Finished loading TROMPILA');
    // Opened from the address bar, the page gets the keyboard as whoever
    // opened it for the pupil clicks beside the window; Tab then goes to
    // its first control.
    const { width, height } = await tab.evaluate(() => ({ width: innerWidth, height: innerHeight }));
    await tab.mouse.click(width - 5, height - 5);
    await desktop.said();
    const said = await desktop.keys(['Tab'], nouvelleListe);
    assert.ok(heard(said, nouvelleListe), `the focus on the page. ${quoted(said)}`);
  });
  after(async () => {
    if (context !== null) await context.close();
    if (desktop !== null) desktop.stop();
  });

  // The focus moved to a stop by Tab or Shift+Tab, a key at a time, Orca
  // heard out after each, as a pupil listens; never round the ends, where
  // the browser's own controls are.
  async function moveTo(stop) {
    while (at !== stop) {
      const on = stop > at;
      await desktop.keys([on ? 'Tab' : 'shift+Tab']);
      at += on ? 1 : -1;
    }
  }
  async function newList() {
    const said = await desktop.keys(['space']);
    await tab.getByRole('button', { name: facts.captions.check }).waitFor();
    const exercise = await shown(tab);
    if (!heard(said, exercise.instruction)) said.push(...await desktop.said(exercise.instruction));
    assert.ok(heard(said, exercise.instruction), `the new list's instruction. ${quoted(said)}`);
    return exercise;
  }
  async function paint(word, cells) {
    await moveTo(firstSwatch + swatchWords.indexOf(word));
    let said = await desktop.keys(['space'], choiceTexts[word]);
    assert.ok(heard(said, choiceTexts[word]), `the choice. ${quoted(said)}`);
    for (const [cell, number] of cells) {
      await moveTo(firstCell + cell);
      said = await desktop.keys(['space'], `${number}, ${word}`);
      assert.ok(heard(said, `${number}, ${word}`), `the paint. ${quoted(said)}`);
    }
  }
  async function verdict(text) {
    await moveTo(controler);
    const said = await desktop.keys(['space'], text);
    assert.ok(said.some((s) => s.includes(text)), quoted(said));
    at = 0;  // the box gives the focus back to Nouvelle liste
  }

  it('says a right exercise whole, and Bravo alone', async () => {
    const { numbers, rule } = await newList();
    for (const word of swatchWords.slice(0, 5)) {
      const cells = numbers.map((n, i) => [i, n]).filter(([, n]) => wordFor(rule, n) === word);
      if (cells.length > 0) await paint(word, cells);
    }
    await verdict(bravo);
    // Orca 43 says nothing of the focus given back after a box in a page
    // (it takes the box's vanished button for where it was): the focus is
    // read from the page.
    const said = await desktop.keys(['Return']);
    assert.equal(await tab.evaluate(() => document.activeElement.textContent), 'Nouvelle liste');
    assert.ok(!said.some((s) => s.startsWith(facts.correctionHeading)), `nothing more after Bravo. ${quoted(said)}`);
  });

  it('says what the correction of a wrong answer changed', async () => {
    const { numbers, rule } = await newList();
    const right = wordFor(rule, numbers[0]), wrong = right === 'rouge' ? 'vert' : 'rouge';
    await paint(wrong, [[0, numbers[0]]]);
    const corrected = facts.correctionHeading + numbers.map((n, i) => [n, i === 0 ? wrong : 'blanc', wordFor(rule, n)])
      .filter(([, shownWord, answer]) => shownWord !== answer).map(([n, , answer]) => `${n} ${answer}`).join(', ');
    await verdict(correction);
    const said = await desktop.keys(['Return'], corrected);
    assert.ok(heard(said, corrected), `the correction. ${quoted(said)}`);
  });
});
