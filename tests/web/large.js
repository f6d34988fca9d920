// web.large: a table of more than 10,000 games. The start page holds the first 25 rows, the
// rest come in pages of 25 ("Weitere Spiele zeigen"); sorts and the search still give the
// program's games in its order; with JavaScript off the part pages of 10,000 rows each list
// every game in title order.
'use strict';
const { makeArchive, truth, launch, check, same, run } = require('./lib');

const games = 10001;
const page = 25;
const part = 10000;

const shownRows = (tab, table = '#spiele') => tab.$$eval(`${table} tbody tr`, (rows) => rows
  .filter((row) => row.getClientRects().length > 0)
  .map((row) => [row.cells[0].textContent, row.cells[1].textContent]));

run('web.large', async () => {
  const archive = makeArchive({ games });
  const program = truth('tabelle', archive.folder, 'k', 'Zauberturm');
  const byTitle = program.orders.TITEL;
  const browser = await launch();

  // Without JavaScript: the first rows, and the part pages.
  const plain = await (await browser.newContext({ javaScriptEnabled: false })).newPage();
  await plain.goto(archive.url('index.html'));
  same(await shownRows(plain), byTitle.slice(0, page), `without JavaScript the start page shows the first ${page} games`);
  const parts = await plain.$$eval('a[href^="liste/teil-"]', (anchors) => anchors.map((a) => a.getAttribute('href')));
  same(parts, Array.from({ length: Math.ceil(games / part) }, (_, i) => `liste/teil-${String(i + 1).padStart(3, '0')}.html`),
    'the start page links the part pages');
  let listed = [];
  for (const file of parts) {
    await plain.goto(archive.url(file));
    const rows = await shownRows(plain, 'main table');
    check(rows.length <= part, `${file} holds at most ${part} rows`, `${rows.length}`);
    listed = listed.concat(rows);
  }
  same(listed, byTitle, 'the part pages list every game in title order');

  // With JavaScript: more rows by the button, every sort, the search.
  const tab = await browser.newPage();
  await tab.goto(archive.url('index.html'));
  same(await shownRows(tab), byTitle.slice(0, page), `the start page shows the first ${page} games`);
  const more = tab.getByRole('button', { name: 'Weitere Spiele zeigen' });
  await more.click();
  await tab.waitForFunction((n) => document.querySelectorAll('#spiele tbody tr').length >= n, 2 * page);
  same(await shownRows(tab), byTitle.slice(0, 2 * page), `"Weitere Spiele zeigen" adds the next ${page}`);
  for (const [field] of program.columns) {
    await tab.click(`#spiele thead button[data-feld="${field}"]`);
    await tab.waitForSelector(`#spiele thead th[aria-sort="ascending"]:has(button[data-feld="${field}"])`);
    const rows = await shownRows(tab);
    check(rows.length >= page, `sorted by ${field} at least ${page} rows show`, `${rows.length}`);
    same(rows, program.orders[field].slice(0, rows.length), `sorted by ${field}`);
  }
  await tab.goto(archive.url('index.html'));
  for (const { text, games: found } of program.searches) {
    await tab.fill('#suche', text);
    const rows = await shownRows(tab);
    same(rows, found.slice(0, rows.length), `search ${JSON.stringify(text)}: the program's games`);
    check(rows.length >= Math.min(found.length, page), `search ${JSON.stringify(text)} shows at least ${Math.min(found.length, page)} rows`,
      `${rows.length}`);
    await tab.waitForSelector('#anzahl:not([aria-busy])'); // counted after the rows are drawn
    const status = await tab.textContent('#anzahl');
    check(status.replace(/[.\s\u00a0\u202f]/g, '').includes(String(found.length)), `search ${JSON.stringify(text)}: #anzahl names ${found.length}`, `it says "${status}"`);
  }
  await browser.close();
});
