// The web archive's start page in headless Chromium from file://, beside plain HTML tables of
// the same games: the first rows shown after navigation, a click on a column title to the new
// order shown, one letter typed into the search field to the narrowed rows shown. Every time
// is taken in the page (performance.now() and event time stamps) and runs to the frame after
// the change, waiting on DOM mutations and that frame, never on a fixed delay.
// The peers: for the first rows, one plain table of all the games; for the sort and the
// typing, a plain table of 10,000 of them (every tenth; as many rows as one of the archive's
// liste/teil-NNN.html holds), since Chromium lays out a table of 100,000 rows for minutes, on
// loading it and again after every change to it.
// Usage: node web_browser.js RUNS ARCHIVE_INDEX PLAIN_ALL PLAIN_PART LETTERS
//   LETTERS: letters to type, most frequent first; each run types the first one the first
//   row does not already begin with. CHROMIUM names the browser (default /usr/bin/chromium).
// Prints one line per figure: "first|sort|type archive|plain MEDIAN_MS", or "... - REASON".
'use strict';
const { chromium } = require('playwright-core');
const { pathToFileURL } = require('url');

const [runs, archive, plainAll, plainPart, letters] = [Number(process.argv[2]), ...process.argv.slice(3, 7)];
const limitMs = 60000; // a step that shows nothing within this has failed, not merely been slow

// Installed before the page's own scripts: resolves with the time from navigation start to
// the frame after the first row of #spiele's body is in the document.
function watchFirstRows(limit) {
  const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(performance.now());
    channel.port2.postMessage(null);
  }));
  window.__afterPaint = afterPaint;
  window.__firstRows = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no row in "#spiele tbody" appeared')), limit);
    const observer = new MutationObserver(() => {
      if (!document.querySelector('#spiele tbody tr')) return;
      observer.disconnect();
      clearTimeout(timer);
      afterPaint().then(resolve);
    });
    observer.observe(document, { childList: true, subtree: true });
  });
}

// Lets the page finish what it does after loading: an idle moment, then a frame.
async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => requestIdleCallback(resolve, { timeout: 5000 }))
    .then(() => window.__afterPaint()));
}

// In the page: starts `act` and resolves with the milliseconds from before it to the frame
// after the first mutation batch for which `done()` holds.
const inPage = `
  window.__until = (act, done, limit, what) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => { observer.disconnect(); reject(new Error(what)); }, limit);
    let start;
    const observer = new MutationObserver(() => {
      if (!done()) return;
      observer.disconnect();
      clearTimeout(timer);
      window.__afterPaint().then((end) => resolve(end - start));
    });
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, characterData: true });
    start = performance.now();
    act((time) => { start = time; });
  });
  window.__firstRow = () => document.querySelector('#spiele tbody tr');
  window.__firstShownRow = () => {
    for (const row of document.querySelector('#spiele tbody').rows)
      if (row.checkVisibility()) return row;
    return null;
  };
  window.__titleOf = (row) => (row ? row.cells[0].textContent.trim() : '');
`;

// Sorting by Wertung: the archive through its column title's button, the plain table by a
// plain sort of its rows (the number, empty first, ties kept in title order) and re-appending.
function sortArchive(limit) {
  const button = document.querySelector('#spiele th button[data-feld="WERTUNG"]');
  if (!button) throw new Error('no "#spiele th button[data-feld=WERTUNG]"');
  const before = window.__firstRow();
  const text = before && before.textContent;
  const changed = () => { const row = window.__firstRow(); return row !== before || row.textContent !== text; };
  return window.__until(() => button.click(), changed, limit, 'the first row did not change after the click');
}
function sortPlain(limit) {
  const body = document.querySelector('#spiele tbody');
  const before = window.__firstRow();
  const text = before && before.textContent;
  const changed = () => { const row = window.__firstRow(); return row !== before || row.textContent !== text; };
  const sort = () => {
    const keyed = Array.from(body.rows, (row) => {
      const value = row.cells[3].textContent;
      return [value === '' ? -Infinity : Number(value), row];
    });
    keyed.sort((a, b) => a[0] - b[0]);
    const fragment = document.createDocumentFragment();
    for (const [, row] of keyed) fragment.appendChild(row);
    body.appendChild(fragment);
  };
  return window.__until(sort, changed, limit, 'the plain sort changed nothing');
}

