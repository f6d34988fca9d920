// web.archive: the archive from file:// behaves as the program does. Every column's sort and
// the title search give the program's games in the program's order; the review pages page
// by keys and by rel=prev/next links, all of them reachable with JavaScript off; no request
// leaves file://; at a phone's width the review page fits and the table scrolls sideways.
'use strict';
const fs = require('fs');
const { makeArchive, truth, launch, check, same, run } = require('./lib');

// The search texts: letter cases, umlauts, the sharp s (never "SS"), the capital sharp s, a
// final asterisk (dropped), an inner one (a letter like any other), a quote, no match, a
// leading blank, and the empty text (every game).
const searches = ['k', 'K', 'klötzchenturm \'9', 'KLÖTZCHENTURM \'', 'ä', 'Ä', 'äPFEL', 'ß', 'straß', 'strass', 'ẞ',
  's*', '*', 'a*b', 'a*', 'ü', 'qqqq', ' ', ''];

// The rows the table shows now: [title, issue] of each row that takes room on the page.
const shownRows = (page) => page.$$eval('#spiele tbody tr', (rows) => rows
  .filter((row) => row.getClientRects().length > 0)
  .map((row) => [row.cells[0].textContent, row.cells[1].textContent]));

// Keys on a review page: from which game (first, second, last) to which.
const keys = [['ArrowRight', 0, 1], ['PageDown', 0, 1], ['ArrowLeft', 1, 0], ['PageUp', 1, 0], ['End', 0, 'last'], ['Home', 'last', 0],
  ['ArrowLeft', 0, 0], ['ArrowRight', 'last', 'last']];

