// SPDX-License-Identifier: GPL-3.0-or-later
// The content security policy that the page and the site's page ship with,
// judged by what Chromium lets them do: each is served as shipped, runs,
// and is refused a fetch from another server, an image from elsewhere and
// an inline script that its policy does not name. The same page with a
// loosened policy is let do all three, which shows that the refusals come
// from the policy. The site's start page, which only leads on to the
// program, is refused the same three and loads its own icon.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { after, describe, it } from 'node:test';

import { browserStarted, closeBrowser, newExercise, open, page, serve, site, stopServing } from './program.mjs';

after(closeBrowser);

const LOOSE_POLICY = "default-src 'self' 'unsafe-inline' 'wasm-unsafe-eval' data: http:";

// Tries, from inside the page, the three loads; says which went through
// and which directives refused what.
function tryLoads(tab, elsewhere) {
  return tab.evaluate(async (elsewhere) => {
    const refused = [];
    document.addEventListener('securitypolicyviolation', (event) => refused.push(event.effectiveDirective));
    const fetched = await fetch(elsewhere + '/robots.txt', { mode: 'no-cors' }).then(() => true, () => false);
    const image = await new Promise((resolve) => {
      const picture = new Image();
      picture.onload = () => resolve(true);
      picture.onerror = () => resolve(false);
      picture.src = elsewhere + '/icon-32.png';
    });
    window.inlineScriptRan = false;
    const script = document.createElement('script');
    script.textContent = 'window.inlineScriptRan = true;';
    document.body.appendChild(script);
    await new Promise((resolve) => { setTimeout(resolve, 100); });
    return { fetched, image, inlineScript: window.inlineScriptRan, refused: [...new Set(refused)].sort() };
  }, elsewhere);
}

const policyOf = (html) => /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(html)[1];

describe('the shipped policy', () => {
  const cases = [
    { name: 'the page', folder: dirname(page), file: basename(page), refused: true },
    { name: 'the site\'s page', folder: site, file: 'trompila.html', refused: true },
    { name: 'the page with a loosened policy', folder: dirname(page), file: basename(page), refused: false,
      loosen: true },
  ];
  for (const { name, folder, file, refused, loosen } of cases) {
    it(`${refused ? 'refuses' : 'would let'} ${name} other loads${refused ? ', and runs it' : ''}`, async () => {
      let root = folder, copy = null;
      if (loosen) {
        copy = root = await mkdtemp(join(tmpdir(), 'trompila-policy-'));
        const html = await readFile(join(folder, file), 'utf8');
        await writeFile(join(copy, file), html.replace(policyOf(html), LOOSE_POLICY));
      }
      const served = await serve(root), elsewhere = await serve(site);
      const program = await open({ url: `${served.origin}/${file}` });
      try {
        const policy = policyOf(await readFile(join(root, file), 'utf8'));
        assert.equal(/unsafe-inline|\*/.test(policy), !refused, `the policy: ${policy}`);
        const { numbers } = await newExercise(program.tab);
        assert.equal(numbers.length, 10, 'the program runs');
        const loads = await tryLoads(program.tab, elsewhere.origin);
        assert.deepEqual({ fetched: loads.fetched, image: loads.image, inlineScript: loads.inlineScript },
          { fetched: !refused, image: !refused, inlineScript: !refused }, `what went through (${policy})`);
        if (refused)
          assert.deepEqual(loads.refused, ['connect-src', 'img-src', 'script-src-elem'], 'refused by the policy');
      } finally {
        await program.close();
        for (const { server } of [served, elsewhere]) {
          stopServing(server);
        }
        if (copy !== null) await rm(copy, { recursive: true, force: true });
      }
    });
  }
});

describe('the site\'s start page', () => {
  it('is refused every load but its own icon, and leads on to the program', async () => {
    const served = await serve(site), elsewhere = await serve(site);
    const context = await (await browserStarted()).newContext();
    try {
      const tab = await context.newPage();
      // (it stays where it is, so that what it may load can be tried: a
      // browser stays on a page whose next one answers "no content")
      await tab.route('**/trompila.html', (route) => route.fulfill({ status: 204 }));
      await tab.goto(`${served.origin}/index.html`);
      const link = tab.getByRole('link', { name: 'TROMPILA' });
      assert.equal(await link.getAttribute('href'), 'trompila.html');
      const loads = await tryLoads(tab, elsewhere.origin);
      assert.deepEqual({ fetched: loads.fetched, image: loads.image, inlineScript: loads.inlineScript },
        { fetched: false, image: false, inlineScript: false }, 'what went through');
      assert.deepEqual(loads.refused, ['connect-src', 'img-src', 'script-src-elem'], 'refused by the policy');
      const icon = await tab.evaluate((origin) => new Promise((resolve) => {
        const picture = new Image();
        picture.onload = () => resolve(true);
        picture.onerror = () => resolve(false);
        picture.src = origin + '/icon-32.png';
      }), served.origin);
      assert.equal(icon, true, 'its own icon loads');
    } finally {
      await context.close();
      for (const { server } of [served, elsewhere]) stopServing(server);
    }
  });
});
