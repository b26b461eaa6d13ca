// The web build against the native one, in the repo's benchmark style (ratios inside one run):
//   route: the bundled route played in headless Chromium (bench.html?mode=route) and by the native
//          `harvelwind play --fresh`, alternately; the page must print exactly what the native game
//          prints; reports the wall-time ratio page / native (goal: at most 3).
//   fps:   the main map's chase view (bench.html?mode=chase) and a baseline of DRAWS separate WebGL
//          draw calls (bench.html?mode=baseline) at the same canvas size, alternately; reports both
//          frame rates and their ratio (goal: the chase view at 60 frames per second).
// Usage: node bench/web/bench-web.mjs PAGE_DIR NATIVE_APP [--rounds N] [--only route|fps] [--seconds S]
//        [--size WxH] [--draws N] [--dpr R] [--level L] [--console]
//   --level L   the chase view at quality level L (0 Low .. 3 Very High; all: each in turn) instead
//               of the game's own
//   --console   the route's output also goes to the browser's console, as the game page prints it
//   --shot FILE a screenshot of the chase view (PNG) after its frames are counted
// Needs Debian's chromium and puppeteer-core (under build/web-tools). Exit status 1 when a run fails
// or the page's output differs from the native output; the figures themselves never fail it.
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve, dirname } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  if (at < 0) return fallback;
  const value = argv[at + 1];
  argv.splice(at, 2);
  return value;
};
const rounds = Math.max(1, Number(option('--rounds', '3')));
const only = option('--only', '');
const seconds = Math.max(1, Number(option('--seconds', '5')));
const [width, height] = option('--size', '1280x720').split('x').map(Number);
const draws = Number(option('--draws', '2000'));
const dpr = Number(option('--dpr', '1'));
const level = option('--level', '');
const shot = option('--shot', '');
const to_console = argv.includes('--console') ? (argv.splice(argv.indexOf('--console'), 1), true) : false;
if (argv.length !== 2 || !(width > 0 && height > 0) || (only && only !== 'route' && only !== 'fps')) {
  console.error('usage: node bench/web/bench-web.mjs PAGE_DIR NATIVE_APP [--rounds N] [--only route|fps] ' +
                '[--seconds S] [--size WxH] [--draws N] [--dpr R] [--level L] [--console] [--shot FILE]');
  process.exit(2);
}
const dir = resolve(argv[0]);
const native = resolve(argv[1]);
const here = dirname(fileURLToPath(import.meta.url));
for (const file of [join(dir, 'harvelwind_bench.js'), join(dir, 'harvelwind_bench.wasm'), native]) {
  if (!existsSync(file)) {
    console.error(`bench-web: ${file} is missing (build the native game and the web-page target harvelwind_bench)`);
    process.exit(2);
  }
}
const require = createRequire(join(resolve('build/web-tools'), 'package.json'));
const puppeteer = require('puppeteer-core');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

const server = createServer(async (req, res) => {
  const path = new URL(req.url, 'http://127.0.0.1').pathname;
  const file = path === '/bench.html' ? join(here, 'bench.html') : join(dir, path);
  if (!file.startsWith(dir) && path !== '/bench.html') { res.writeHead(403).end(); return; }
  try {
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(body);
  } catch { res.writeHead(404).end(); }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/bench.html`;

const profile = await mkdtemp(join(tmpdir(), 'harvelwind-bench-'));
const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--no-first-run', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         headless: 'new', args, userDataDir: profile,
                                         protocolTimeout: 600000 });
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b), m = s.length >> 1;
  return s.length % 2 ? s[m] : 0.5 * (s[m - 1] + s[m]);
};
const fixed = (x, digits = 2) => x.toFixed(digits);
let failed = false;
const fail = (what) => { failed = true; console.log(`bench-web: FAILED: ${what}`); };

async function open(query) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: dpr });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${base}?${query}&w=${width}&h=${height}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.hwBench && window.hwBench.state !== 'loading',
                             { timeout: 600000, polling: 100 });
  return { page, errors };
}

async function page_route() {
  const { page, errors } = await open(`mode=route${to_console ? '&console=1' : ''}`);
  await page.waitForFunction(() => window.hwBench.state === 'done', { timeout: 600000, polling: 100 });
  const result = await page.evaluate(() => window.hwBench);
  await page.close();
  result.errors = errors;
  return result;
}

function native_route() {
  const begin = process.hrtime.bigint();
  const run = spawnSync(native, ['play', '--fresh'], { encoding: 'utf8', maxBuffer: 1 << 28 });
  const ms = Number(process.hrtime.bigint() - begin) / 1e6;
  return { ms, status: run.status, out: run.stdout, err: run.stderr };
}

const lines = (text) => { const l = text.split('\n'); if (l.at(-1) === '') l.pop(); return l; };

async function bench_route() {
  const page_ms = [], load_ms = [], native_ms = [], ratios = [];
  let checked = false;
  for (let round = 0; round < rounds; ++round) {
    const first = round % 2 === 0;
    const n1 = first ? native_route() : null;
    const p = await page_route();
    const n = first ? n1 : native_route();
    if (n.status !== 0) fail(`the native route exited with ${n.status}`);
    if (p.status !== 0) fail(`the page's route exited with ${p.status}: ${p.err.slice(-3).join(' | ')}`);
    if (p.errors.length) fail(`the page raised: ${p.errors[0]}`);
    const same_out = JSON.stringify(lines(n.out)) === JSON.stringify(p.out);
    const same_err = JSON.stringify(lines(n.err)) === JSON.stringify(p.err);
    if (!same_out || !same_err) {
      const a = same_out ? lines(n.err) : lines(n.out), b = same_out ? p.err : p.out;
      let at = 0;
      while (at < a.length && at < b.length && a[at] === b[at]) ++at;
      fail(`the page's ${same_out ? 'stderr' : 'stdout'} differs from the native build's at line ${at + 1}:` +
           `\n  native: ${a[at]}\n  page:   ${b[at]}`);
    } else if (!checked) {
      console.log(`bench-web: route: the page printed what the native build prints ` +
                  `(${p.out.length} lines of output, ${p.err.length} of errors)`);
      checked = true;
    }
    page_ms.push(p.runMs);
    load_ms.push(p.loadMs);
    native_ms.push(n.ms);
    ratios.push(p.runMs / n.ms);
    console.log(`bench-web: route round ${round + 1}: native ${fixed(n.ms, 0)} ms, page ${fixed(p.runMs, 0)} ms ` +
                `(+ ${fixed(p.loadMs, 0)} ms to load), ratio ${fixed(p.runMs / n.ms)}`);
  }
  console.log(`bench-web: route: native ${fixed(median(native_ms), 0)} ms, page ${fixed(median(page_ms), 0)} ms, ` +
              `load ${fixed(median(load_ms), 0)} ms; ratio page/native ${fixed(median(ratios))} (goal <= 3)`);
}

