// SPDX-License-Identifier: GPL-3.0-or-later
// The page for the end-to-end scenarios (tests/e2e/web/Program.cpp):
// trompila.html opened from disk in Debian's Chromium, in a window of its
// own (an app window, as a pupil's shortcut opens it) on the tests'
// desktop (DISPLAY), where the scenarios use the mouse and the keys
// themselves and read the screen. This probe only tells them what a screen
// reader reads from Chromium (its accessibility tree) and does what a
// screen reader does, line by line: each command a line read from the
// file TROMPILA_PROBE_IN, each answer lines written to TROMPILA_PROBE_OUT
// and closed by an empty line. Fields are separated by tabs.
//
//   nodes         "offset <x> <y>" (the page's top left corner in the
//                 window's client area), then each node of the tree that
//                 a screen reader is given, in the page's order:
//                 <role> <name> <states> <left> <top> <width> <height>
//                 <within>; states are "focused" and "checked" as they
//                 hold, within the role of the nearest dialog, control,
//                 tooltip, heading or live region that holds it ("" for
//                 none); under the modal box, where a screen reader
//                 reaches only the box, the window's controls follow,
//                 within "inert"
//   press <name>  the default action on the control (button or radio)
//                 called so, as a screen reader does it: "pressed" or
//                 "none"
//   heard         what the page's live region has said since the last
//                 "heard", one a line
//
// The probe ends with the page: 0 when the page closed itself or its
// window was closed, 1 if the browser failed.
import { chromium } from 'playwright-core';
import { mkdirSync, mkdtempSync, openSync, rmSync, writeFileSync } from 'node:fs';
import { Socket } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { pathToFileURL } from 'node:url';

import { launchOptions } from '../../support/web/browser.mjs';

const pageUrl = pathToFileURL(process.env.TROMPILA_PAGE).href;
const profile = mkdtempSync(join(tmpdir(), 'trompila-probe-'));
// A French pupil's browser: no offer to translate the page (its bar would
// lie over Quitter).
mkdirSync(join(profile, 'Default'));
writeFileSync(join(profile, 'Default', 'Preferences'),
  JSON.stringify({ intl: { accept_languages: 'fr-FR,fr' }, translate: { enabled: false } }));
let ending = false;
function end(status) {
  if (ending) return;
  ending = true;
  try {
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  } catch {
    // What the closing browser still writes there is left to the system.
  }
  process.exit(status);
}

// The roles a screen reader takes as holding what it reads; the message
// box, an alert dialog, is told as the backends' one word for it.
const holders = new Set(['dialog', 'alertdialog', 'button', 'radio', 'tooltip', 'heading', 'status']);
const sharedRole = (role) => (role === 'alertdialog' ? 'dialog' : role);

const options = launchOptions();
const context = await chromium.launchPersistentContext(profile, {
  ...options,
  headless: false,
  viewport: null,
  handleSIGTERM: false,
  ignoreDefaultArgs: ['about:blank'],
  // The window's place and size leave the window whole on the screen;
  // --test-type keeps Chromium's bar about --no-sandbox off the page; a
  // screen reader on the desktop (Orca) reads the page too.
  args: [...options.args, '--test-type', '--force-renderer-accessibility', '--force-device-scale-factor=1', '--window-position=40,40',
    '--window-size=800,420', `--app=${pageUrl}`],
});
// The browser closed, or made to close within a few seconds.
const closed = () => Promise.race([context.close().catch(() => {}),
  new Promise((resolve) => { setTimeout(resolve, 3000); })]);
context.on('close', () => end(0));
process.on('SIGTERM', () => closed().finally(() => end(0)));
const page = context.pages()[0] || await context.waitForEvent('page');
page.on('close', () => closed().finally(() => end(0)));
await page.waitForFunction(() => typeof TrompilaPage === 'object' && document.querySelector('.window button'));
// The window at the page's top left corner at its own size, as the
// desktops show it.
await page.evaluate(() => TrompilaPage.setFitting(false));
// What a screen reader says of the page's changes: its live region's
// texts (a page's renamed control goes unsaid; the program announces a
// focused control's new name there).
await page.evaluate(() => {
  window.probeHeard = [];
  const region = document.getElementById('announcer');
  new MutationObserver(() => {
    if (region.textContent) window.probeHeard.push(region.textContent);
  }).observe(region, { childList: true, characterData: true, subtree: true });
});
const cdp = await context.newCDPSession(page);

