// SPDX-License-Identifier: GPL-3.0-or-later
// The page in WebKit, the engine of Safari and of every browser on an
// iPad, as Debian's WebKitGTK has it: its MiniBrowser on a virtual X
// server with openbox (without a window manager the browser's window never
// has the keyboard's focus), driven over plain W3C WebDriver through
// WebKitWebDriver, one session at a time. A tab here offers what the other
// engines' page objects offer the shared helpers: evaluate(), the mouse
// and the keys, and screenshots. Every process started here is ended by
// its id.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { startDisplay } from './display.mjs';
import { facts } from './program.mjs';

export const driverPath = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const STARTUP_MS = 15000, POLL_MS = 50;
// How long a standalone browser's console is listened to once its window
// shows: what a page's policy refuses is said as the page loads.
const CONSOLE_LISTEN_MS = 3000;

// WebDriver's names of the keys the pupils' helpers press.
const KEYS = { Tab: '\uE004', Enter: '\uE007', Space: ' ', Shift: '\uE008', Escape: '\uE00C', ArrowLeft: '\uE012',
  ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015' };

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function until(test, timeoutMs, what) {
  for (const start = Date.now(); Date.now() - start < timeoutMs; await sleep(POLL_MS)) {
    const value = await test().catch(() => null);
    if (value) return value;
  }
  throw new Error(`${what}: not within ${timeoutMs} ms`);
}

export class WebKit {
  constructor() {
    this.folder = mkdtempSync(join(tmpdir(), 'trompila-webkit-'));
    this.processes = [];
  }

  start(command, args, env = this.env) {
    const child = spawn(command, args, { env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
    child.output = '';
    child.stdout.on('data', (data) => { child.output += data; });
    child.stderr.on('data', (data) => { child.output += data; });
    this.processes.push(child);
    return child;
  }

  // The desktop, and the driver ready for sessions.
  async startAll() {
    const { xvfb, display } = await startDisplay();
    this.processes.push(xvfb);
    // A home of its own: no settings, cache or kept site data from before.
    this.env = { ...process.env, DISPLAY: display, HOME: this.folder, XDG_DATA_HOME: join(this.folder, 'data'),
      XDG_CACHE_HOME: join(this.folder, 'cache'), XDG_CONFIG_HOME: join(this.folder, 'config') };
    delete this.env.WAYLAND_DISPLAY;
    this.start('openbox', []);
    const port = await freePort();
    this.driver = this.start(driverPath, [`--port=${port}`]);
    this.url = `http://127.0.0.1:${port}`;
    await until(async () => (await this.call('GET', '/status')).ready, STARTUP_MS, 'WebKitWebDriver');
  }

  async call(method, path, body) {
    const answer = await fetch(this.url + path, { method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const { value } = await answer.json();
    if (!answer.ok) throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  }

  // A new browser window; dark is the system's preference for dark colors.
  async open(url, { dark = false } = {}) {
    const args = ['--automation'].concat(dark ? ['--dark-mode'] : []);
    const { sessionId } = await this.call('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: miniBrowser, args } } } });
    const tab = new Tab(this, `/session/${sessionId}`);
    await tab.call('POST', '/window/rect', { width: 820, height: 560 });
    await tab.goto(url);
    return tab;
  }

  // What a browser of its own, with no driver, writes of its console while
  // it opens the address: each line, from a fresh profile.
  async consoleOf(url) {
    const profile = mkdtempSync(join(this.folder, 'profile-'));
    const env = { ...this.env, XDG_DATA_HOME: join(profile, 'data'), XDG_CACHE_HOME: join(profile, 'cache') };
    const browser = this.start(miniBrowser, ['--enable-write-console-messages-to-stdout=true', url], env);
    try {
      await until(async () => this.windowShown(), STARTUP_MS, 'the browser\'s window');
      await sleep(CONSOLE_LISTEN_MS);
      return browser.output.split('\n').filter((line) => line.includes('CONSOLE'));
    } finally {
      this.end(browser);
    }
  }

  async windowShown() {
    const search = spawn('xdotool', ['search', '--onlyvisible', '--name', facts.title],
      { env: this.env, stdio: ['ignore', 'pipe', 'ignore'] });
    let found = '';
    search.stdout.on('data', (data) => { found += data; });
    await new Promise((resolve) => search.once('exit', resolve));
    return found.trim() !== '';
  }

  end(child) {
    try { process.kill(-child.pid, 'SIGTERM'); } catch { /* already gone */ }
  }

  async stopAll() {
    for (const child of this.processes.reverse()) this.end(child);
    await sleep(200);
    rmSync(this.folder, { recursive: true, force: true });
  }
}

export const available = () => existsSync(driverPath) && existsSync(miniBrowser);

class Tab {
  constructor(webkit, path) {
    this.webkit = webkit;
    this.path = path;
  }

  call(method, path, body) { return this.webkit.call(method, this.path + path, body); }
  goto(url) { return this.call('POST', '/url', { url }); }
  reload() { return this.call('POST', '/refresh', {}); }
  close() { return this.webkit.call('DELETE', this.path); }

  // Runs fn in the page with the arguments given, and gives its result.
  evaluate(fn, ...args) {
    return this.call('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });
  }

  async waitFor(fn, what, timeoutMs = 10000, ...args) {
    return until(() => this.evaluate(fn, ...args), timeoutMs, what);
  }

  actions(...sources) { return this.call('POST', '/actions', { actions: sources }); }

  // A click at a point of the viewport, in CSS pixels.
  click(x, y) {
    return this.actions({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0 },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] });
  }

  // A key by the name the pupils' helpers use ("Tab", "Shift+Tab", "Space").
  press(key) {
    const names = key.split('+');
    const down = names.map((name) => ({ type: 'keyDown', value: KEYS[name] || name }));
    const up = names.slice().reverse().map((name) => ({ type: 'keyUp', value: KEYS[name] || name }));
    return this.actions({ type: 'key', id: 'keyboard', actions: down.concat(up) });
  }

  // The viewport as PNG, once the page has drawn two more frames: a
  // screenshot right after a change may otherwise show the frame before.
  async screenshot() {
    await this.evaluate(() => new Promise((resolve) => {
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)));
    }));
    return Buffer.from(await this.call('GET', '/screenshot'), 'base64');
  }
}