run('web.archive', async () => {
  const archive = makeArchive();
  const program = truth('tabelle', archive.folder, ...searches);
  const byTitle = program.orders.TITEL;
  const browser = await launch();
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const failed = new Map(); // url: why; a load cut short by leaving the page is no fault
  const fail = (request) => request.failure()?.errorText !== 'net::ERR_ABORTED' &&
    failed.set(request.url().replace(/^file:\/\/.*?\/cd\//, ''), request.failure()?.errorText);
  context.on('requestfailed', fail);
  const page = await context.newPage();
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));

  // The start page: columns, rows in title order, every column's sort.
  await page.goto(archive.url('index.html'));
  const columns = await page.$$eval('#spiele thead th', (cells) => cells.map((th) => {
    const button = th.querySelector('button[data-feld]');
    return [button?.dataset.feld, button?.textContent.trim()];
  }));
  same(columns, program.columns, 'the columns are the table view\'s, in field order, with its titles');
  same(await shownRows(page), byTitle, 'the rows start in title order');
  const links = await page.$$eval('#spiele tbody tr', (rows) => rows.map((row) => row.cells[0].querySelector('a')?.getAttribute('href')));
  check(links.every((href) => /^spiele\/[a-z0-9-]+\.html$/.test(href)), 'every title links to spiele/NAME.html',
    links.filter((href) => !/^spiele\/[a-z0-9-]+\.html$/.test(href)).slice(0, 5).join(', '));
  for (const [field] of program.columns) {
    const heading = page.locator(`#spiele thead th:has(button[data-feld="${field}"])`);
    await heading.locator('button').click();
    await page.waitForSelector(`#spiele thead th[aria-sort="ascending"]:has(button[data-feld="${field}"])`);
    same(await page.$$eval('#spiele thead th[aria-sort]', (cells) => cells.length), 1, `after sorting by ${field} one column has aria-sort`);
    same(await shownRows(page), program.orders[field], `sorted by ${field}`);
  }

  // The title search, on the rows in title order.
  await page.goto(archive.url('index.html'));
  for (const { text, games } of program.searches) {
    await page.fill('#suche', text);
    same(await shownRows(page), games, `search ${JSON.stringify(text)} finds the program's games`);
    await page.waitForSelector('#anzahl:not([aria-busy])'); // counted after the rows are drawn
    const status = await page.textContent('#anzahl');
    check(status.replace(/[.\s\u00a0\u202f]/g, '').includes(String(games.length)), `search ${JSON.stringify(text)}: #anzahl names ${games.length}`, `it says "${status}"`);
  }
  check(await page.getAttribute('#anzahl', 'role') === 'status', '#anzahl has role=status');

  // The review pages by keys, from the first, second and last game.
  const at = (which) => links[which === 'last' ? links.length - 1 : which];
  for (const [key, from, to] of keys) {
    await page.goto(archive.url(at(from)));
    // A page that leaves says so before it asks for the next: the key's handler has run
    // when the press returns, so no leaving by then means the key leads nowhere.
    await page.evaluate(() => addEventListener('beforeunload', () => { window.leaving = true; }));
    const before = page.url();
    await page.keyboard.press(key);
    const left = await page.evaluate(() => window.leaving === true).catch(() => true);
    if (left) await page.waitForURL((url) => url.href !== before);
    same(page.url(), archive.url(at(to)), `${key} on ${at(from)}`);
  }

  // JavaScript off: the start page links every review page, and the rel=prev/next chain
  // from the first runs through all of them in title order, with titles as the program's.
  const plain = await browser.newContext({ javaScriptEnabled: false, viewport: { width: 1280, height: 900 } });
  plain.on('request', (request) => requests.push(request.url()));
  plain.on('requestfailed', fail);
  const reader = await plain.newPage();
  // The CD's own page leads there, by its link or at once by itself.
  await Promise.all([reader.waitForURL(archive.url('index.html')), reader.goto(archive.url('../Testberichte im Browser.html'))
    .then(() => reader.evaluate(() => document.querySelector('a[href="WEB/index.html"]')?.click())).catch(() => {})]);
  const plainLinks = await reader.$$eval('#spiele tbody tr td:first-child a, #spiele tbody tr th:first-child a',
    (anchors) => anchors.map((a) => a.getAttribute('href')));
  same(plainLinks, links, 'without JavaScript the start page links every game in title order');
  const files = fs.readdirSync(`${archive.web}/spiele`).filter((name) => name.endsWith('.html')).map((name) => `spiele/${name}`);
  same([...new Set(links)].sort(), files.sort(), 'the start page links every review page there is, each once');
  const wrong = { title: [], prev: [], next: [] };
  for (let i = 0; i < links.length; i++) {
    await reader.goto(archive.url(links[i]), { waitUntil: 'domcontentloaded' });
    const [title, issue] = byTitle[i];
    const [seenTitle, prev, next] = await reader.evaluate(() => {
      const rel = (which) => [...new Set([...document.querySelectorAll(`link[rel="${which}"], a[rel~="${which}"]`)].map((e) => e.href))];
      return [document.title, rel('prev'), rel('next')];
    });
    const expected = {
      title: (issue ? `${title} – Ausgabe ${issue} – Spieldex` : `${title} – Spieldex`).replace(/\s+/g, ' ').trim(),
      prev: JSON.stringify(i > 0 ? [archive.url(links[i - 1])] : []),
      next: JSON.stringify(i + 1 < links.length ? [archive.url(links[i + 1])] : []),
    };
    const seen = { title: seenTitle, prev: JSON.stringify(prev), next: JSON.stringify(next) };
    for (const what of Object.keys(wrong))
      if (seen[what] !== expected[what]) wrong[what].push(`${links[i]}: "${seen[what]}", expected "${expected[what]}"`);
  }
  for (const [what, pages] of Object.entries(wrong)) {
    check(pages.length === 0, `review pages' ${what === 'title' ? '<title> "TITEL – Ausgabe AUSGABE – Spieldex"' : `rel=${what}`}: ` +
      `${pages.length} of ${links.length} wrong`, pages.slice(0, 3).join('\n      '));
  }

  // A phone's width: the review page fits without sideways scrolling (with and without
  // JavaScript), the table scrolls sideways inside the page.
  for (const [name, phoneContext] of [['with JavaScript', context], ['without JavaScript', plain]]) {
    const phone = await phoneContext.newPage();
    await phone.setViewportSize({ width: 360, height: 740 });
    await phone.goto(archive.url(links[0]));
    const fit = await phone.evaluate(() => ({
      page: document.documentElement.scrollWidth, view: document.documentElement.clientWidth,
      seite: document.querySelector('.seite').getBoundingClientRect().right,
    }));
    check(fit.page <= fit.view && fit.seite <= fit.view, `at 360 px ${name} the review page needs no sideways scrolling`,
      JSON.stringify(fit));
    await phone.goto(archive.url('index.html'));
    const table = await phone.evaluate(() => {
      let box = document.getElementById('spiele');
      while (box && !['auto', 'scroll'].includes(getComputedStyle(box).overflowX)) box = box.parentElement;
      return { page: document.documentElement.scrollWidth, view: document.documentElement.clientWidth,
        scrolls: !!box && box.scrollWidth > box.clientWidth };
    });
    check(table.page <= table.view && table.scrolls, `at 360 px ${name} the table scrolls sideways, the page does not`,
      JSON.stringify(table));
    await phone.close();
  }

  const away = requests.filter((url) => !url.startsWith('file://'));
  check(away.length === 0, `no request leaves file:// (${requests.length} requests)`, away.slice(0, 5).join(', '));
  check(failed.size === 0, `every file the pages ask for is there: ${failed.size} missing`,
    [...failed].slice(0, 8).map(([url, why]) => `${url} (${why})`).join('\n      '));
  check(pageErrors.length === 0, 'no script error', pageErrors.slice(0, 3).join(' | '));
  await browser.close();
});