async function nodes() {
  const { nodes: tree } = await cdp.send('Accessibility.getFullAXTree');
  const { documents } = await cdp.send('DOMSnapshot.captureSnapshot', { computedStyles: [] });
  const bounds = new Map();
  for (const document of documents) {
    const { layout } = document;
    layout.nodeIndex.forEach((index, i) => bounds.set(document.nodes.backendNodeId[index], layout.bounds[i]));
  }
  const byId = new Map(tree.map((node) => [node.nodeId, node]));
  const within = (node) => {
    for (let up = byId.get(node.parentId); up; up = byId.get(up.parentId))
      if (!up.ignored && holders.has(up.role?.value)) return sharedRole(up.role.value);
    return '';
  };
  const metrics = await page.evaluate(() => [window.outerWidth - window.innerWidth, window.outerHeight - window.innerHeight]);
  const lines = [`offset\t${metrics[0]}\t${metrics[1]}`];
  const ordered = [];
  const visit = (node) => {
    ordered.push(node);
    for (const child of node.childIds || []) if (byId.has(child)) visit(byId.get(child));
  };
  visit(tree.find((node) => !node.parentId));
  for (const node of ordered) {
    if (node.ignored || !node.role || node.role.value === 'InlineTextBox') continue;
    const property = (name) => node.properties?.find((p) => p.name === name)?.value?.value;
    const states = [property('focused') === true && 'focused', String(property('checked')) === 'true' && 'checked']
      .filter(Boolean).join(',');
    const box = bounds.get(node.backendDOMNodeId) || [0, 0, 0, 0];
    const name = String(node.name?.value ?? '').replace(/[\t\n]/g, ' ');
    lines.push([sharedRole(node.role.value), name, states, ...box.map(Math.round), within(node)].join('\t'));
  }
  // Under the modal box a screen reader reaches only the box; the mouse
  // still finds the window's controls where they are.
  const inert = await page.evaluate(() => {
    if (document.querySelector('dialog:modal') === null) return [];
    const controls = [...document.querySelectorAll('.window button, .window [role=radio]')];
    return controls.filter((control) => control.offsetParent).map((control) => {
      const r = control.getBoundingClientRect();
      return [control.getAttribute('role') || 'button', control.getAttribute('aria-label') || control.textContent,
        control.getAttribute('aria-checked') === 'true' ? 'checked' : '', r.x, r.y, r.width, r.height];
    });
  });
  for (const [role, name, states, ...box] of inert)
    lines.push([role, name, states, ...box.map(Math.round), 'inert'].join('\t'));
  return lines;
}

async function press(name) {
  const { nodes: tree } = await cdp.send('Accessibility.getFullAXTree');
  const control = tree.find((node) => !node.ignored && ['button', 'radio'].includes(node.role?.value) &&
    node.name?.value === name);
  if (!control) return ['none'];
  const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: control.backendDOMNodeId });
  // A screen reader's press is the element's click, wherever the pointer is.
  await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function () { this.click(); }' });
  return ['pressed'];
}

async function heard() {
  return page.evaluate(() => window.probeHeard.splice(0));
}

// The pipes as sockets: a file stream would wait on them in a thread that
// holds the probe's exit.
const answers = new Socket({ fd: openSync(process.env.TROMPILA_PROBE_OUT, 'w'), readable: false, writable: true });
const commands = createInterface({
  input: new Socket({ fd: openSync(process.env.TROMPILA_PROBE_IN, 'r'), readable: true, writable: false }),
});
for await (const line of commands) {
  const [command, argument] = line.split('\t');
  let lines;
  try {
    lines = command === 'nodes' ? await nodes() : command === 'press' ? await press(argument)
      : command === 'heard' ? await heard() : [`unknown command ${command}`];
  } catch (error) {
    // The page went while it was asked (Quitter): the probe ends with it.
    lines = [`failed ${String(error.message).split('\n')[0]}`];
  }
  answers.write(lines.map((text) => `${text}\n`).join('') + '\n');
}
await closed();
end(0);
