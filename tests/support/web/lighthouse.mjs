// SPDX-License-Identifier: GPL-3.0-or-later
// Lighthouse, Google's audit of a page, in Debian's Chromium started as the
// tests start it: one audit of one address, under one of Lighthouse's two
// presets (its default, a mid-range phone held upright on a slow mobile
// network with a processor four times slower; or a desktop computer).
import { execFile } from 'node:child_process';
import { copyFile, mkdtemp, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { launchOptions } from './browser.mjs';
import { serve, stopServing } from './serve.mjs';

const cli = createRequire(import.meta.url).resolve('lighthouse/cli/index.js');
export const presets = ['mobile', 'desktop'];

// The report, as Lighthouse's JSON output gives it.
export async function audit(url, { preset = 'mobile', categories = [] } = {}) {
  const { executablePath, args } = launchOptions();
  const flags = [cli, url, '--quiet', '--output=json', '--output-path=stdout',
    `--chrome-flags=--headless=new ${args.join(' ')}`];
  if (preset !== 'mobile') flags.push(`--preset=${preset}`);
  if (categories.length > 0) flags.push(`--only-categories=${categories.join(',')}`);
  const { stdout } = await promisify(execFile)(process.execPath, flags,
    { env: { ...process.env, CHROME_PATH: executablePath }, maxBuffer: 256 * 1024 * 1024 });
  const report = JSON.parse(stdout);
  if (report.runtimeError) throw new Error(`Lighthouse: ${report.runtimeError.code}: ${report.runtimeError.message}`);
  return report;
}

// What keeps a category from full marks: each audit that weighs in it and
// did not pass whole, with what Lighthouse says of it.
export function shortfalls(report, category) {
  return report.categories[category].auditRefs
    .filter((ref) => ref.weight > 0 && report.audits[ref.id].score !== null && report.audits[ref.id].score < 1)
    .map((ref) => {
      const found = report.audits[ref.id];
      const nodes = (found.details?.items || []).map((item) => item.node?.explanation || item.node?.selector)
        .filter(Boolean);
      return [`${ref.id} (${found.score}): ${found.title}`, found.explanation, found.displayValue, ...nodes]
        .filter(Boolean).join('\n    ');
    });
}

// The two ways a school publishes the program, each served from a folder
// of its own as its web server serves it: the installable site, and the
// single page put alone where a site stands (beside the site's
// robots.txt, a server's own file). Their addresses by name; stop() ends
// both.
export const publications = { site: "the site's page", alone: 'the single page' };
export async function servedPages(page, site) {
  const alone = await mkdtemp(join(tmpdir(), 'trompila-page-'));
  await copyFile(page, join(alone, 'trompila.html'));
  await copyFile(join(site, 'robots.txt'), join(alone, 'robots.txt'));
  const served = { site: await serve(site), alone: await serve(alone) };
  return {
    urls: Object.fromEntries(Object.entries(served).map(([key, { origin }]) => [key, `${origin}/trompila.html`])),
    stop: async () => {
      Object.values(served).forEach(({ server }) => stopServing(server));
      await rm(alone, { recursive: true, force: true });
    },
  };
}
