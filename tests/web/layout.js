// web.layout: at 100 % zoom the review page's drawn part (.seite) stands pixel for pixel as the
// program draws the same game: its named elements on the program's boxes (PageLayout.h), and
// its picture compared with the program's own window, drawn offscreen by webtruth, with
// every box of text masked (the browser sets type its own way), and the buttons a browser
// has no use for.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { fileURLToPath } = require('url');
const { makeArchive, truth, launch, check, same, run } = require('./lib');

// The games: both badges and 83 (17 lit blocks); platinum and 82 (16); 100 (three digits);
// 0 without a picture; a missing picture (red marker); from the demo, a game without
// ratings at all (red box) and one with a rating above 100 ("--").
const chosen = [['Äpfel & Birnen'], ['äpfelkrieg'], ['Straße der Ritter'], ['STRASSENKAMPF'], ['Bildlos im Nebel'],
  ['', 'WERTUNG IS NULL'], ['', 'GRAFIK > 100']];

// Elements the archive names, and the program's box each must fill.
const named = [['.seite', 'page'], ['img.bild', 'screenshot'], ['h1#titel', 'title'], ['img.gold', 'award'],
  ['img.platin', 'award'], ['img.zusatzcd', 'extraCd']];

// Compares two pictures of equal size pixel by pixel outside the masks, in the page.
function compare({ browserPicture, programPicture, masks }) {
  const load = (url) => new Promise((done, fail) => {
    const image = new Image();
    image.onload = () => done(image);
    image.onerror = fail;
    image.src = url;
  });
  const pixels = (image) => {
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return context.getImageData(0, 0, image.width, image.height).data;
  };
  return Promise.all([load(browserPicture), load(programPicture)]).then(([a, b]) => {
    if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
    const p = pixels(a);
    const q = pixels(b);
    const masked = (x, y) => masks.some(([left, top, width, height]) => x >= left && x < left + width && y >= top && y < top + height);
    const differ = { count: 0, box: null, first: [] };
    for (let y = 0; y < a.height; y++) {
      for (let x = 0; x < a.width; x++) {
        const i = 4 * (y * a.width + x);
        if ((p[i] === q[i] && p[i + 1] === q[i + 1] && p[i + 2] === q[i + 2]) || masked(x, y)) continue;
        differ.count++;
        const box = differ.box || [x, y, x, y];
        differ.box = [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)];
        if (differ.first.length < 4) differ.first.push(`(${x},${y}) browser ${p.slice(i, i + 3).join('/')} program ${q.slice(i, i + 3).join('/')}`);
      }
    }
    return differ;
  });
}

