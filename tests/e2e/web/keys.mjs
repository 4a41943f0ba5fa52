// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil who plays with the keyboard alone: Tab and Shift+Tab to move,
// Space and Enter to press. Works on any browser page object that has
// evaluate() (playwright's and puppeteer's), given a way to press a key.
import { facts, instructionPattern, ruleOf, wordFor } from './program.mjs';

// The window's tab stops in the order Tab visits them, each by what a
// screen reader calls it, and the one that has the focus.
async function stops(tab) {
  return tab.evaluate(() => {
    const name = (element) => element.getAttribute('aria-label') || element.textContent;
    const all = [...document.querySelectorAll('.window .control')]  // in the page's order, which Tab follows
      .filter((element) => element.tabIndex >= 0 && !element.hidden && element.tagName !== 'DIV');
    return { names: all.map(name), focused: all.indexOf(document.activeElement) };
  });
}

// The program takes what the page queued from its own loop, a moment
// after a key: a test waits for what it looks for, a few seconds at most.
async function until(tab, look, what, patienceMs = 5000, ...args) {
  for (const start = Date.now(); ; await new Promise((resolve) => { setTimeout(resolve, 50); })) {
    const seen = await tab.evaluate(look, ...args);
    if (seen) return seen;
    if (Date.now() - start > patienceMs) throw new Error(`${what} did not come within ${patienceMs} ms`);
  }
}

// What the window shows, read as its texts once a new exercise is there:
// the rule of the instruction and the cells' numbers in the order Tab
// visits them.
async function exercise(tab) {
  const { instruction, numbers } = await until(tab, (pattern) => {
    const text = [...document.querySelectorAll('.window div.label')]
      .map((label) => label.textContent).find((line) => new RegExp(pattern).test(line));
    const cells = [...document.querySelectorAll('.window button.field:not([role=radio])')]
      .map((cell) => Number(cell.textContent));
    return text && cells.every((n) => n > 0) && { instruction: text, numbers: cells };
  }, 'a new exercise', 5000, instructionPattern);
  return { numbers, rule: ruleOf(instruction) };
}

// Moves the focus with Tab or Shift+Tab to the first stop whose name
// passes the test, as many presses as it takes.
async function goTo(tab, press, wanted) {
  const { names, focused } = await stops(tab);
  const target = names.findIndex(wanted);
  if (target < 0) throw new Error(`no stop for ${wanted} among ${names.join(', ')}`);
  if (focused < 0) throw new Error('the focus is outside the window');
  for (let step = focused; step !== target; step += Math.sign(target - step))
    await press(target > step ? 'Tab' : 'Shift+Tab');
  const now = await stops(tab);
  if (now.focused !== target) throw new Error(`the focus is on ${now.names[now.focused]}, not ${names[target]}`);
}

export async function focusedName(tab) {
  const { names, focused } = await stops(tab);
  return focused < 0 ? '(outside the window)' : names[focused];
}

// The focus as it is once the program has taken what the page queued (it
// moves a moment after a key, from the program's own loop): the name of
// the stop it settles on within a few seconds, or where it last was.
export async function settledFocus(tab, wanted, patienceMs = 5000) {
  let name = await focusedName(tab);
  for (const start = Date.now(); name !== wanted && Date.now() - start < patienceMs; name = await focusedName(tab))
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  return name;
}

// Solves a new exercise with the keys alone, from a page that has just
// opened, and closes the verdict with Enter. Space and Enter take turns at
// each press, so that both are used for everything. Returns the verdict's
// text and the words each cell was painted with.
export async function solveWithKeys(tab, press) {
  for (let presses = 0; presses < 3 && (await focusedName(tab)) !== facts.captions.newList; ++presses)
    await press('Tab');
  let turn = 0;
  const pressIt = () => press(++turn % 2 === 0 ? 'Space' : 'Enter');
  await pressIt();  // Nouvelle liste
  const { rule, numbers } = await exercise(tab);
  const words = numbers.map((number) => wordFor(rule, number));
  for (const [index, word] of words.entries()) {
    if (word === facts.unpainted) continue;
    await goTo(tab, press, (name) => name === word);
    await pressIt();
    await goTo(tab, press, (name) => name.startsWith(`${numbers[index]}, `));
    await pressIt();
  }
  await goTo(tab, press, (name) => name === facts.captions.check);
  await pressIt();
  const verdict = await until(tab, () => document.getElementById('box').open &&
    document.querySelector('#box .text').textContent, 'the verdict');
  await press('Enter');
  return { verdict, words };
}
