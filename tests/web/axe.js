// web.axe: axe-core finds no WCAG 2.2 AA violation on the archive's kinds of page: the start
// page, a review page with both badges, one whose picture is missing, a tips page, the info
// page; and the review pages' texts over the page's picture, which axe leaves open, contrast.
'use strict';
const fs = require('fs');
const path = require('path');
const { need, makeArchive, truth, launch, check, run } = require('./lib');

const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];

// What axe leaves open on a review page, the contrast of the texts set over the page's
// picture: each text's colour against the colour most of its box shows with the texts hidden,
// at least 4.5:1, 3:1 for large text (WCAG 1.4.3).
async function pictureContrast(page) {
  const texts = await page.$$eval('.seite :is(h1, h2, dt, dd)', (elements) => elements.map((element) => {
    const style = getComputedStyle(element);
    const box = element.getBoundingClientRect();
    const size = parseFloat(style.fontSize);
    return { name: element.className || element.id || element.tagName, colour: style.color.match(/\d+/g).slice(0, 3).map(Number),
      box: [box.left, box.top, box.width, box.height], large: size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700) };
  }));
  const hide = await page.addStyleTag({ content: '.seite * { color: transparent !important; }' });
  const shot = await page.screenshot({ fullPage: true });
  await hide.evaluate((style) => style.remove());
  return page.evaluate(async ({ url, texts }) => {
    const image = await new Promise((done) => { const i = new Image(); i.onload = () => done(i); i.src = url; });
    const canvas = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height });
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const luminance = (rgb) => rgb.map((v) => v / 255).map((v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4))
      .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
    return texts.map(({ name, colour, box, large }) => {
      const [left, top, width, height] = box.map(Math.round);
      const data = context.getImageData(left + scrollX, top + scrollY, Math.max(width, 1), Math.max(height, 1)).data;
      const counts = new Map();
      for (let i = 0; i < data.length; i += 4) {
        const key = `${data[i]},${data[i + 1]},${data[i + 2]}`;
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      const back = [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
      const [light, dark] = [luminance(colour), luminance(back)].sort((a, b) => b - a);
      return { name, ratio: (light + 0.05) / (dark + 0.05), needed: large ? 3 : 4.5, colour, back };
    });
  }, { url: `data:image/png;base64,${shot.toString('base64')}`, texts });
}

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
    // On a wide screen and shrunk to a phone's width, where large letters become small.
    for (const width of file.startsWith('spiele/') ? [1280, 360] : []) {
      await page.setViewportSize({ width, height: 900 });
      const contrasts = await pictureContrast(page);
      const least = contrasts.reduce((a, b) => (a.ratio / a.needed < b.ratio / b.needed ? a : b));
      console.log(`  at ${width} px: ${contrasts.length} texts over the page's picture, the closest ${least.name} at ` +
        `${least.ratio.toFixed(2)}:1 (${least.needed}:1 needed)`);
      const low = contrasts.filter(({ ratio, needed }) => ratio < needed);
      check(low.length === 0, `${name} (${file}) at ${width} px: texts over the page's picture have too little contrast`,
        low.map(({ name: text, ratio, colour, back }) => `${text}: ${ratio.toFixed(2)}:1, rgb(${colour}) on rgb(${back})`).join('\n      '));
    }
    await page.setViewportSize({ width: 1280, height: 900 });
  }
  await browser.close();
});
