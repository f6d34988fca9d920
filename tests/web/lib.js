// What the web archive's browser tests share: the archive written by spdexweb into a
// temporary CD folder, what the program itself shows (webtruth), headless Chromium, and the
// tally of findings. A test that cannot start its browser exits 77 with the reason.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');

const SKIP = 77;
const chromiumPath = process.env.SPIELDEX_CHROMIUM || '/usr/bin/chromium';
// Chromium's sandbox refuses to run as root (CI runs as root).
const chromiumArgs = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];

function skip(reason) {
  console.log(`SKIP: ${reason}`);
  process.exit(SKIP);
}

function need(module) {
  try {
    return require(module);
  } catch (e) {
    skip(`npm package ${module} is missing (run scripts/install-web-tests.sh): ${e.message.split('\n')[0]}`);
  }
}

function env(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the tests are run by ctest)`);
  return value;
}

// Games added to the demo tables for what the demo lacks or has only by chance: letter
// cases, umlauts, the sharp s, an asterisk and a quote in titles, both badges on one page,
// a named picture that is missing. Columns: TITEL, AUSGABE, WERTUNG, EXTRAS, ZUSATZCD, and
// whose screenshot it shows ('' none, or a demo title whose picture it shares).
const edgeGames = [
  ['Äpfel & Birnen', 'Nr. 1999-02', 83, 'GA', 'Ja', 'Sternenwacht'],
  ['äpfelkrieg', 'Nr. 1999-02', 82, 'Platin', '', 'Segelflieger III'],
  ['Straße der Ritter', 'Nr. 1999-03', 100, '', '', 'Sternenwacht'],
  ['STRASSENKAMPF', 'Nr. 1999-03', 0, '', '', ''],
  ['ẞ-Team', 'Nr. 1999-03', 47, '', '', ''],
  ['A*B Rennen', 'Nr. 1999-04', 50, '', '', ''],
  ['Bildlos im Nebel', 'Nr. 1999-04', 61, '', '', 'fehlt.png'],
];
const sql = (text) => `'${String(text).replace(/'/g, "''")}'`;

// A CD folder in a temporary folder: the build's demo tables with the games above (or, with
// games, mkdemo's tables of that many games), the build's screenshots and faces, and the
// archive spdexweb writes into its WEB/. With ziel, the self-contained copy for a web server
// is written there as well.
function makeArchive({ ziel = false, games = 0 } = {}) {
  const cd = env('SPIELDEX_CD_DIR');
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'spieldex-web-'));
  process.on('exit', () => fs.rmSync(root, { recursive: true, force: true }));
  const folder = path.join(root, 'cd');
  fs.mkdirSync(folder);
  for (const file of ['spdex_d.cds', 'spdex_t.cds', 'spdexpic.bmp']) fs.copyFileSync(path.join(cd, file), path.join(folder, file));
  for (const dir of ['DATA', 'fonts']) fs.symlinkSync(path.join(cd, dir), path.join(folder, dir));
  if (games) {
    execFileSync(env('SPIELDEX_MKDEMO'), [folder, '--games', String(games), '--tables-only']);
    return writeArchive(folder, root, ziel);
  }
  const rows = edgeGames.map(([title, issue, rating, extras, extraCd, picture]) => {
    const bild = picture === '' ? 'NULL'
      : picture.endsWith('.png') ? sql(picture)
      : `(SELECT BILDNAME FROM records WHERE TITEL = ${sql(picture)})`;
    const key = picture.endsWith('.png') || picture === '' ? sql(issue) : `(SELECT AUSGABE FROM records WHERE TITEL = ${sql(picture)})`;
    return `INSERT INTO records (TITEL, AUSGABE, SEITE, WERTUNG, GRAFIK, SOUND, EINSTIEG, KOMPLEXI, STEUERUNG, MULTIPLAY,
      HERSTELLER, GENRE, EXTRAS, ZUSATZCD, BILDNAME) VALUES (${sql(title)}, ${key}, 42, ${rating}, ${rating}, 58, 100, 9, 10, NULL,
      'Testhaus', 'Rätsel', ${sql(extras)}, ${sql(extraCd)}, ${bild});`;
  });
  execFileSync('sqlite3', [path.join(folder, 'spdex_d.cds'), rows.join('\n')]);
  return writeArchive(folder, root, ziel);
}

function writeArchive(folder, root, ziel) {
  const web = env('SPIELDEX_WEB');
  execFileSync(web, [folder], { stdio: ['ignore', 'inherit', 'inherit'] });
  const archive = { folder, web: path.join(folder, 'WEB') };
  if (ziel) {
    archive.served = path.join(root, 'ziel');
    execFileSync(web, ['--ziel', archive.served, folder], { stdio: ['ignore', 'inherit', 'inherit'] });
  }
  archive.url = (page) => pathToFileURL(path.join(archive.web, page)).href;
  return archive;
}

// What the program shows: webtruth's JSON.
function truth(...args) {
  return JSON.parse(execFileSync(env('SPIELDEX_WEBTRUTH'), args, { maxBuffer: 1 << 28 }).toString('utf8'));
}

async function launch() {
  const { chromium } = need('playwright-core');
  if (!fs.existsSync(chromiumPath)) skip(`${chromiumPath} is missing (Debian package chromium)`);
  try {
    return await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
  } catch (e) {
    skip(`Chromium (${chromiumPath}) cannot start: ${e.message.split('\n')[0]}`);
  }
}

// Findings are counted and printed as they come; the test fails at its end if any came.
let failures = 0;
function check(ok, what, detail = '') {
  if (!ok) {
    failures++;
    console.log(`FAIL: ${what}${detail ? `\n      ${detail}` : ''}`);
  }
  return ok;
}
function same(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a === e) return true;
  let i = 0;
  if (Array.isArray(actual) && Array.isArray(expected)) {
    while (i < actual.length && JSON.stringify(actual[i]) === JSON.stringify(expected[i])) i++;
    return check(false, what, `first difference at ${i}: got ${JSON.stringify(actual[i])}, expected ${JSON.stringify(expected[i])}` +
      ` (${actual.length} against ${expected.length} entries)`);
  }
  return check(false, what, `got ${a.slice(0, 300)}, expected ${e.slice(0, 300)}`);
}

function run(name, body) {
  need('playwright-core');
  const started = Date.now();
  body().then(() => {
    console.log(`${name}: ${failures ? `${failures} finding(s)` : 'ok'} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    process.exit(failures ? 1 : 0);
  }, (e) => {
    console.log(`FAIL: ${name}: ${e.stack || e}`);
    process.exit(1);
  });
}

module.exports = { skip, need, makeArchive, truth, launch, check, same, run, edgeGames, chromiumPath, chromiumArgs };