run('web.layout', async () => {
  const archive = makeArchive();
  const boxes = truth('seite');
  const byTitle = truth('tabelle', archive.folder).orders.TITEL;
  const games = chosen.map(([title, where]) => {
    if (title) return byTitle.findIndex(([t]) => t === title);
    const [found, issue] = execFileSync('sqlite3', ['-separator', '\t', path.join(archive.folder, 'spdex_d.cds'),
      `SELECT TITEL, IFNULL(AUSGABE, '') FROM records WHERE ${where} LIMIT 1`]).toString('utf8').replace(/\n$/, '').split('\t');
    return byTitle.findIndex(([t, i]) => t === found && i === issue);
  });
  check(games.every((row) => row >= 0), 'the chosen games are in the table', JSON.stringify(games));
  const drawn = fs.mkdtempSync(path.join(os.tmpdir(), 'spieldex-seiten-'));
  process.on('exit', () => fs.rmSync(drawn, { recursive: true, force: true }));
  execFileSync(process.env.SPIELDEX_WEBTRUTH, ['bild', archive.folder, drawn, ...games.map(String)]);

  // Text: the boxes of values, labels and the heading, rating numbers up to their first
  // block, each a pixel wider all round (the browser's glyphs sit up to a pixel off Qt's);
  // "Beenden" and the minimise button, which a browser has no use for, with their shadows.
  const grown = (by) => ([left, top, width, height]) => [left - by, top - by, width + 2 * by, height + 2 * by];
  const masks = [boxes.title, ...boxes.facts, ...boxes.factLabels, ...boxes.hardware, ...boxes.hardwareLabels,
    ...boxes.ratingLabels, boxes.ratingHeading, boxes.overallLabel, boxes.overallNumber,
    ...boxes.ratingNumbers.map(([left, top, , height], row) => [left, top, boxes.ratingBlocks[row][0][0] - left, height])]
    .map(grown(1)).concat([boxes.quit, boxes.minimise].map(grown(2)));

  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 }, deviceScaleFactor: 1 });
  await page.goto(archive.url('index.html'));
  const links = await page.$$eval('#spiele tbody tr', (rows) => rows.map((row) => row.cells[0].querySelector('a').getAttribute('href')));
  for (const row of games.filter((row) => row >= 0)) {
    const name = `${links[row]} (${byTitle[row][0]})`;
    await page.goto(archive.url(links[row]));
    await page.evaluate(() => document.fonts.ready);
    await page.waitForFunction(() => [...document.images].every((image) => image.complete));
    const placed = await page.evaluate((list) => {
      const origin = document.querySelector('.seite').getBoundingClientRect();
      return list.map(([selector]) => {
        const element = document.querySelector(selector);
        if (!element) return null;
        const box = element.getBoundingClientRect();
        return [box.left - origin.left, box.top - origin.top, box.width, box.height];
      }).concat([[origin.left, origin.top]]);
    }, named);
    const origin = placed.pop();
    named.forEach(([selector, box], i) => {
      if (placed[i] !== null) same(placed[i], boxes[box], `${name}: ${selector} on the program's ${box} box`);
    });
    const browserPicture = await page.screenshot({ clip: { x: origin[0], y: origin[1], width: 640, height: 480 } });
    const differ = await page.evaluate(compare, {
      browserPicture: `data:image/png;base64,${browserPicture.toString('base64')}`,
      programPicture: `data:image/png;base64,${fs.readFileSync(path.join(drawn, `${row}.png`)).toString('base64')}`,
      masks,
    });
    check(!differ.size && differ.count === 0, `${name}: the page's picture outside the text is the program's`,
      differ.size ? `sizes ${differ.size}` : `${differ.count} pixels differ within [left, top, right, bottom] ${differ.box}: ${differ.first.join('; ')}`);
    if (differ.count && process.env.SPIELDEX_WEB_PICTURES) { // kept for a look where asked for
      fs.writeFileSync(path.join(process.env.SPIELDEX_WEB_PICTURES, `browser-${row}.png`), browserPicture);
      fs.copyFileSync(path.join(drawn, `${row}.png`), path.join(process.env.SPIELDEX_WEB_PICTURES, `program-${row}.png`));
    }
  }

  // On a screen of two device pixels to the CSS pixel every skin picture comes at 2x.
  const sharp = await browser.newPage({ viewport: { width: 1280, height: 900 }, deviceScaleFactor: 2 });
  await sharp.goto(archive.url(links[games[0]]));
  await sharp.waitForFunction(() => [...document.images].every((image) => image.complete));
  const pngWidth = (url) => fs.readFileSync(fileURLToPath(url)).readUInt32BE(16);
  const blurred = (await sharp.$$eval('.seite img[src*="bilder/"]', (images) => images.map((image) => [image.currentSrc, image.width])))
    .filter(([url, width]) => !/@2x\.png$/.test(url) || pngWidth(url) !== 2 * width)
    .map(([url, width]) => `${url.replace(/^.*\/WEB\//, '')} for ${width} px`);
  check(blurred.length === 0, 'at 2 device pixels the skin pictures are the 2x ones', blurred.join(', '));
  await browser.close();
});
