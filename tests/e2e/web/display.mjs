// SPDX-License-Identifier: GPL-3.0-or-later
// A virtual X server of its own for a browser that a test shows: the
// process, in a process group of its own so that it is ended by its id,
// and its display's name.
import { spawn } from 'node:child_process';

export async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
    { detached: true, stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    xvfb.stdio[3].once('data', (data) => resolve(':' + String(data).trim()));
    xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
  });
  return { xvfb, display };
}
