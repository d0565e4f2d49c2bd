// The game's page in a headless browser: it boots to the home screen, plays a whole autoplay run
// to a clear (its console shows the boot, the run's LevelStart event and a cleared result line,
// and nothing is reported as an error), draws a real picture, and after a reload finds the
// progress that run stored. Prints what it measured: the time from the page's start to the home
// screen, the frames per second of the game's update alone, and the page's gzipped size.
//
//   node tests/web/page-test.mjs PAGE_FOLDER PICTURE_FOLDER
//
// Chromium is the one on PATH, or the program named by ENCORE_CHROMIUM.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFileSync, writeFileSync, mkdirSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { decodePng } from './png.mjs';

const [pageFolder, pictureFolder] = process.argv.slice(2).map((p) => p && resolve(p));
if (!pageFolder || !pictureFolder) {
  console.error('usage: node tests/web/page-test.mjs PAGE_FOLDER PICTURE_FOLDER');
  process.exit(2);
}
mkdirSync(pictureFolder, { recursive: true });

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) {
    passed++;
    console.log(`ok   ${what}`);
  } else {
    failed++;
    console.log(`FAIL ${what}`);
  }
}

// --- a static server for the page folder, on a free loopback port --------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
const files = new Map();
for (const name of ['index.html', 'encore.js', 'encore.wasm', 'encore.data']) {
  files.set('/' + name, readFileSync(join(pageFolder, name)));
}
const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://localhost').pathname;
  const body = files.get(path === '/' ? '/index.html' : path);
  if (!body) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(path) || '.html'] || 'application/octet-stream',
    'Cache-Control': 'no-store' });
  response.end(body);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const origin = `http://127.0.0.1:${server.address().port}`;

// --- the browser ---------------------------------------------------------------------------
function findChromium() {
  if (process.env.ENCORE_CHROMIUM) return process.env.ENCORE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH (set ENCORE_CHROMIUM)');
}
const profile = mkdtempSync(join(tmpdir(), 'encore-page-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(),
  headless: true,
  viewport: { width: 540, height: 960 },
  // Software WebGL 2, and none of the browser's own network traffic.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
const page = context.pages()[0] || (await context.newPage());
let consoleLines = [];
let errors = [];
page.on('console', (message) => {
  consoleLines.push(message.text());
  if (message.type() === 'error') errors.push(message.text());
});
page.on('pageerror', (error) => errors.push(String(error)));
function freshLog() {
  consoleLines = [];
  errors = [];
}
async function waitForLine(pattern, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const line = consoleLines.find((l) => pattern.test(l));
    if (line) return line;
    if (errors.length) return null;
    await page.waitForTimeout(100);
  }
  return null;
}
// After the game's start-up returned: two display frames later the first picture is on screen.
async function waitForGameFrames() {
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none',
    null, { timeout: 120000 });
  return page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now())))));
}

// How much of the canvas is drawn (not black) and with how many colours.
async function picture(name) {
  const png = await page.locator('#canvas').screenshot();
  writeFileSync(join(pictureFolder, name), png);
  const image = decodePng(png);
  const colours = new Set();
  let lit = 0;
  for (let i = 0; i < image.pixels.length; i += 4) {
    const [r, g, b] = [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
    if (r + g + b > 30) lit++;
    colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
  }
  return { lit: lit / (image.width * image.height), colours: colours.size };
}

let status = 1;
try {
  // 1. Boot to the home screen.
  freshLog();
  await page.goto(`${origin}/?seed=1`);
  const homeAt = await waitForGameFrames();
  await page.waitForTimeout(1500);
  const home = await picture('page-home.png');
  check(consoleLines.some((l) => l.includes('SaveDataManager: Load Data')), 'the game boots (its save store loads)');
  check(home.lit > 0.5 && home.colours > 50, `the home screen is drawn (${Math.round(home.lit * 100)}% lit, ${home.colours} colours)`);
  check(errors.length === 0, `no errors while booting${errors.length ? ': ' + errors.join(' | ') : ''}`);
  console.log(`measure: page start to home screen ${Math.round(homeAt)} ms`);

  // 2. A whole greedy run, watched in the page.
  freshLog();
  await page.goto(`${origin}/?watch=greedy&runs=1&seed=1`);
  await waitForGameFrames();
  const started = await waitForLine(/"event":"LevelStart"/, 120);
  check(started !== null, 'the run starts (LevelStart)');
  await page.waitForTimeout(3000);
  const running = await picture('page-run.png');
  check(running.lit > 0.5 && running.colours > 50, `the run is drawn (${Math.round(running.lit * 100)}% lit, ${running.colours} colours)`);
  const result = await waitForLine(/^run 1 .* clears 1 /, 600);
  check(result !== null && / clear /.test(result), `the run is cleared: ${result}`);
  const summary = await waitForLine(/^runs 1 {2}clears 1 {2}fails 0/, 30);
  check(summary !== null, 'the closing summary counts one clear');
  check(errors.length === 0, `no errors during the run${errors.length ? ': ' + errors.join(' | ') : ''}`);
  await page.waitForFunction(() => !Module.storingProgress(), null, { timeout: 30000 });

  // 3. Reload: the progress is read back from the browser's storage.
  freshLog();
  await page.reload();
  await waitForGameFrames();
  const stored = await page.evaluate(() => JSON.parse(FS.readFile('/saves/SaveData.json', { encoding: 'utf8' })));
  check(stored.ClearCount === 1, `after a reload the stored progress has the clear (ClearCount ${stored.ClearCount})`);
  const backup = await page.evaluate(() => FS.analyzePath('/saves/SaveData.json.bak').exists);
  check(backup, 'the previous record is kept as the backup');

  // 4. The game's update alone: headless runs in the page, timed by the game itself.
  freshLog();
  await page.goto(`${origin}/?sim=greedy&runs=3&seed=1`);
  const simLine = await waitForLine(/simulated frames\/s/, 300);
  check(simLine !== null, `headless runs in the page: ${simLine}`);
  check(errors.length === 0, `no errors in the headless runs${errors.length ? ': ' + errors.join(' | ') : ''}`);

  let gzipped = 0;
  for (const [name, body] of files) gzipped += gzipSync(body, { level: 9 }).length;
  console.log(`measure: the page is ${(gzipped / 1e6).toFixed(2)} MB gzipped (${[...files.keys()].map((n) =>
    `${n.slice(1)} ${(statSync(join(pageFolder, n)).size / 1e6).toFixed(2)} MB`).join(', ')})`);
  status = failed === 0 ? 0 : 1;
} catch (error) {
  console.log(`FAIL ${error.stack || error}`);
  failed++;
  console.log('last console lines:\n  ' + consoleLines.slice(-20).join('\n  '));
} finally {
  await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(status);
