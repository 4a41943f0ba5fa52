// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Chromium while Orca reads it aloud, played with the keys
// alone as a blind pupil plays it, judged by what Orca says: the
// instruction as each list comes, each choice and each paint, the verdict,
// and what a correction changed. The browser is started as a person starts
// it, from the command line with the page's file, and nothing but the
// keyboard and Orca's speech reaches it: the exercise is learnt from what
// Orca says, as the pupil learns it.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchOptions } from '../../support/web/browser.mjs';
import { Desktop, heard } from './orca.mjs';
import { bravo, correction, facts, pageUrl, ruleOf, swatchWords, wordFor } from './program.mjs';

const choiceTexts = Object.fromEntries(facts.swatches.map(({ word, choice }) => [word, choice]));
let desktop = null;
const quoted = (said) => `Orca said: ${said.map((s) => `"${s}"`).join(' ')}; lately, with the keys: ` +
  desktop.history.slice(-40).map((s) => `"${s}"`).join(' ');
// The page's stops in Tab's order while an exercise is open: Nouvelle
// liste, the six swatches, the ten cells, Contrôler, Quitter.
const firstSwatch = 1, firstCell = 7, controler = 17;
// "6557, blanc push button": a cell's number and its paint, as Orca reads
// the cell going to it.
const unpaintedCell = new RegExp(`^(\\d+), ${facts.unpainted}( push button)?$`);

describe('the page heard through Orca', { timeout: 300000 }, () => {
  let at = 0;

  before(async () => {
    desktop = new Desktop();
    await desktop.startAll();
    // The browser on the desktop, telling screen readers of its pages,
    // with no offer to translate them (Orca would read it).
    const profile = join(desktop.folder, 'profile');
    mkdirSync(join(profile, 'Default'), { recursive: true });
    writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify({ translate: { enabled: false } }));
    const { executablePath, args } = launchOptions();
    desktop.start(executablePath, [...args, '--force-renderer-accessibility', '--test-type', `--user-data-dir=${profile}`,
      '--window-size=1000,600', pageUrl()]);
    await desktop.said(`Finished loading ${facts.title}`);
    // Orca then reads the page whole, its caret taking the focus from
    // control to control; the pupil stops it with a key, asks where he is
    // and goes back to the page's first control. How far the reading got
    // depends on the machine's speed: on a quiet one it may have passed
    // the last control, and the caret may rest in text between controls,
    // from where a first Shift+Tab only brings the focus back to one. Going
    // back one control at a time, the pupil is on Nouvelle liste within
    // twice the page's stops, wherever the reading ended.
    await desktop.keys(['Control_L']);
    let said = await desktop.keys(['KP_Enter']);
    const back = [];
    for (let step = 0; step < 2 * (controler + 2) && !said.some((s) => s.includes(facts.captions.newList)); ++step) {
      said = await desktop.keys(['shift+Tab']);
      back.push(said.join(' '));
    }
    assert.ok(said.some((s) => s.includes(facts.captions.newList)),
      `the focus on the page's first control. ${quoted(said)}; each Shift+Tab: ${back.map((s) => `"${s}"`).join(', ')}`);
  });
  after(() => {
    if (desktop !== null) desktop.stop();
  });

  // The focus moved to a stop by Tab or Shift+Tab, a key at a time, Orca
  // heard out after each, as a pupil listens; never round the ends, where
  // the browser's own controls are. What Orca said at the last key.
  async function moveTo(stop) {
    let said = [];
    while (at !== stop) {
      const on = stop > at;
      said = await desktop.keys([on ? 'Tab' : 'shift+Tab']);
      at += on ? 1 : -1;
    }
    return said;
  }
  // A new list, from Nouvelle liste: its instruction as Orca says it, and
  // its numbers as the pupil hears them going over the cells once.
  async function newList() {
    const said = await desktop.keys(['space'], (s) => ruleOf(s) !== null);
    const instruction = said.find((s) => ruleOf(s) !== null);
    assert.ok(instruction, `the new list's instruction. ${quoted(said)}`);
    const numbers = [];
    for (let cell = 0; cell < 10; ++cell) {
      const reading = await moveTo(firstCell + cell);
      const number = reading.map((s) => unpaintedCell.exec(s.replace(/\.$/, ''))).find(Boolean);
      assert.ok(number, `cell ${cell + 1}, empty of paint. ${quoted(reading)}`);
      numbers.push(Number(number[1]));
    }
    return { numbers, rule: ruleOf(instruction) };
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
  // The verdict is said as the box opens, before any other key. (The box
  // is an alert, said as it shows: under the open box the window is inert,
  // the focus Orca held there, the pressed Contrôler, can be gone, and Orca
  // then moves to OK without a word.)
  async function verdict(text) {
    await moveTo(controler);
    const said = await desktop.keys(['space'], (s) => s.includes(text));
    assert.ok(said.some((s) => s.includes(text)), `the verdict as the box opens. ${quoted(said)}`);
    at = 0;  // the box gives the focus back to Nouvelle liste
  }

  it('says a right exercise whole, and Bravo alone', async () => {
    const { numbers, rule } = await newList();
    for (const word of swatchWords.slice(0, 5)) {
      const cells = numbers.map((n, i) => [i, n]).filter(([, n]) => wordFor(rule, n) === word);
      if (cells.length > 0) await paint(word, cells);
    }
    await verdict(bravo);
    const said = await desktop.keys(['Return']);
    assert.ok(!said.some((s) => s.startsWith(facts.correctionHeading)), `nothing more after Bravo. ${quoted(said)}`);
    // Orca 43 says nothing of the focus given back after a box in a page
    // (it takes the box's vanished button for where it was): the pupil
    // asks where he is.
    const where = await desktop.keys(['KP_Enter'], (s) => s.includes(facts.captions.newList));
    assert.ok(where.some((s) => s.includes(facts.captions.newList)), `the focus back on Nouvelle liste. ${quoted(where)}`);
  });

  it('says what the correction of a wrong answer changed', async () => {
    const { numbers, rule } = await newList();
    const right = wordFor(rule, numbers[0]), wrong = right === swatchWords[0] ? swatchWords[1] : swatchWords[0];
    await paint(wrong, [[0, numbers[0]]]);
    const corrected = facts.correctionHeading + numbers.map((n, i) => [n, i === 0 ? wrong : facts.unpainted, wordFor(rule, n)])
      .filter(([, shownWord, answer]) => shownWord !== answer).map(([n, , answer]) => `${n} ${answer}`).join(', ');
    await verdict(correction);
    const said = await desktop.keys(['Return'], corrected);
    assert.ok(heard(said, corrected), `the correction. ${quoted(said)}`);
  });
});
