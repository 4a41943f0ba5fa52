// SPDX-License-Identifier: GPL-3.0-or-later
// run-in-browser.mjs PAGE.html [ARGUMENT...]: runs a test program built for
// the browser (its page, made by make-page.py) in Debian's Chromium,
// headless, with playwright-core, with the arguments given (for instance
// --gtest_filter=...); prints what it prints and ends with its exit
// status, which the program reports through window.trompilaDriver.
//
// The program's test driver (tests/support/web/Driver.cpp) asks this
// runner, through window.trompilaDriver, for what only the browser's own
// tools give: input as a person gives it (the browser's trusted mouse and
// keyboard events), what a screen reader is told (Chromium's accessibility
// tree) and which font a text is drawn in.
import { chromium } from 'playwright-core';
import { pathToFileURL } from 'node:url';

import { launchOptions } from './browser.mjs';

const [page_, ...programArguments] = process.argv.slice(2);
if (!page_) {
  console.error('usage: run-in-browser.mjs PAGE.html');
  process.exit(2);
}

const browser = await chromium.launch(launchOptions());
let status = 1;
try {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('DOM.enable');
  await session.send('CSS.enable');
  await session.send('Accessibility.enable');

  async function backendNode(id) {
    const { root } = await session.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#' + id });
    if (!nodeId) return null;
    const { node } = await session.send('DOM.describeNode', { nodeId });
    return { nodeId, backendNodeId: node.backendNodeId };
  }

  let reportExit;
  const exited = new Promise((resolve) => { reportExit = resolve; });
  // A program that stops answering fails in a bounded time, saying what it
  // did last, rather than waiting for CTest's time-out: every test prints
  // as it starts and ends, and drives the page through the requests below.
  const quietLimitMs = 60000;
  let lastSign = Date.now(), lastLine = '(nothing yet)';
  const alive = (line) => { lastSign = Date.now(); if (line) lastLine = line; };
  const watch = setInterval(() => {
    if (Date.now() - lastSign < quietLimitMs) return;
    process.stdout.write(`run-in-browser: the program has given no sign for ${quietLimitMs / 1000} s; its last line: ${lastLine}\n`);
    reportExit(1);
  }, 1000);
  page.on('crash', () => { process.stdout.write('run-in-browser: the page crashed\n'); reportExit(1); });
  const requests = {
    async exit({ code }) { reportExit(code); },
    async click({ x, y }) { await page.mouse.click(x, y); },
    async dblclick({ x, y }) { await page.mouse.dblclick(x, y); },
    async down({ x, y }) { await page.mouse.move(x, y); await page.mouse.down(); },
    async up({ x, y }) { await page.mouse.move(x, y); await page.mouse.up(); },
    async move({ x, y }) { await page.mouse.move(x, y, { steps: 2 }); },
    // The browser scrolls on its compositor, and the page sees it a frame
    // or more later, later still on a loaded machine: the answer waits
    // until the window's scrolling has stood still for two frames.
    async wheel({ x, y, delta }) {
      await page.mouse.move(x, y);
      await page.mouse.wheel(0, delta);
      await page.evaluate(async () => {
        const frames = () => new Promise((resolve) => { requestAnimationFrame(() => requestAnimationFrame(resolve)); });
        const screen = document.getElementById('screen');
        for (let last = NaN, tries = 0; screen.scrollTop !== last && tries < 50; ++tries) {
          last = screen.scrollTop;
          await frames();
        }
      });
    },
    async key({ key }) { await page.keyboard.press(key); },
    async type({ text }) { await page.keyboard.type(text); },
    async accessible({ id }) {
      const node = await backendNode(id);
      if (!node) return {};
      const { nodes } = await session.send('Accessibility.getPartialAXTree',
        { backendNodeId: node.backendNodeId, fetchRelatives: true });
      let ax = nodes.find((n) => n.backendDOMNodeId === node.backendNodeId) || {};
      // A label is a box of text: a screen reader reads the text in it.
      const text = nodes.find((n) => n.role && n.role.value === 'StaticText' && (ax.childIds || []).includes(n.nodeId));
      const described = ax.description && ax.description.value;
      if (text && (!ax.role || ['generic', 'none'].includes(ax.role.value)))
        ax = Object.assign({}, text, { description: described ? ax.description : text.description });
      const property = (name) => ((ax.properties || []).find((p) => p.name === name) || {}).value;
      return {
        role: ax.role ? ax.role.value : '',
        name: ax.name ? ax.name.value : '',
        description: ax.description ? ax.description.value : '',
        disabled: Boolean(property('disabled') && property('disabled').value),
        checked: property('checked') !== undefined && String(property('checked').value) === 'true',
        ignored: Boolean(ax.ignored),
      };
    },
    async font({ id }) {
      const node = await backendNode(id);
      if (!node) return { family: '' };
      const { fonts } = await session.send('CSS.getPlatformFontsForNode', { nodeId: node.nodeId });
      fonts.sort((a, b) => b.glyphCount - a.glyphCount);
      return { family: fonts.length ? fonts[0].familyName : '' };
    },
  };
  await page.exposeFunction('trompilaDriver', async (request) => {
    const { kind, ...rest } = JSON.parse(request);
    alive();
    const answer = JSON.stringify((await requests[kind](rest)) || {});
    alive();
    return answer;
  });

  page.on('console', (message) => { alive(message.text()); process.stdout.write(message.text() + '\n'); });
  page.on('pageerror', (error) => process.stdout.write('page error: ' + error.message + '\n'));
  await page.addInitScript((list) => { window.trompilaArguments = list; }, programArguments);
  await page.goto(pathToFileURL(page_).href);
  status = await exited;
  clearInterval(watch);
} catch (error) {
  console.error(error);
} finally {
  await browser.close();
}
process.exit(status);
