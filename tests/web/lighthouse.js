// web.lighthouse: Lighthouse scores the copy for a web server (spdexweb --ziel), served from
// 127.0.0.1, 100 for accessibility and for best practices on the start page and a review page,
// as a phone and as a desktop sees them. One audit is let pass on the review page as a phone
// sees it: "font-size", since the drawn page is shrunk to fit the phone's width as a whole
// (its letters are real text, which the reader's zoom enlarges sharp); the score without it
// is printed with the audit named.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { need, skip, makeArchive, launch, check, run, chromiumPath, chromiumArgs } = require('./lib');

const types = { '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.png': 'image/png', '.woff2': 'font/woff2', '.bmp': 'image/bmp', '.svg': 'image/svg+xml', '.ico': 'image/x-icon' };

// A plain static server for one folder, on a free port of 127.0.0.1.
function serve(root) {
  const server = http.createServer((request, response) => {
    const file = path.join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    fs.readFile(file.endsWith('/') ? path.join(file, 'index.html') : file, (error, body) => {
      if (error || !file.startsWith(root)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(body);
    });
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// What an audit found, briefly: its first few items.
const itemsOf = (audit) => (audit.details?.items || []).slice(0, 3)
  .map((item) => ` | ${[item.description, item.sourceLocation?.url || item.url, item.selector || item.node?.snippet,
    item.fontSize, item.coverage].filter(Boolean).join(' ') || JSON.stringify(item).slice(0, 150)}`).join('');

run('web.lighthouse', async () => {
  need('lighthouse');
  const { default: lighthouse } = await import('lighthouse');
  const chromeLauncher = await import('chrome-launcher');
  const archive = makeArchive({ ziel: true });
  // The review page: the start page's first link, read from the served copy.
  const browser = await launch();
  const server = await serve(archive.served);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const page = await browser.newPage();
  await page.goto(`${base}index.html`);
  const review = await page.$eval('#spiele tbody tr a', (a) => a.getAttribute('href'));
  await browser.close();

  let chrome;
  try {
    chrome = await chromeLauncher.launch({ chromePath: chromiumPath, chromeFlags: ['--headless=new', ...chromiumArgs] });
  } catch (e) {
    skip(`Chromium (${chromiumPath}) cannot start for Lighthouse: ${e.message.split('\n')[0]}`);
  }
  try {
    const { default: desktop } = await import('lighthouse/core/config/desktop-config.js');
    for (const [form, config] of [['Telefon', undefined], ['Desktop', desktop]]) {
      for (const file of ['index.html', review]) {
        const { lhr } = await lighthouse(`${base}${file}`,
          { port: chrome.port, logLevel: 'error', onlyCategories: ['accessibility', 'best-practices'] }, config);
        for (const [id, category] of Object.entries(lhr.categories)) {
          const score = Math.round(category.score * 100);
          const accepted = (ref) => form === 'Telefon' && file === review && ref.id === 'font-size';
          const lost = category.auditRefs.filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1);
          const counted = lost.filter((ref) => !accepted(ref));
          console.log(`${form}, ${file}: ${category.title} ${score}` +
            (counted.length < lost.length ? ` (only ${lost.filter(accepted).map((ref) => ref.id).join(', ')} failed, let pass)` : ''));
          check(counted.length === 0, `${form}, ${file}: ${id} scores ${score}, not 100`,
            counted.map((ref) => `${ref.id}: ${lhr.audits[ref.id].title}${itemsOf(lhr.audits[ref.id])}`).join('\n      '));
        }
        if (lhr.runtimeError) check(false, `${file}: Lighthouse: ${lhr.runtimeError.message}`);
      }
    }
  } finally {
    await chrome.kill();
    server.close();
  }
});
