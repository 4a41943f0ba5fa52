// SPDX-License-Identifier: GPL-3.0-or-later
// lighthouse.mjs PAGE SITE RUNS: Lighthouse's four categories for the
// program as a school publishes it (the site's page, and the single page
// alone), under its phone and desktop presets, each audited RUNS times in
// turn; prints the medians of the scores, of the timings they are made of
// and of the main thread's work by kind. Its timings are simulated from a
// trace taken on this machine, and move with the machine's load.
import { audit, presets, publications, servedPages } from '../../tests/support/web/lighthouse.mjs';

const [page, site, runs = '5'] = process.argv.slice(2);
const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'speed-index',
  'cumulative-layout-shift', 'interactive'];
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
};

const served = await servedPages(page, site);
const reports = {};  // by preset and publication
try {
  for (let run = 0; run < Number(runs); ++run)
    for (const preset of presets)
      for (const key of Object.keys(publications))
        ((reports[preset] ??= {})[key] ??= []).push(await audit(served.urls[key], { preset }));
} finally {
  await served.stop();
}

for (const preset of presets) {
  for (const [key, name] of Object.entries(publications)) {
    const all = reports[preset][key];
    console.log(`\n${name}, ${preset} preset, median of ${all.length}`);
    const scores = Object.keys(all[0].categories).map((category) =>
      `${category} ${Math.round(median(all.map((report) => report.categories[category].score)) * 100)}`);
    console.log(`  ${scores.join(', ')}`);
    for (const metric of metrics) {
      const values = all.map((report) => report.audits[metric].numericValue);
      const unit = metric === 'cumulative-layout-shift' ? '' : ' ms';
      console.log(`  ${metric.padEnd(26)} ${median(values).toFixed(unit ? 0 : 3).padStart(7)}${unit}` +
        `  (score ${median(all.map((report) => report.audits[metric].score)).toFixed(2)})`);
    }
    const work = {};
    for (const report of all)
      for (const { groupLabel, duration } of report.audits['mainthread-work-breakdown'].details.items)
        (work[groupLabel] ??= []).push(duration);
    console.log('  main thread, simulated:');
    for (const [label, durations] of Object.entries(work).sort((a, b) => median(b[1]) - median(a[1])))
      console.log(`    ${label.padEnd(30)} ${median(durations).toFixed(0).padStart(6)} ms`);
  }
}
