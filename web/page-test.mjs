// The page in headless Chromium on an emulated phone, played with touch only: the page's Start starts
// the game with its touch controls on a canvas at the device pixel ratio; a tap on the game's Start
// reaches the loading screen and the map; the car is driven through a mission to its finish by holding
// the on-screen pedals and steering (read the car and the next checkpoint, hold the controls, again
// every ~100 ms); the coins rise; after a reload they are still there (IndexedDB); on foot a swipe
// turns the camera; screenshots show the drawn scenes; the page raises no error.
// Usage: node web/page-test.mjs BUILD_DIR   (PAGE_TEST_VERBOSE=1: the drive second by second)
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
const lines = [];
const check = (ok, what) => { console.log(`page-test: ${ok ? 'ok' : 'FAILED'}: ${what}`); if (!ok) failures.push(what); };
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const started = Date.now();
const verbose = Boolean(process.env.PAGE_TEST_VERBOSE);
const seconds = () => ((Date.now() - started) / 1000).toFixed(0);

/// Thrown for a step that cannot go on; the message says what was awaited and what was seen.
class Stuck extends Error {}

const page = await browser.newPage();
const touch = await page.target().createCDPSession();
const state = () => page.evaluate(() => window.hw_page_state && window.hw_page_state());

/// Polls the game's state until `test(state)` holds, or fails after `timeout_ms` naming `what`.
async function until(what, test, timeout_ms) {
  const end = Date.now() + timeout_ms;
  let last = null;
  while (Date.now() < end) {
    last = await state();
    if (last && test(last)) return last;
    await sleep(100);
  }
  throw new Stuck(`${what} within ${timeout_ms / 1000} s (last seen: scene ${last && last.scene}, ` +
                  `buttons ${last ? last.buttons.map((b) => b.label).join(', ') : '-'})`);
}

const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
const button = (s, label) => s.buttons.find((b) => b.label === label);

/// A real tap (touchstart, touchend) on the game's button with the label `label`, at its place.
async function tap_button(label, timeout_ms = 15000) {
  const s = await until(`the button "${label}" on screen`, (s) => button(s, label), timeout_ms);
  const at = centre(button(s, label));
  await page.touchscreen.tap(at.x, at.y);
  return s;
}

/// Fingers held on the touch driving controls, by control name; changed with CDP touch events: a
/// touchStart lists every finger down with the new one (the browser presses the ones it did not
/// have), a touchEnd lists the finger that lifts.
const held = new Map();
let next_finger = 1;
async function hold(names, controls) {
  const wanted = new Set(names.filter((n) => controls.some((c) => c.name === n)));
  const points = () => [...held.values()].map((f) => ({ x: f.x, y: f.y, id: f.id }));
  for (const name of [...held.keys()])
    if (!wanted.has(name)) {
      const { x, y, id } = held.get(name);
      held.delete(name);
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x, y, id }] });
    }
  for (const name of wanted)
    if (!held.has(name)) {
      const at = centre(controls.find((c) => c.name === name));
      held.set(name, { ...at, id: next_finger++ });
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points() });
    }
}
const let_go = () => hold([], []);

/// Distinct colours (4 bits a channel) of a screenshot, read in the page, and the screenshot saved.
async function colours(file) {
  const png = await page.screenshot({ encoding: 'base64' });
  await import('node:fs/promises').then((fs) => fs.writeFile(file, Buffer.from(png, 'base64')));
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
    for (let i = 0; i < px.length; i += 4) seen.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
    return seen.size;
  }, png);
}

async function open_page(reload) {
  if (reload) await page.reload({ waitUntil: 'load' });
  else await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-state="loaded"]', { timeout: 60000 });
  await page.tap('#start');
  await page.waitForSelector('body[data-state="playing"]', { timeout: 60000 });
  await until('the start-up screen', (s) => s.scene === 'start', 15000);
}

/// Compass bearing (0 north, +z; 90 east) from `a` to `b`, and the signed turn from heading `h`.
const bearing = (a, b) => (Math.atan2(b.x - a.x, b.z - a.z) * 180 / Math.PI + 360) % 360;
const turn = (from, to) => ((to - from + 540) % 360) - 180;

