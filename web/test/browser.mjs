// The browser build played in a real browser: Debian's chromium, headless, drawing WebGL 2 on the
// CPU, at a phone's viewport with touch. Each check opens the site in a fresh browser profile
// (its own storage and service worker) from a server of its own on 127.0.0.1, and reads the
// game's `tallgrass` signals and the screen's pixels.
//
//   node browser.mjs SITE_DIR NATIVE_TALLGRASS SCREENSHOT_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';
import { serve } from './server.mjs';

const [siteDir, nativeExe, shotDir] = process.argv.slice(2);
if (!siteDir || !nativeExe || !shotDir) {
  console.error('usage: browser.mjs SITE_DIR NATIVE_TALLGRASS SCREENSHOT_DIR');
  process.exit(2);
}
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';
const kPhone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kMatchArgs = process.env.TALLGRASS_WEB_MATCH || '--autoplay --role seeker --matches 1 --seed 3';
const kRatioGoal = 1.5;
const kWasmGzipGoalMb = 2;
const kSeekColor = [217, 89, 64];  // the Seek button's red

// --- Small helpers ---------------------------------------------------------------------------

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function expect(ok, message) {
  if (!ok) throw new Error(message);
}

// Timings on a shared machine are the work plus whatever else ran: the fastest of a few runs is
// the closest to the work alone.
const kRuns = 9;
const fastest = (values) => Math.min(...values);

async function grab(page) {
  const png = Buffer.from(await page.screenshot({ type: 'png', captureBeyondViewport: false }));
  return Object.assign(decodePng(png), { png });
}

function meanLuma(img, box = null) {
  const [x0, y0, x1, y1] = box || [0, 0, img.width, img.height];
  let sum = 0, n = 0;
  for (let y = y0; y < y1; y += 2)
    for (let x = x0; x < x1; x += 2) {
      const i = (y * img.width + x) * 4;
      sum += 0.2126 * img.rgba[i] + 0.7152 * img.rgba[i + 1] + 0.0722 * img.rgba[i + 2];
      ++n;
    }
  return sum / n;
}

// How varied the picture is: 0 for a screen of one colour.
function spread(img) {
  const seen = new Set();
  for (let i = 0; i < img.rgba.length; i += 4 * 97) seen.add((img.rgba[i] >> 4) * 256 + (img.rgba[i + 1] >> 4) * 16 + (img.rgba[i + 2] >> 4));
  return seen.size;
}

// The share of pixels in the box that changed by more than a little.
function changed(a, b, box) {
  const [x0, y0, x1, y1] = box;
  let moved = 0, n = 0;
  for (let y = y0; y < y1; y += 2)
    for (let x = x0; x < x1; x += 2) {
      const i = (y * a.width + x) * 4;
      const d = Math.max(Math.abs(a.rgba[i] - b.rgba[i]), Math.abs(a.rgba[i + 1] - b.rgba[i + 1]), Math.abs(a.rgba[i + 2] - b.rgba[i + 2]));
      if (d > 24) ++moved;
      ++n;
    }
  return moved / n;
}

// The box of pixels near a colour, in device pixels, or null.
function findColor(img, rgb, tolerance = 18) {
  let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1, n = 0;
  for (let y = 0; y < img.height; y += 2)
    for (let x = 0; x < img.width; x += 2) {
      const i = (y * img.width + x) * 4;
      if (Math.abs(img.rgba[i] - rgb[0]) <= tolerance && Math.abs(img.rgba[i + 1] - rgb[1]) <= tolerance && Math.abs(img.rgba[i + 2] - rgb[2]) <= tolerance) {
        x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
        ++n;
      }
    }
  return n >= 50 ? { x0, y0, x1, y1, n } : null;
}

// --- The browser and the pages ---------------------------------------------------------------

const problems = [];  // page errors, console errors and failed requests, by check
let current = '';

async function launch() {
  return puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-dev-shm-usage', '--no-first-run', '--mute-audio'],
    protocolTimeout: 300000,
  });
}

// A page at the phone's size in a fresh profile, its errors noted against the running check.
async function openPage(browser, { viewport = kPhone, before = null } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(120000);
  await page.setViewport(viewport);
  const check = current;
  const note = (what) => problems.push(`${check}: ${what}`);
  page.on('pageerror', (e) => note(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') note(`console error: ${m.text()}`);
  });
  page.on('requestfailed', (r) => {
    const why = r.failure() ? r.failure().errorText : '';
    if (!/ERR_ABORTED|ERR_INTERNET_DISCONNECTED/.test(why)) note(`request failed: ${r.url()} ${why}`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400) note(`HTTP ${r.status()}: ${r.url()}`);
  });
  if (before) await before(page);
  return { context, page };
}

