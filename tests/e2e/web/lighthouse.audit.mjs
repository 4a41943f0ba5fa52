// SPDX-License-Identifier: GPL-3.0-or-later
// Lighthouse's audit of the program as a school publishes it (the
// installable site's page, and the single page alone), under its phone
// and desktop presets: full marks for accessibility (a finger's targets on
// a phone held upright among them), best practices and search engines.
// Its performance category is timed, and so a benchmark
// (bench/web/lighthouse.mjs), never a test.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { page, site } from './program.mjs';
import { audit, presets, publications, servedPages, shortfalls } from '../../support/web/lighthouse.mjs';

const categories = ['accessibility', 'best-practices', 'seo'];

let served;
before(async () => { served = await servedPages(page, site); });
after(() => served.stop());

for (const preset of presets) {
  describe(`under Lighthouse's ${preset} preset`, () => {
    for (const [key, name] of Object.entries(publications)) {
      it(`gives ${name} full marks for ${categories.join(', ')}`, async () => {
        const report = await audit(served.urls[key], { preset, categories });
        for (const category of categories)
          assert.deepEqual(shortfalls(report, category), [], `${category} at ${report.categories[category].score}`);
      });
    }
  });
}
