// SPDX-License-Identifier: GPL-3.0-or-later
// How the tests start Debian's Chromium: headless, offline, with nothing
// of its own going out to the network (this machine has none), in a new
// empty profile.
export function launchOptions() {
  return {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions',
      '--disable-smooth-scrolling',
    ],
  };
}
