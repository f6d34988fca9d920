// web.axe: axe-core finds no WCAG 2.2 AA violation on the archive's kinds of page: the start
// page, a review page with both badges, one whose picture is missing, a tips page, the info page.
'use strict';
const fs = require('fs');
const path = require('path');
const { need, makeArchive, truth, launch, check, run } = require('./lib');

const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];

run('web.axe', async () => {
  need('axe-core');
  const axeScript = require.resolve('axe-core/axe.min.js');
  const archive = makeArchive();
  const byTitle = truth('tabelle', archive.folder).orders.TITEL;
  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(archive.url('index.html'));
  const links = await page.$$eval('#spiele tbody tr', (rows) => rows.map((row) => row.cells[0].querySelector('a').getAttribute('href')));
  const review = (title) => links[byTitle.findIndex(([t]) => t === title)];
  const tips = fs.readdirSync(path.join(archive.web, 'tipps')).filter((name) => name.endsWith('.html')).sort();
  const pages = [
    ['start page', 'index.html'],
    ['review page with both badges', review('Äpfel & Birnen')],
    ['review page with a missing picture', review('Bildlos im Nebel')],
    ['tips page', `tipps/${tips[0]}`],
    ['info page', 'info.html'],
  ];
  for (const [name, file] of pages) {
    if (!check(!!file, `${name} exists`)) continue;
    await page.goto(archive.url(file));
    await page.addScriptTag({ path: axeScript });
    const result = await page.evaluate((values) => window.axe.run(document, { runOnly: { type: 'tag', values } }), tags);
    console.log(`${name} (${file}): ${result.violations.length} violation(s), ${result.passes.length} rules passed, ` +
      `${result.incomplete.length} to check by hand${result.incomplete.length ? `: ${result.incomplete.map((r) => r.id).join(', ')}` : ''}`);
    for (const violation of result.violations) {
      check(false, `${name} (${file}): ${violation.id} (${violation.impact}): ${violation.help}`,
        violation.nodes.slice(0, 5).map((node) => `${node.target.join(' ')}: ${node.failureSummary.replace(/\s+/g, ' ')}`).join('\n      '));
    }
  }
  await browser.close();
});
