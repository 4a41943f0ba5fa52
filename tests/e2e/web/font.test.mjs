// SPDX-License-Identifier: GPL-3.0-or-later
// The page drawn with the face it carries alone, as on a Chromebook that
// has neither Comic Sans MS nor Comic Neue installed: Chromium is shown
// DejaVu alone by fontconfig. Every character of the program's texts is
// drawn in the embedded face (Chromium tells which faces drew a text: the
// DevTools protocol's CSS.getPlatformFontsForNode): the window's texts as
// it shows an exercise and a choice, and every text of the tests' facts
// (captions, hints, choices, colours, messages) in the window's font. (The
// message box and the hints are the page's own, in its sans-serif face, as
// a desktop's are in the system's.)
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchOptions } from '../../support/web/browser.mjs';
import { facts, newExercise, pageUrl } from './program.mjs';

const EMBEDDED = 'Comic Neue';

let folder = null, browser = null;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'trompila-fonts-'));
  const config = join(folder, 'fonts.conf');
  await writeFile(config, `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>${join(folder, 'cache')}</cachedir>
</fontconfig>
`);
  const options = launchOptions();
  browser = await chromium.launch({ ...options, env: { ...process.env, FONTCONFIG_FILE: config } });
});
after(async () => {
  if (browser !== null) await browser.close();
  if (folder !== null) await rm(folder, { recursive: true, force: true });
});

// Every text of the facts, its comments aside.
function textsOf(value, key = '') {
  if (key.startsWith('//')) return [];
  if (typeof value === 'string') return [value];
  if (Array.isArray(value)) return value.flatMap((item) => textsOf(item));
  if (value !== null && typeof value === 'object')
    return Object.entries(value).flatMap(([name, item]) => textsOf(item, name));
  return [];
}

// The faces that drew each element the selector finds, with its text.
async function facesOf(tab, session, selector) {
  const { root } = await session.send('DOM.getDocument', { depth: -1 });
  const { nodeIds } = await session.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector });
  const drawn = [];
  for (const nodeId of nodeIds) {
    const { fonts } = await session.send('CSS.getPlatformFontsForNode', { nodeId });
    const { outerHTML } = await session.send('DOM.getOuterHTML', { nodeId });
    if (fonts.length > 0) drawn.push({ html: outerHTML.slice(0, 120), fonts });
  }
  return drawn;
}

function assertDrawnInTheEmbeddedFace(drawn, what) {
  assert.ok(drawn.length > 0, `${what}: something drawn`);
  const others = drawn.filter(({ fonts }) => fonts.some((font) => !font.isCustomFont || font.familyName !== EMBEDDED));
  assert.deepEqual(others.map(({ html, fonts }) => ({ html, fonts: fonts.map((font) => font.familyName) })), [],
    `${what}: drawn in the embedded ${EMBEDDED} alone`);
}

describe('the page with its embedded face alone', () => {
  it('draws every character of the program\'s texts in it', async () => {
    const context = await browser.newContext({ viewport: { width: 800, height: 420 } });
    try {
      const tab = await context.newPage();
      await tab.goto(pageUrl());
      await tab.getByRole('button', { name: facts.captions.quit }).waitFor();
      const session = await context.newCDPSession(tab);
      await session.send('DOM.enable');
      await session.send('CSS.enable');

      await newExercise(tab);
      await tab.getByRole('radio', { name: facts.swatches[0].word, exact: true }).click();
      assertDrawnInTheEmbeddedFace(await facesOf(tab, session, '.window *'), 'the window');

      // The facts' texts, each in the window's font, where the page draws
      // them (in a part of it that shows nothing else).
      const family = await tab.locator('.window div.label').first().evaluate((label) => getComputedStyle(label).fontFamily);
      await tab.evaluate(({ texts, family }) => {
        const probe = document.createElement('div');
        probe.id = 'font-probe';
        for (const text of texts) {
          const line = document.createElement('span');
          line.style.fontFamily = family;
          line.style.fontSize = '19px';
          line.textContent = text;
          probe.appendChild(line);
        }
        document.body.appendChild(probe);
      }, { texts: textsOf(facts), family });
      assertDrawnInTheEmbeddedFace(await facesOf(tab, session, '#font-probe span'), 'the facts\' texts');
    } finally {
      await context.close();
    }
  });
});