async function frame_rate(query) {
  const { page, errors } = await open(query);
  const state = await page.evaluate(() => window.hwBench.state);
  if (state !== 'running') {
    const said = await page.evaluate(() => window.hwBench.err.slice(-5).join(' | '));
    await page.close();
    fail(`${query} did not start: ${said}`);
    return 0;
  }
  await new Promise((ok) => setTimeout(ok, 2000));
  const count = () => page.evaluate(() => [window.hwBench.frames(), performance.now(), window.hwBench.busy()]);
  const [f0, t0, b0] = await count();
  await new Promise((ok) => setTimeout(ok, seconds * 1000));
  const [f1, t1, b1] = await count();
  if (f1 > f0 && b1 > b0)
    console.log(`bench-web: ${query}: ${fixed((b1 - b0) / (f1 - f0), 1)} ms of each frame in the game's code`);
  if (shot && query.startsWith('mode=chase')) await page.screenshot({ path: shot });
  const said = await page.evaluate(() => window.hwBench.err.filter((l) => /error|warn/i.test(l)).slice(0, 3));
  await page.close();
  for (const e of errors) fail(`${query}: the page raised: ${e}`);
  for (const l of said) console.log(`bench-web: ${query}: ${l}`);
  return (f1 - f0) / ((t1 - t0) / 1000);
}

async function bench_fps(at_level) {
  const chase = [], bare = [], ratios = [];
  const seen = at_level === '' ? "the game's quality level" : `quality level ${at_level}`;
  for (let round = 0; round < rounds; ++round) {
    const first = round % 2 === 0;
    const b1 = first ? await frame_rate(`mode=baseline&draws=${draws}`) : 0;
    const c = await frame_rate(`mode=chase${at_level === '' ? '' : `&level=${at_level}`}`);
    const b = first ? b1 : await frame_rate(`mode=baseline&draws=${draws}`);
    chase.push(c);
    bare.push(b);
    ratios.push(b > 0 ? c / b : 0);
    console.log(`bench-web: fps round ${round + 1} (${seen}): chase view ${fixed(c, 1)} fps, ${draws} draw calls ` +
                `${fixed(b, 1)} fps, ratio ${fixed(b > 0 ? c / b : 0)}`);
  }
  console.log(`bench-web: fps at ${width}x${height} (device pixel ratio ${dpr}, ${seen}): chase view ` +
              `${fixed(median(chase), 1)} fps, baseline of ${draws} draw calls ${fixed(median(bare), 1)} fps; ` +
              `ratio ${fixed(median(ratios))} (goal: the chase view at 60 fps)`);
}

try {
  if (only !== 'fps') await bench_route();
  if (only !== 'route')
    for (const at_level of level === 'all' ? ['0', '1', '2', '3'] : [level]) await bench_fps(at_level);
} catch (e) {
  fail(String(e).split('\n')[0]);
} finally {
  await browser.close();
  server.close();
  await rm(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