function query(args) {
  return args ? `?args=${encodeURIComponent(args)}` : '';
}

async function signals(page) {
  return page.evaluate(() => (window.tallgrassPage ? window.tallgrassPage.signals : []));
}

// Waits for a signal (and, for `screen`, its window) seen after the first `after` signals;
// gives the count of signals up to the one found.
async function waitSignal(page, signal, { name = null, after = 0, timeout = 120000 } = {}) {
  try {
    const found = await page.waitForFunction(
      (signal, name, after) => {
        const p = window.tallgrassPage;
        const i = p ? p.signals.findIndex((s, i) => i >= after && s.signal === signal && (name === null || s.name === name)) : -1;
        return i >= 0 ? i + 1 : 0;
      },
      { timeout, polling: 100 },
      signal,
      name,
      after
    );
    return found.jsonValue();
  } catch (e) {
    const seen = (await signals(page).catch(() => [])).filter((s) => s.signal !== 'fps').map((s) => s.name || s.signal);
    const shown = await page.evaluate(() => document.getElementById('message').hidden ? '' : document.getElementById('message').innerText).catch(() => '');
    throw new Error(`no '${signal}${name ? ' ' + name : ''}' signal within ${timeout / 1000} s (seen: ${seen.join(', ') || 'none'})${shown ? `; the page shows: ${shown.slice(0, 400)}` : ''}`);
  }
}

async function waitExit(page, timeout) {
  await page.waitForFunction(() => window.tallgrassPage && window.tallgrassPage.exitStatus !== null, { timeout, polling: 100 });
  return page.evaluate(() => window.tallgrassPage);
}

async function messageShown(page) {
  return page.evaluate(() => {
    const m = document.getElementById('message');
    const box = m.getBoundingClientRect();
    return m.hidden || box.width === 0 ? null : m.innerText;
  });
}

// --- The checks ------------------------------------------------------------------------------

const results = [];
const numbers = [];

// TALLGRASS_WEB_ONLY=REGEX runs only the checks whose names match (and what they need).
const only = process.env.TALLGRASS_WEB_ONLY ? new RegExp(process.env.TALLGRASS_WEB_ONLY) : null;

