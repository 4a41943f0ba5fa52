// SPDX-License-Identifier: GPL-3.0-or-later
// axe-core, the rule engine most web projects check their pages with, run
// on the page in Chromium with every rule it has, best practice included:
// on a desktop and a phone, light and dark, as it opens, with an exercise
// and with the box open. Also the page's order, which browse-mode reading
// follows: the window's, row by row.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, describe, it } from 'node:test';

import { closeBrowser, facts, newExercise, open, swatchWords } from './program.mjs';

after(closeBrowser);

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// Each violation as a line: the rule, and where.
async function violations(tab) {
  if (!(await tab.evaluate(() => typeof window.axe === 'object'))) await tab.evaluate(axeSource);
  const { violations: found } = await tab.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return found.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

describe('axe-core', () => {
  for (const phone of [false, true]) {
    for (const dark of [false, true]) {
      it(`finds nothing on a ${phone ? 'phone' : 'desktop'}${dark ? ', dark' : ''}`, async () => {
        const program = await open({ phone, dark });
        try {
          const { tab } = program;
          assert.deepEqual(await violations(tab), [], 'as the page opens');
          await newExercise(tab);
          assert.deepEqual(await violations(tab), [], 'with an exercise');
          await tab.getByRole('button', { name: facts.captions.check }).click();
          await tab.getByRole('alertdialog').waitFor();
          assert.deepEqual(await violations(tab), [], 'with the box open');
          assert.deepEqual(program.seen.errors, []);
        } finally {
          await program.close();
        }
      });
    }
  }
});

describe('the page\'s order', () => {
  it('is the window\'s, which screen readers read and Tab follows', async () => {
    const program = await open();
    try {
      const { tab } = program;
      const { numbers, instruction } = await newExercise(tab);
      await tab.waitForFunction((said) => document.getElementById('announcer').textContent === said, instruction);
      // Each line of the tree: a role and its name, or a text (neighbouring
      // texts read as one); the live region, last, says the instruction.
      const read = (await tab.locator('main').ariaSnapshot()).split('\n')
        .map((line) => /^\s*- (\w+)(?: "([^"]*)")?(?:: (.*))?/.exec(line)).filter(Boolean)
        .map(([, role, name, text]) => (name === undefined ? text && `${role} ${text.replace(/^"|"$/g, '')}`
          : `${role} ${name}`)).filter(Boolean);
      assert.deepEqual(read, [
        `heading ${facts.title}`,
        `button ${facts.captions.newList}`,
        `text ${instruction}`,
        `radiogroup ${facts.paletteGroup}`, ...swatchWords.map((word) => `radio ${word}`),
        `text ${facts.choiceLabel}${facts.noChoice} ${facts.whiteHint}`,
        ...numbers.map((n) => `button ${n}, ${facts.unpainted}`),
        `button ${facts.captions.check}`, `button ${facts.captions.quit}`,
        `status ${instruction}`,
      ]);
      const tabIndices = await tab.evaluate(() => [...document.querySelectorAll('[tabindex]')].map((e) => e.tabIndex));
      assert.ok(tabIndices.every((index) => index <= 0), 'Tab follows the page\'s order');
    } finally {
      await program.close();
    }
  });
});
