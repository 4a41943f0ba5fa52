// SPDX-License-Identifier: GPL-3.0-or-later
// The installable site (build/web/site) served from 127.0.0.1 as a
// school's static web server would serve it: its manifest, its service
// worker, and the program working on with the server stopped.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { after, describe, it } from 'node:test';

import { browserStarted, closeBrowser, newExercise, site } from './program.mjs';

after(closeBrowser);

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };

// A plain static server of the site's folder on a free port of 127.0.0.1.
async function serve() {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    try {
      const body = await readFile(join(site, path || 'index.html'));
      response.writeHead(200, { 'Content-Type': types[extname(path || 'index.html')] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

describe('the site', () => {
  it('installs: a valid manifest, a service worker, and the program offline', async () => {
    const { server, origin } = await serve();
    const context = await (await browserStarted()).newContext();
    const errors = [];
    const foreign = [];
    try {
      const tab = await context.newPage();
      tab.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
      tab.on('pageerror', (error) => errors.push(error.message));
      tab.on('request', (request) => {
        if (!request.url().startsWith(origin) && !request.url().startsWith('data:')) foreign.push(request.url());
      });
      await tab.goto(origin + '/');
      await tab.waitForURL(origin + '/trompila.html');
      await tab.getByRole('button', { name: 'Nouvelle liste' }).waitFor();

      const manifestUrl = await tab.locator('link[rel=manifest]').evaluate((link) => link.href);
      const manifest = await (await fetch(manifestUrl)).json();
      assert.equal(manifest.name, 'TROMPILA');
      assert.equal(manifest.display, 'standalone');
      assert.equal(new URL(manifest.start_url, manifestUrl).href, origin + '/trompila.html');
      for (const size of ['192x192', '512x512']) {
        const icon = manifest.icons.find((entry) => entry.sizes === size);
        assert.ok(icon, `an icon of ${size}`);
        const response = await fetch(new URL(icon.src, manifestUrl));
        assert.equal(response.status, 200);
        assert.equal(response.headers.get('content-type'), 'image/png');
      }

      await tab.evaluate(() => navigator.serviceWorker.ready);
      await tab.waitForFunction(async () => (await caches.keys()).length > 0 && navigator.serviceWorker.controller !== null,
        null, { timeout: 10000 }).catch(() => tab.reload());
      await tab.evaluate(() => navigator.serviceWorker.ready);

      server.close();
      server.closeAllConnections();
      await tab.reload();
      await newExercise(tab);
      assert.equal(await tab.getByRole('button', { name: 'Contrôler' }).count(), 1, 'the program works offline');
      assert.deepEqual(errors, []);
      assert.deepEqual(foreign, [], 'nothing is asked of anything but the site');
    } finally {
      server.close();
      await context.close();
    }
  });
});
