// SPDX-License-Identifier: GPL-3.0-or-later
// A blind pupil's desktop for the page: a virtual X server, a session bus
// carrying the accessibility interface, openbox, and Orca, Debian's screen
// reader, speaking through a speech server of its own into no sound card.
// What Orca says is read back from its debug log, utterance by utterance,
// as it says it. Every process started here is ended by its id.
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

import { startDisplay } from './display.mjs';

// The files of the speech server's and Orca's settings, shared with the
// desktop programs' test (linux/Orca.cpp).
const files = fileURLToPath(new URL('../orca/', import.meta.url));
const QUIET_MS = 600, LONGEST_WAIT_MS = 15000;

// Polls until test gives something, and gives it.
export async function until(test, timeoutMs, what) {
  for (const start = Date.now(); Date.now() - start < timeoutMs; await sleep(50)) {
    const value = await test();
    if (value) return value;
  }
  throw new Error(`${what}: not within ${timeoutMs} ms`);
}

// "10:45:17.49 - SPEECH OUTPUT: 'Rouge.'{'established': False}" says "Rouge.".
function utterance(line) {
  const mark = "SPEECH OUTPUT: '", start = line.indexOf(mark);
  if (start < 0) return null;
  const from = start + mark.length, settings = line.lastIndexOf("{'");
  const end = line.lastIndexOf("'", settings > from ? settings : line.length);
  return end < from ? null : line.slice(from, end).trimEnd();
}

// Whether one of the utterances is the text, with or without the full stop
// Orca puts at the end of what it reads; or, given a test, passes it.
export function heard(said, text) {
  const bare = (words) => words.replace(/\.$/, '');
  return said.some((s) => (typeof text === 'function' ? text(bare(s)) : bare(s) === bare(text)));
}

export class Desktop {
  constructor() {
    this.folder = mkdtempSync(join(tmpdir(), 'trompila-orca-'));
    this.processes = [];
    this.logAt = 0;
    this.partial = '';
    this.history = [];  // every key pressed and utterance, for a failure's message
  }

  // Each in a process group of its own, ended with all it started.
  start(command, args, env = this.env, output = 'ignore') {
    const child = spawn(command, args, { env, detached: true, stdio: ['ignore', output, output] });
    this.processes.push(child);
    return child;
  }

  async startAll() {
    const { xvfb, display } = await startDisplay();
    this.processes.push(xvfb);
    const bus = this.start('dbus-daemon', ['--session', '--nofork', '--print-address=1'], process.env, 'pipe');
    const address = await new Promise((resolve) => bus.stdout.once('data', (data) => resolve(String(data).trim())));
    const home = join(this.folder, 'home'), speech = join(this.folder, 'speech');
    mkdirSync(home);
    mkdirSync(speech);
    copyFileSync(join(files, 'asoundrc'), join(home, '.asoundrc'));
    copyFileSync(join(files, 'speechd.conf'), join(speech, 'speechd.conf'));
    const socket = join(this.folder, 'speech.sock');
    // Orca reads in English under C.UTF-8; the program's names stay French.
    this.env = { ...process.env, DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: address, HOME: home, LANG: 'C.UTF-8',
      SPEECHD_ADDRESS: `unix_socket:${socket}` };
    this.start('openbox', []);
    this.start('speech-dispatcher', ['-C', speech, '-c', 'unix_socket', '-S', socket, '-s', '-t', '0']);
    await until(() => existsSync(socket), 10000, 'speech-dispatcher');
    this.log = join(this.folder, 'orca.log');
    this.start('/usr/bin/python3', [join(files, 'line-by-line.py'), '-u', join(this.folder, 'settings'),
      '--debug-file', this.log]);
    await until(() => existsSync(this.log), 20000, 'Orca\'s log');
    await this.said('Screen reader on');
  }

  // The utterances of the log's whole lines, from where the last read
  // stopped.
  readLog() {
    const text = readFileSync(this.log);
    const chunk = text.subarray(this.logAt).toString('utf8');
    this.logAt = text.length;
    this.partial += chunk;
    const lines = this.partial.split('\n');
    this.partial = lines.pop();
    return lines.map(utterance).filter((said) => said !== null);
  }

  // What Orca has said since the last call, once it has said until (a
  // text or a test of an utterance, where given) and then been quiet for a
  // moment; a few seconds at most.
  async said(untilText = '') {
    const said = [];
    const start = Date.now();
    let lastWord = Date.now();
    while (Date.now() - start < LONGEST_WAIT_MS &&
           (Date.now() - lastWord < QUIET_MS || !(untilText === '' || heard(said, untilText)))) {
      const now = this.readLog();
      if (now.length > 0) {
        said.push(...now);
        this.history.push(...now);
        lastWord = Date.now();
      }
      await sleep(50);
    }
    return said;
  }

  // Presses keys on the window that has the keyboard focus, as a keyboard
  // does (xdotool's names), and gives what Orca says then.
  async keys(names, untilText = '') {
    this.history.push(`[${names.join(' ')}]`);
    spawnSync('xdotool', ['key', '--delay', '60', ...names], { env: this.env, timeout: 10000 });
    return this.said(untilText);
  }

  stop() {
    for (const child of this.processes.reverse()) {
      try { process.kill(-child.pid, 'SIGTERM'); } catch { /* ended already */ }
    }
    rmSync(this.folder, { recursive: true, force: true });
  }
}
