// The page in headless Chromium on an emulated phone: it loads, the page's Start starts the game with its
// touch controls on a canvas at the device pixel ratio, the title scene is drawn, a tap and a swipe play on
// without a page error, and the progress store synced to IndexedDB is still there after a reload. Usage: node web/page-test.mjs BUILD_DIR
// Needs Debian's chromium and puppeteer-core (scripts/test-web installs it under build/web-tools).
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, extname, resolve } from 'node:path';
import { createRequire } from 'node:module';

const dir = resolve(process.argv[2] || 'build/web');
const require = createRequire(join(resolve('build/web-tools'), 'package.json'));
const puppeteer = require('puppeteer-core');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
                '.webmanifest': 'application/manifest+json' };

const server = createServer(async (req, res) => {
  const path = new URL(req.url, 'http://127.0.0.1').pathname;
  const file = join(dir, path === '/' ? 'index.html' : path);
  if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
  try {
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(body);
  } catch { res.writeHead(404).end(); }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

const profile = await mkdtemp(join(tmpdir(), 'harvelwind-chromium-'));
const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--no-first-run', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         headless: 'new', args, userDataDir: profile });
const failures = [];
let lastLines = [];
const check = (ok, what) => { console.log(`page-test: ${ok ? 'ok' : 'FAILED'}: ${what}`); if (!ok) failures.push(what); };

async function open(page, lines) {
  page.removeAllListeners('console');
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-state="loaded"]', { timeout: 60000 });
  await page.tap('#start');
  await page.waitForSelector('body[data-state="playing"]', { timeout: 60000 });
}

try {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true,
                                   hasTouch: true, isLandscape: true },
                       userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  const lines = [];
  lastLines = lines;
  await open(page, lines);
  check(lines.some((l) => l.includes('touch controls')), 'the game started with its touch controls');
  const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
  check(canvas[0] === 844 * 2 && canvas[1] === 390 * 2, `the canvas is at the device pixel ratio (${canvas})`);
  await new Promise((ok) => setTimeout(ok, 3000));
  // Distinct colours (4 bits a channel) of a screenshot and its downsampled picture, read in the page.
  const colours = async (file) => {
    const png = (await page.screenshot({ path: file, encoding: 'base64' }));
    return page.evaluate(async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const probe = document.createElement('canvas');
      probe.width = 160; probe.height = 80;
      const c = probe.getContext('2d');
      c.drawImage(img, 0, 0, 160, 80);
      const px = c.getImageData(0, 0, 160, 80).data;
      const seen = new Set();
      let signature = '';
      for (let i = 0; i < px.length; i += 4) {
        const colour = (px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4);
        seen.add(colour);
        signature += colour.toString(16);
      }
      const at = (x, y) => { const i = (y * 160 + x) * 4; return [px[i], px[i + 1], px[i + 2]].join(','); };
      return { count: seen.size, signature, button: at(80, 55) };
    }, png);
  };
  const title = await colours(join(dir, 'page-test-title.png'));
  check(title.count > 4, `the first scene is drawn (${title.count} colours)`);
  // The game's own Start button, in the middle of the screen a little below the centre.
  await page.touchscreen.tap(422, 270);
  await new Promise((ok) => setTimeout(ok, 6000));
  // A swipe across the right half of the screen (the camera's side on a phone).
  const touch = await page.target().createCDPSession();
  const point = (x, y) => [{ x, y }];
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(600, 200) });
  for (let i = 1; i <= 10; ++i)
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(600 + 15 * i, 200) });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await new Promise((ok) => setTimeout(ok, 1000));
  const shot = join(dir, 'page-test.png');
  const played = await colours(shot);
  check(played.count > 4, `after the tap and the swipe a scene is still drawn (${played.count} colours, ${shot})`);
  check(!lines.some((l) => l.startsWith('pageerror')), 'the page raised no error while played');
  for (const l of lines.filter((l) => l.startsWith('pageerror')).slice(0, 3)) console.log('page-test: ' + l);
  const scenes = lines.filter((l) => /scene/i.test(l));
  console.log('page-test: scene lines:', scenes.slice(0, 8).join(' | '));

  // Progress: what the game wrote is synced to IndexedDB; a reload reads it back.
  await page.evaluate(() => Module._hw_page_hidden());
  await page.waitForFunction(() => document.body.dataset.synced, { timeout: 10000 });
  const before = await page.evaluate(() => {
    try { return Module.FS.stat('/progress/progress.db').size; } catch { return -1; }
  });
  check(before > 0, `the progress store is on the browser's storage (${before} bytes)`);
  const reloaded = [];
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-state="loaded"]', { timeout: 60000 });
  const after = await page.evaluate(() => {
    try { return Module.FS.stat('/progress/progress.db').size; } catch { return -1; }
  });
  check(after >= before && after > 0, `after a reload the progress store is still there (${after} bytes)`);
  void reloaded;
} catch (e) {
  failures.push(String(e));
  console.log('page-test: FAILED:', String(e).split('\n')[0]);
  console.log('page-test: the page said:\n  ' + lastLines.slice(-15).join('\n  '));
} finally {
  await browser.close();
  server.close();
  await rm(profile, { recursive: true, force: true });
}
process.exit(failures.length ? 1 : 0);