/// Drives the map's first mission with the touch controls until its finish panel shows.
async function drive_mission(timeout_ms) {
  const end = Date.now() + timeout_ms;
  const taps = { 'Skip intro': 0, 'Got it': 0, 'Start mission': 0, 'Drive on': 0 };
  let said_at = 0, last = null, reached = new Set(), moved_at = Date.now(), last_spot = null, reverse_until = 0;
  while (Date.now() < end) {
    const s = await state();
    last = s;
    if (s.scene !== 'DemoGlobalMap') throw new Stuck(`the map left for "${s.scene}" while driving`);
    if (button(s, 'Replay') && button(s, 'Continue to garage')) { await let_go(); return { s, reached }; }
    if (button(s, 'Try again') || button(s, 'Retry'))
      throw new Stuck(`the mission failed (${s.buttons.map((b) => b.label).join(', ')}) near ` +
                      `${s.player && `${s.player.x.toFixed(0)}, ${s.player.z.toFixed(0)}`}`);
    const prompt = Object.keys(taps).find((label) => button(s, label) && Date.now() - taps[label] > 1500);
    if (prompt) {
      await let_go();
      taps[prompt] = Date.now();
      const at = centre(button(s, prompt));
      await page.touchscreen.tap(at.x, at.y);
      console.log(`page-test: ${seconds()} s: tapped "${prompt}"`);
      await sleep(300);
      continue;
    }
    if (!s.player || s.player.kind !== 'car' || !s.target || s.controls.length === 0) {
      await let_go();
      await sleep(100);
      continue;
    }
    if (!reached.has(s.target.path)) {
      reached.add(s.target.path);
      console.log(`page-test: ${seconds()} s: heading for ${s.target.path}`);
    }
    const here = { x: s.player.x, z: s.player.z };
    if (!last_spot || Math.hypot(here.x - last_spot.x, here.z - last_spot.z) > 1) { last_spot = here; moved_at = Date.now(); }
    if (s.time_scale >= 0.5 && Date.now() - moved_at > 4000) { reverse_until = Date.now() + 1500; moved_at = Date.now(); }
    const error = turn(s.player.heading, bearing(s.player, s.target));
    if (verbose && Date.now() - said_at > 1000) {
      said_at = Date.now();
      console.log(`page-test: ${seconds()} s: car ${here.x.toFixed(1)}, ${here.z.toFixed(1)} heading ` +
                  `${s.player.heading.toFixed(0)}, target ${bearing(s.player, s.target).toFixed(0)} deg, ` +
                  `time scale ${s.time_scale}, holding ${[...held.keys()].join('+') || 'nothing'}`);
    }
    const steer = Math.abs(error) < 6 ? [] : [error > 0 ? 'Right' : 'Left'];
    if (Date.now() < reverse_until) await hold(['Brake', ...(steer.length ? [steer[0] === 'Right' ? 'Left' : 'Right'] : [])], s.controls);
    else await hold(['Accelerate', ...steer], s.controls);
    await sleep(100);
  }
  await let_go();
  throw new Stuck(`the mission's finish within ${timeout_ms / 1000} s (last seen: ` +
                  `${last && JSON.stringify({ player: last.player, target: last.target, time_scale: last.time_scale })})`);
}