async function check(name, body) {
  if (only && !only.test(name)) return;
  current = name;
  const before = problems.length;
  const started = Date.now();
  try {
    await body();
    const mine = problems.slice(before);
    if (mine.length) throw new Error(mine.join('\n    '));
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.message.split('\n')[0]}`);
    for (const line of e.message.split('\n').slice(1)) console.log(`  ${line}`);
  }
}

async function main() {
  fs.mkdirSync(shotDir, { recursive: true });
  const server = await serve(siteDir);
  const site = server.url;
  const browser = await launch();
  console.log(`web: ${await browser.version()} at ${site}`);
  let seek = null;  // the Seek button's box on the role screen, in device pixels
  let play = null;  // the page of the match started with Seek

  await check('the role screen appears', async () => {
    const { page } = await openPage(browser);
    play = page;
    await page.goto(site, { waitUntil: 'load' });
    await waitSignal(page, 'ready');
    await waitSignal(page, 'first-frame');
    await waitSignal(page, 'screen', { name: 'role' });
    await sleep(1500);  // the windows fade in
    const img = await grab(page);
    fs.writeFileSync(path.join(shotDir, 'phone-role.png'), img.png);
    expect(img.width === kPhone.width * 2 && img.height === kPhone.height * 2, `screenshot is ${img.width}x${img.height}, not the phone's 780x1688`);
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    expect(size[0] === 780 && size[1] === 1688, `the canvas draws at ${size.join('x')}, not 780x1688 (CSS size x devicePixelRatio)`);
    expect(spread(img) >= 12, `the role screen is nearly blank (${spread(img)} colours)`);
    seek = findColor(img, kSeekColor);
    expect(seek, 'no Seek button on the role screen');
    const p = await page.evaluate(() => window.tallgrassPage);
    numbers.push(`time web/first_frame_ms: ${Math.round(p.firstFrameMs)} (at 390x844 @2x, no goal)`);
  });

  await check('a tap on Seek starts the countdown', async () => {
    expect(play && seek, 'no role screen to tap on');
    const n = (await signals(play)).length;
    await play.touchscreen.tap((seek.x0 + seek.x1) / 4, (seek.y0 + seek.y1) / 4);
    await waitSignal(play, 'screen', { name: 'countdown', after: n, timeout: 10000 });
  });

  await check('a drag moves the seeker', async () => {
    expect(play, 'no match to drag in');
    await waitSignal(play, 'screen', { name: 'match', timeout: 30000 });
    await sleep(500);
    const box = [156, 338, 624, 1350];  // the middle of the screen, where the camera keeps the seeker
    const a = await grab(play);
    await sleep(1200);
    const b = await grab(play);
    const still = changed(a, b, box);
    await play.touchscreen.touchStart(195, 560);
    for (let i = 1; i <= 12; ++i) {
      await play.touchscreen.touchMove(195, 560 - 12 * i);
      await sleep(30);
    }
    await sleep(1200);
    const c = await grab(play);
    await play.touchscreen.touchEnd();
    fs.writeFileSync(path.join(shotDir, 'phone-match.png'), c.png);
    const fps = await play.evaluate(() => window.tallgrassPage.fps);
    numbers.push(`rate web/fps: ${fps === null ? 'none' : fps} (in a match at 390x844 @2x, SwiftShader, no goal)`);
    const moved = changed(b, c, box);
    expect(moved > 0.05 && moved > 2 * still, `the drag changed ${(moved * 100).toFixed(1)}% of the middle, standing still ${(still * 100).toFixed(1)}%`);
  });

  await check('hiding the page opens the pause window', async () => {
    expect(play, 'no match to pause');
    const n = (await signals(play)).length;
    const before = await grab(play);
    const other = await play.browserContext().newPage();
    await other.bringToFront();
    await play.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 10000 });
    await sleep(500);
    await play.bringToFront();
    await other.close();
    await waitSignal(play, 'screen', { name: 'pause', after: n, timeout: 15000 });
    await sleep(800);
    const after = await grab(play);
    fs.writeFileSync(path.join(shotDir, 'phone-pause.png'), after.png);
    const l0 = meanLuma(before), l1 = meanLuma(after);
    expect(l1 < 0.85 * l0, `the screen did not darken under the pause window (mean light ${l0.toFixed(0)} -> ${l1.toFixed(0)})`);
  });
  await check('Fullscreen from the pause window', async () => {
    expect(play && seek, 'no pause window to press Fullscreen in');
    // The pause window's buttons sit on the screen's middle line, Fullscreen 210 units below it.
    const unit = (seek.x1 - seek.x0 + 2) / 640;
    await play.touchscreen.tap(195, (1688 / 2 + 210 * unit) / 2);
    const on = () => play.waitForFunction(() => document.fullscreenElement !== null, { timeout: 3000 }).then(() => true, () => false);
    if (await on()) return;
    // Tell a request left for the next input event (the browser allows one only in a touch's
    // wake) from none at all: the player would see nothing until touching again.
    await play.touchscreen.tap(195, 260);
    throw new Error(await on()
      ? 'fullscreen came on only at the next touch, not at the press of Fullscreen'
      : 'no fullscreen after the press of Fullscreen');
  });
  if (play) await play.browserContext().close();

  await check('the loading bar counts up while the files arrive', async () => {
    const { context, page } = await openPage(browser);
    // A slow line (about 8 Mbit/s), so that the download takes a few seconds.
    await page.emulateNetworkConditions({ download: 1000000, upload: 100000, latency: 20 });
    const seen = new Set();
    const loading = page.goto(site, { waitUntil: 'load' });
    const deadline = Date.now() + 60000;
    while (Date.now() < deadline) {
      const text = await page.evaluate(() => (document.getElementById('loading-text') || {}).textContent || '').catch(() => '');
      const m = /(\d+)%/.exec(text);
      if (m) seen.add(Number(m[1]));
      if (await page.evaluate(() => window.tallgrassPage && window.tallgrassPage.firstFrameMs !== null).catch(() => false)) break;
      await sleep(100);
    }
    await loading;
    await page.emulateNetworkConditions(null);
    const between = [...seen].filter((p) => p > 0 && p < 100);
    expect(between.length >= 3, `the bar showed ${[...seen].sort((a, b) => a - b).join(', ') || 'no'} percent`);
    expect(await page.evaluate(() => document.getElementById('loading').classList.contains('done')), 'the loading screen stays after the first frame');
    await context.close();
  });

  await check('a turn to landscape redraws at the new size', async () => {
    const { context, page } = await openPage(browser);
    await page.goto(site, { waitUntil: 'load' });
    await waitSignal(page, 'screen', { name: 'role' });
    const turned = { ...kPhone, width: kPhone.height, height: kPhone.width, isLandscape: true };
    await page.setViewport(turned);
    await page.waitForFunction(() => canvas.width === 1688 && canvas.height === 780, { timeout: 10000 });
    await sleep(1500);
    const img = await grab(page);
    fs.writeFileSync(path.join(shotDir, 'phone-landscape.png'), img.png);
    const button = findColor(img, kSeekColor);
    expect(button, 'no Seek button on the landscape screen');
    // A picture stretched from the portrait one would widen the button; one laid out anew keeps it.
    const aspect = (button.x1 - button.x0) / (button.y1 - button.y0), expected = 640 / 150;
    expect(Math.abs(aspect / expected - 1) < 0.2, `the Seek button is ${aspect.toFixed(2)} times as wide as high, not ${expected.toFixed(2)}`);
    await context.close();
  });

  await check('Photo downloads a PNG', async () => {
    expect(seek, 'no role screen seen, so no scale to find Photo by');
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tallgrass-photo-'));
    const { context, page } = await openPage(browser);
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, browserContextId: context.id, eventsEnabled: true });
    await page.goto(site, { waitUntil: 'load' });
    await waitSignal(page, 'screen', { name: 'role' });
    await sleep(1500);
    // Photo sits at the bottom right, 150 x 105 layout units in from the corner; the Seek button
    // (640 units wide) gives the units' size.
    const unit = (seek.x1 - seek.x0 + 2) / 640;
    const n = (await signals(page)).length;
    await page.touchscreen.tap((780 - 150 * unit) / 2, (1688 - 105 * unit) / 2);
    await waitSignal(page, 'photo', { after: n, timeout: 15000 });
    let file = null;
    for (let i = 0; i < 100 && !file; ++i) {
      file = fs.readdirSync(folder).find((f) => !f.endsWith('.crdownload'));
      if (!file) await sleep(100);
    }
    expect(file, 'no file was downloaded');
    const bytes = fs.readFileSync(path.join(folder, file));
    expect(/\.png$/i.test(file), `the download is named '${file}', not *.png`);
    const img = decodePng(bytes);
    expect(img.width === 780 && img.height === 1688, `the photo is ${img.width}x${img.height}, not the screen's 780x1688`);
    expect(spread(img) >= 12, 'the photo is nearly blank');
    await context.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  await check('a reload after a win keeps the new Level', async () => {
    // The windowed autoplay plays on the wall clock, so a loaded machine may lose seed 3's
    // match: up to three tries, each a page of its own, until one wins.
    const { context, page } = await openPage(browser, { viewport: { ...kPhone, deviceScaleFactor: 1 } });
    let wins = 0;
    for (let attempt = 0; attempt < 3 && wins === 0; ++attempt) {
      await page.goto(site + query(kMatchArgs), { waitUntil: 'load' });
      const end = await page.waitForFunction(
        () => (window.tallgrassPage || { signals: [] }).signals.find((x) => x.signal === 'screen' && (x.name === 'won' || x.name === 'lost')),
        { timeout: 240000, polling: 200 }
      );
      if ((await end.jsonValue()).name !== 'won') continue;
      // The raised Level is written back at the match's end, around the win window's opening.
      await sleep(2000);
      const seen = await signals(page);
      const ended = seen.findIndex((x) => x.name === 'match');
      expect(seen.slice(ended).some((x) => x.signal === 'saved'), 'nothing was written back at the win');
      expect(!seen.some((x) => x.signal === 'save-failed'), 'a write-back failed');
      wins = 1;
    }
    expect(wins === 1, 'the autoplay lost three matches of seed 3 in a row');
    await page.goto(site, { waitUntil: 'load' });
    await waitSignal(page, 'ready');
    await waitSignal(page, 'screen', { name: 'role' });
    // The preferences the game reads back at start: found wherever the data folder is mounted.
    const prefs = await page.evaluate(() => {
      const found = [];
      const walk = (dir) => {
        for (const name of FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const p = (dir === '/' ? '' : dir) + '/' + name;
          if (['/dev', '/proc', '/assets'].includes(p)) continue;
          const st = FS.stat(p);
          if (FS.isDir(st.mode)) walk(p);
          else if (name === 'prefs.json') found.push([p, FS.readFile(p, { encoding: 'utf8' })]);
        }
      };
      walk('/');
      return found;
    });
    expect(prefs.length === 1, `expected one prefs.json, found ${prefs.length}`);
    const level = JSON.parse(prefs[0][1]).Level;
    expect(level === 2, `${prefs[0][0]} holds Level ${level} after one win from a fresh profile, not 2`);
    await context.close();
  });

  await check('an offline reload starts the game', async () => {
    const { context, page } = await openPage(browser);
    await page.goto(site, { waitUntil: 'load' });
    await waitSignal(page, 'first-frame');
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, { timeout: 60000 });
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      return names.length === 1 ? [names[0], (await (await caches.open(names[0])).keys()).length] : [names.join(' '), 0];
    });
    const site_files = fs.readdirSync(siteDir, { recursive: true }).filter((f) => fs.statSync(path.join(siteDir, f)).isFile() && f !== 'sw.js');
    expect(cached[1] === site_files.length, `the cache '${cached[0]}' holds ${cached[1]} files, the site ${site_files.length}`);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await waitSignal(page, 'ready', { timeout: 60000 });
    await waitSignal(page, 'first-frame', { timeout: 60000 });
    await page.setOfflineMode(false);
    await context.close();
  });

  await check("a new build's files replace the cached ones", async () => {
    // A copy of the site, served apart, then changed as a new build changes it: another page
    // and another cache name in the worker.
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tallgrass-site-'));
    fs.cpSync(siteDir, copy, { recursive: true });
    const other = await serve(copy);
    try {
      const { context, page } = await openPage(browser);
      await page.goto(other.url, { waitUntil: 'load' });
      await waitSignal(page, 'first-frame');
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60000 });
      const first = await page.evaluate(() => caches.keys());
      expect(first.length === 1, `after the first visit the caches are: ${first.join(', ')}`);
      const marker = `// the next build ${Date.now()}`;
      fs.appendFileSync(path.join(copy, 'page.js'), `\n${marker}\n`);
      const sw = path.join(copy, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(first[0], `${first[0]}-next`));
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction((name) => caches.keys().then((k) => k.length === 1 && k[0] === name), { timeout: 60000, polling: 200 }, `${first[0]}-next`);
      await page.reload({ waitUntil: 'load' });
      await waitSignal(page, 'first-frame');
      const served = await page.evaluate(() => fetch('page.js').then((r) => r.text()));
      expect(served.includes(marker), 'the page still gets the old build\'s page.js');
      await context.close();
    } finally {
      await other.close();
      if (other.misses.length) problems.push(`${current}: the copy's server had no file for ${other.misses.join(', ')}`);
      fs.rmSync(copy, { recursive: true, force: true });
    }
  });

  await check('a bad ?args= shows the usage on the page', async () => {
    const { context, page } = await openPage(browser);
    await page.goto(site + query('--no-such-flag'), { waitUntil: 'load' });
    const p = await waitExit(page, 60000);
    expect(p.exitStatus !== 0, 'the program accepted --no-such-flag');
    const shown = await messageShown(page);
    fs.writeFileSync(path.join(shotDir, 'phone-usage.png'), (await grab(page)).png);
    expect(shown, 'the page shows no message after the bad flag');
    expect(/usage/i.test(shown) && shown.includes('--no-such-flag'), `the page does not show the usage and the flag: ${shown.slice(0, 300)}`);
    await context.close();
  });

  const faults = [
    {
      name: 'without WebGL 2 the page says so',
      before: (page) =>
        page.evaluateOnNewDocument(() => {
          const get = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
          };
        }),
      expectText: /WebGL 2/,
    },
    {
      name: 'without IndexedDB the page says so and still plays',
      before: (page) => page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true })),
      expectText: /IndexedDB/,
      thenPlay: true,
    },
    {
      name: 'a wasm that fails to load gets a message',
      before: async (page) => {
        await page.setRequestInterception(true);
        page.on('request', (r) =>
          r.url().endsWith('/tallgrass.wasm')
            ? r.respond({ status: 200, contentType: 'application/wasm', body: Buffer.from('not wasm at all') })
            : r.continue()
        );
      },
      expectText: /could not start/,
    },
  ];
  for (const fault of faults)
    await check(fault.name, async () => {
      const { context, page } = await openPage(browser, { before: fault.before });
      await page.goto(site, { waitUntil: 'load' });
      await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
      const shown = await messageShown(page);
      expect(fault.expectText.test(shown), `the page shows: ${shown}`);
      if (fault.thenPlay) {
        await page.click('#message-reload');
        await waitSignal(page, 'first-frame');
      }
      await context.close();
    });

  // The same match in the page and natively, the runs taken in turns so that both meet the
  // same load. The page's time runs from main's start to its exit; the native one is the
  // process's whole life, start-up included.
  const webMs = [], nativeMs = [];
  let webLine = null, nativeLine = null;
  await check('a headless autoplay match in the page prints its match line', async () => {
    const { context, page } = await openPage(browser);
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tallgrass-native-'));
    try {
      for (let run = 0; run < kRuns; ++run) {
        await page.goto(site + query(`--headless ${kMatchArgs}`), { waitUntil: 'load' });
        const p = await waitExit(page, 300000);
        expect(p.exitStatus === 0, `exit status ${p.exitStatus}: ${p.output.slice(-5).join(' | ')}`);
        webLine = p.output.find((l) => /^match 1 role=seeker /.test(l));
        expect(webLine, `no match line in: ${p.output.slice(-5).join(' | ')}`);
        webMs.push(p.exitMs - p.runtimeStartMs);
        const t0 = process.hrtime.bigint();
        const r = spawnSync(nativeExe, ['--headless', ...kMatchArgs.split(' '), '--data-dir', dataDir], { encoding: 'utf8' });
        nativeMs.push(Number(process.hrtime.bigint() - t0) / 1e6);
        expect(r.status === 0, `${nativeExe} exited with ${r.status}: ${r.stderr}`);
        nativeLine = r.stdout.split('\n').find((l) => /^match 1 /.test(l));
      }
    } finally {
      fs.rmSync(dataDir, { recursive: true, force: true });
    }
    await context.close();
  });

  await check(`ratio web/native match <= ${kRatioGoal}`, async () => {
    expect(webMs.length === kRuns && nativeMs.length === kRuns, 'the headless match did not run on both sides');
    const ratio = fastest(webMs) / fastest(nativeMs);
    numbers.push(`ratio web/native match: ${ratio.toFixed(2)} (goal <= ${kRatioGoal}) [web ${fastest(webMs).toFixed(0)} ms, native ${fastest(nativeMs).toFixed(0)} ms, fastest of ${kRuns} each]`);
    numbers.push(`match web: ${webLine}`);
    if (nativeLine !== webLine) numbers.push(`note: the match differs: native '${nativeLine}'`);
    expect(ratio <= kRatioGoal, `the match takes ${ratio.toFixed(2)} times as long in the browser`);
  });

  await check(`size web/wasm_gzip_mb <= ${kWasmGzipGoalMb}`, async () => {
    const wasm = fs.readFileSync(path.join(siteDir, 'tallgrass.wasm'));
    const mb = zlib.gzipSync(wasm, { level: 9 }).length / 1e6;
    numbers.push(`size web/wasm_gzip_mb: ${mb.toFixed(2)} (goal <= ${kWasmGzipGoalMb}) [${(wasm.length / 1e6).toFixed(2)} MB unpacked]`);
    expect(mb <= kWasmGzipGoalMb, `the wasm is ${mb.toFixed(2)} MB gzipped`);
  });

  current = 'the whole run';
  await check('no request is left unanswered', async () => {
    expect(server.misses.length === 0, `the server had no file for: ${[...new Set(server.misses)].join(', ')}`);
  });
  await check('no page error and no console error anywhere', async () => {
    const failedChecks = new Set(results.filter((r) => !r.ok).map((r) => r.name));
    expect(problems.length === 0, `${problems.length} problems, in: ${[...new Set(problems.map((p) => p.split(':')[0]))].filter((c) => failedChecks.has(c)).join('; ')}`);
  });

  await browser.close();
  await server.close();
  for (const line of numbers) console.log(line);
  const failed = results.filter((r) => !r.ok).length;
  console.log(`web: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL the browser test stopped: ${e.stack || e}`);
  console.log('web: 0 passed, 1 failed');
  process.exit(1);
});