// Arms the measurement of one keystroke into #suche: the plain table first gets its plain
// filter, a loop hiding the rows whose title does not begin with the text. Returns the letter
// to type, one the first shown row does not already begin with.
function armTyping([letters, limit, plainTable]) {
  const field = document.querySelector('#suche');
  if (!field) throw new Error('no "#suche"');
  if (plainTable) {
    const body = document.querySelector('#spiele tbody');
    field.addEventListener('input', () => {
      const text = field.value.toLowerCase();
      for (const row of body.rows) row.hidden = !row.cells[0].textContent.toLowerCase().startsWith(text);
    });
  }
  const first = window.__titleOf(window.__firstShownRow()).toLowerCase();
  const letter = [...letters].find((l) => !first.startsWith(l)) || letters[0];
  const narrowed = () => window.__titleOf(window.__firstShownRow()).toLowerCase().startsWith(letter);
  window.__typed = window.__until((setStart) => {
    window.addEventListener('keydown', (event) => setStart(event.timeStamp), { capture: true, once: true });
  }, narrowed, limit, `the rows were not narrowed to titles beginning with "${letter}"`);
  window.__typed.catch(() => {}); // awaited after the keystroke
  return letter;
}

// One page load for the steps given, each of them not already failed in an earlier run, in
// turn. A step that fails is noted and left out from then on; the steps after it still run.
async function measure(browser, url, steps, plainTable, failed) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const result = {};
  const step = async (name, body) => {
    if (!steps.includes(name) || failed[name]) return;
    try {
      result[name] = await body();
    } catch (error) {
      failed[name] = String(error.message || error).split('\n')[0];
    }
  };
  try {
    const page = await context.newPage();
    await page.addInitScript(watchFirstRows, limitMs);
    const firstOnly = steps.length === 1 && steps[0] === 'first';
    try {
      await page.goto(url, { waitUntil: firstOnly ? 'commit' : 'load', timeout: 4 * limitMs });
    } catch (error) {
      for (const name of steps) failed[name] = failed[name] || `not loaded: ${error.message.split('\n')[0]}`;
      return result;
    }
    await step('first', () => page.evaluate(() => window.__firstRows));
    if (firstOnly) return result;
    await page.evaluate(inPage);
    await settle(page);
    await step('sort', () => page.evaluate(plainTable ? sortPlain : sortArchive, limitMs));
    await settle(page);
    await step('type', async () => {
      await page.focus('#suche');
      const letter = await page.evaluate(armTyping, [letters, limitMs, plainTable]);
      await settle(page);
      await page.keyboard.press(letter);
      return page.evaluate(() => window.__typed);
    });
    return result;
  } finally {
    await context.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

(async () => {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
  const loads = [
    { name: 'archive', url: archive, steps: ['first', 'sort', 'type'], plainTable: false },
    { name: 'plain', url: plainAll, steps: ['first'], plainTable: true },
    { name: 'plain', url: plainPart, steps: ['sort', 'type'], plainTable: true },
  ];
  const times = { archive: { first: [], sort: [], type: [] }, plain: { first: [], sort: [], type: [] } };
  const failed = { archive: {}, plain: {} };
  try {
    for (let run = 0; run < runs; ++run) {
      for (const load of loads) {
        const result = await measure(browser, pathToFileURL(load.url).href, load.steps, load.plainTable, failed[load.name]);
        for (const step of Object.keys(result)) times[load.name][step].push(result[step]);
      }
    }
  } finally {
    await browser.close();
  }
  for (const step of ['first', 'sort', 'type']) {
    for (const name of ['archive', 'plain']) {
      if (failed[name][step]) console.log(`${step} ${name} - ${failed[name][step]}`);
      else console.log(`${step} ${name} ${median(times[name][step]).toFixed(1)}`);
    }
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