try {
  await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true,
                                   hasTouch: true, isLandscape: true },
                       userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  // PAGE_TEST_CPU_SLOWDOWN=4 plays on a phone four times slower (fewer, longer frames).
  if (process.env.PAGE_TEST_CPU_SLOWDOWN)
    await touch.send('Emulation.setCPUThrottlingRate', { rate: Number(process.env.PAGE_TEST_CPU_SLOWDOWN) });
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  await open_page(false);
  check(lines.some((l) => l.includes('touch controls')), 'the game started with its touch controls');
  const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
  check(canvas[0] === 844 * 2 && canvas[1] === 390 * 2, `the canvas is at the device pixel ratio (${canvas})`);
  const title = await colours(join(dir, 'page-test-title.png'));
  check(title > 4, `the start-up screen is drawn (${title} colours)`);

  await tap_button('Start');
  await until('the loading screen after a tap on Start', (s) => s.scene === 'loading', 15000);
  check(true, 'a tap on the game\'s Start reaches the loading screen');
  const map = await until('the map after the loading screen', (s) => s.scene === 'DemoGlobalMap', 60000);
  check(true, `the map follows (${seconds()} s)`);
  const coins_before = map.coins;
  const { s: finished, reached } = await drive_mission(120000);
  const finished_at = await page.evaluate(() => Date.now());
  check(reached.size >= 3, `a mission was driven with touch to its finish past ${reached.size} course triggers (${seconds()} s)`);
  const shot = await colours(join(dir, 'page-test-map.png'));
  check(shot > 16, `the finished mission's scene is drawn (${shot} colours, ${join(dir, 'page-test-map.png')})`);
  check(finished.coins > coins_before, `the coins rose (${coins_before} -> ${finished.coins})`);

  const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(sound === 'running', `the sound plays after the first taps (audio ${sound})`);

  // Progress: the store's write batch reaches IndexedDB within about a second, without a hide.
  await page.waitForFunction((after) => Number(document.body.dataset.synced || 0) > after, { timeout: 10000 },
                             finished_at);
  check(true, 'the progress was synced to the browser storage after the finish');
  await open_page(true);
  const again = await state();
  check(again.coins === finished.coins, `after a reload the coins are still there (${again.coins})`);

  await tap_button('Main menu');
  await until('the main menu', (s) => s.scene === 'maine menu', 15000);
  await tap_button('On foot');
  const foot = await until('the on-foot scene with its camera', (s) => s.scene === 'on-foot' && s.camera && s.player, 15000);
  check(foot.player.kind === 'character', 'on foot the player is the character');
  await sleep(1500);
  const yaw_before = (await state()).camera.yaw;
  // One finger 24 CSS pixels to the right: at 3 degrees a screen pixel a turn well short of a whole
  // one, even when a physics step misses some of the moves.
  const point = (x, y) => [{ x, y, id: 99 }];
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(500, 200) });
  for (let i = 1; i <= 8; ++i) {
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(500 + 3 * i, 200) });
    await sleep(60);
  }
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(500);
  const yaw_after = (await state()).camera.yaw;
  const swiped = turn(yaw_before, yaw_after);
  check(swiped > 10, `a swipe to the right turned the on-foot camera to the right (yaw ${yaw_before.toFixed(1)} -> ${yaw_after.toFixed(1)})`);
  const walk = await colours(join(dir, 'page-test.png'));
  check(walk > 16, `the on-foot scene is drawn (${walk} colours, ${join(dir, 'page-test.png')})`);
  // A hidden page (another app in front) copies the progress to IndexedDB at once.
  const before_hide = await page.evaluate(() => Number(document.body.dataset.synced || 0));
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    delete document.visibilityState;
  });
  // Well inside the second the copy after a write batch waits, so only the hide can have started it.
  await page.waitForFunction((before) => Number(document.body.dataset.synced || 0) > before, { timeout: 800 },
                             before_hide);
  check(true, 'hiding the page syncs the progress at once');
  check(!lines.some((l) => l.startsWith('pageerror')), 'the page raised no error while played');
  for (const l of lines.filter((l) => l.startsWith('pageerror')).slice(0, 3)) console.log('page-test: ' + l);
} catch (e) {
  failures.push(String(e));
  console.log(`page-test: FAILED after ${seconds()} s:`, e instanceof Stuck ? `no ${e.message}` : String(e).split('\n')[0]);
  console.log('page-test: the page said:\n  ' + lines.slice(-15).join('\n  '));
} finally {
  await browser.close();
  server.close();
  await rm(profile, { recursive: true, force: true });
}
console.log(`page-test: ${failures.length ? failures.length + ' failed' : 'all passed'} in ${seconds()} s`);
process.exit(failures.length ? 1 : 0);
