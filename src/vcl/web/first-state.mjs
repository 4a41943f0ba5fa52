// SPDX-License-Identifier: GPL-3.0-or-later
// first-state.mjs PROGRAM OUTPUT: what a program built for the browser
// tells its page (TrompilaPage, page/) from its start until it first
// waits for the user, recorded under node with no page at all, as JSON:
// one [method, arguments] a call, an element's with the id it was given.
// make-page.py writes it into the page, whose script makes the window from
// it as the page loads, before the program has even been compiled; the
// program then finds its window made (page/first-state.js).
//
// What the program asks of the page is answered as a page that has just
// loaded would answer it, and left out of the record, but for the making
// of elements: they are numbered in the order they are made, no event has
// come, and a text measures no more than its letters at 0.45 of its
// height each (any font draws it wider). The program lays its labels out
// again once it has measured them in the page's own fonts, which changes
// nothing seen.
import { readFileSync, writeFileSync } from 'node:fs';
import vm from 'node:vm';

const [programPath, outputPath] = process.argv.slice(2);
if (!programPath || !outputPath) {
  console.error('usage: first-state.mjs PROGRAM OUTPUT');
  process.exit(2);
}

const calls = [];
let elements = 0, finished = false;
const LEAST_WIDTH_PER_PIXEL = 0.45, LINE_PER_PIXEL = 1.15;
// An element's call carries the id the program was given, which the page
// checks against its own as it makes the record.
const made = (method) => (...args) => {
  calls.push([method, args, ++elements]);
  return elements;
};
const asked = {
  newWindow: made('newWindow'),
  newControl: made('newControl'),
  measure: (family, pixels, text) => [Math.floor([...text].length * pixels * LEAST_WIDTH_PER_PIXEL),
    Math.ceil(pixels * LINE_PER_PIXEL)],
  text: () => '',
  hasFocus: () => false,
  file: () => decodeURIComponent(context.location.pathname.split('/').pop()) || 'index.html',
  nextEvent: () => 0,
  due: () => false,
  pause: () => Promise.resolve(),
  waitForEvent: () => {
    finish(0);
    return new Promise(() => {});
  },
};
// The page's calls by kind (page-calls.txt, as the program's script carries
// them): what makes an element or asks is answered above, what draws is
// recorded, and what acts later, or is the page's own, the program never
// calls before it first waits.
let kinds = null;
function kindOf(method) {
  if (kinds === null) {
    const protocol = context.TrompilaProtocol;
    kinds = new Map();
    for (const kind of ['PageMakes', 'PageDraws', 'PageAsks', 'PageActs', 'PageOwn'])
      for (const name of Object.keys(protocol[kind])) kinds.set(name, kind);
    const unanswered = [...kinds].filter(([name, kind]) => ['PageMakes', 'PageAsks'].includes(kind) && !(name in asked));
    if (unanswered.length > 0) {
      console.error(`first-state.mjs: no answer to ${unanswered.map(([name]) => name).join(', ')}`);
      finish(1);
    }
  }
  return kinds.get(method);
}

function finish(status) {
  if (finished) return;
  finished = true;
  if (status === 0) writeFileSync(outputPath, JSON.stringify(calls));
  process.exit(status);
}

const page = new Proxy({}, {
  get(target, method) {
    if (typeof method !== 'string') return undefined;
    const kind = kindOf(method);
    if (kind === 'PageMakes' || kind === 'PageAsks') return asked[method];
    return (...args) => {
      if (kind !== 'PageDraws') {
        console.error(`first-state.mjs: the program called ${method}${kind === undefined
          ? ', which is no call of page-calls.txt' : ' before it waited for the user'}`);
        finish(1);
      }
      calls.push([method, args]);
    };
  },
});

// The program's script, run as a page runs it, but with no document: the
// page's side of the layer (page/) then leaves the DOM alone, and the
// recording page above stands in for it once the script has run.
const context = vm.createContext({
  console, setTimeout, clearTimeout, performance, TextDecoder, TextEncoder, WebAssembly, URL, atob, btoa, fetch,
  location: { href: 'https://localhost/trompila.html', pathname: '/trompila.html' },
});
context.window = context;
context.self = context;
vm.runInContext(readFileSync(programPath, 'utf8'), context, { filename: programPath });
context.TrompilaPage = page;
setTimeout(() => {
  console.error('first-state.mjs: the program never waited for the user');
  finish(1);
}, 20000);
