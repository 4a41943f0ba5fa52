// SPDX-License-Identifier: GPL-3.0-or-later
// The installable site (build/web/site) served from 127.0.0.1 as a
// school's static web server would serve it: its manifest, its service
// worker, and the program working on with the server stopped.
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, it } from 'node:test';

import { chromium } from 'playwright-core';

import { browserStarted, closeBrowser, facts, newExercise, serve, site, stopServing } from './program.mjs';
import { launchOptions } from '../../support/web/browser.mjs';

after(closeBrowser);

describe('the site', () => {
  // Chromium's own check, as it decides whether to offer installing the
  // site, in a normal profile (a private one is never offered it).
  it('leads from its folder to the program and passes Chromium\'s installability check, with no error in the console', async () => {
    const { server, origin } = await serve();
    const profile = await mkdtemp(join(tmpdir(), 'trompila-profile-'));
    const context = await chromium.launchPersistentContext(profile, launchOptions());
    const errors = [];
    try {
      const tab = context.pages()[0] || await context.newPage();
      tab.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
      tab.on('pageerror', (error) => errors.push(error.message));
      await tab.goto(origin + '/');  // the folder's page, which leads on to the program
      await tab.getByRole('button', { name: facts.captions.newList }).waitFor();
      assert.equal(tab.url(), origin + '/trompila.html');
      await tab.evaluate(() => navigator.serviceWorker.ready);
      const session = await context.newCDPSession(tab);
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'nothing keeps the site from being installed');
      const { url, errors: manifestErrors } = await session.send('Page.getAppManifest');
      assert.equal(url, origin + '/manifest.webmanifest');
      assert.deepEqual(manifestErrors, [], 'the manifest as Chromium reads it');
      assert.deepEqual(errors, [], 'no error in the console (the icons are loaded under the page\'s policy)');
    } finally {
      await context.close();
      stopServing(server);
      await rm(profile, { recursive: true, force: true });
    }
  });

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
      await tab.getByRole('button', { name: facts.captions.newList }).waitFor();

      const manifestUrl = await tab.locator('link[rel=manifest]').evaluate((link) => link.href);
      const manifest = await (await fetch(manifestUrl)).json();
      assert.equal(manifest.name, facts.title);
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

      stopServing(server);
      await tab.reload();
      await newExercise(tab);
      assert.equal(await tab.getByRole('button', { name: facts.captions.check }).count(), 1, 'the program works offline');
      assert.deepEqual(errors, []);
      assert.deepEqual(foreign, [], 'nothing is asked of anything but the site');
    } finally {
      server.close();
      await context.close();
    }
  });

  // A school publishes a mended page under the same version: the next
  // load shows it, though the service worker keeps the old one.
  it('serves a page published anew at the next load', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'trompila-site-'));
    await cp(site, folder, { recursive: true });
    const { server, origin } = await serve(folder);
    const context = await (await browserStarted()).newContext();
    try {
      const tab = await context.newPage();
      await tab.goto(origin + '/trompila.html');
      await tab.getByRole('button', { name: facts.captions.newList }).waitFor();
      await tab.evaluate(() => navigator.serviceWorker.ready);
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
      const page = join(folder, 'trompila.html');
      await writeFile(page, (await readFile(page, 'utf8')).replace('</body>', '<p id="anew" hidden></p></body>'));
      await tab.reload();
      await tab.getByRole('button', { name: facts.captions.newList }).waitFor();
      assert.ok(await tab.evaluate(() => navigator.serviceWorker.controller !== null), 'served through the worker');
      assert.equal(await tab.locator('#anew').count(), 1, 'the page published anew');
    } finally {
      stopServing(server);
      await context.close();
      await rm(folder, { recursive: true, force: true });
    }
  });
});
