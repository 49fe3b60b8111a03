// Plays the browser build by touch in Debian's Chromium on two emulated phones, through the
// page's read-only test interface (window.lawnguard) and real taps only; the first phone wins
// Stage1, the second checks everything up to the win.
//   node web/test/touch.mjs build/web        (scripts/web --test runs it)
// LAWNGUARD_WEB_SHOTS=DIR keeps screenshots (loading, map, last wave, portrait) there.
// No host but 127.0.0.1 is reached. Prints PASS/FAIL lines and "N passed, N failed".
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const dir = resolve(process.argv[2] || 'build/web');
const shots = process.env.LAWNGUARD_WEB_SHOTS || '';
if (shots) mkdirSync(shots, { recursive: true });
const phones = [
  { name: '915x412@2', width: 915, height: 412, dpr: 2 },
  { name: '800x360@3', width: 800, height: 360, dpr: 3 },
];

let passed = 0, failed = 0;
function check(ok, what) {
  console.log(`${ok ? 'PASS' : 'FAIL'} ${what}`);
  if (ok) passed++; else failed++;
  return ok;
}
// Waits until fn (run in the page) gives a truthy value; that value, or null after `ms`.
async function until(page, fn, arg, ms = 20000) {
  const t0 = Date.now();
  do {
    const v = await page.evaluate(fn, arg).catch(() => null);
    if (v) return v;
    if (ms > 0) await sleep(100);
  } while (Date.now() - t0 < ms);
  return null;
}
const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
const tap = (page, p) => page.touchscreen.tap(p.x, p.y);
async function tapUi(page, path, ms = 20000) {
  const r = await until(page, (p) => lawnguard.rect(p), path, ms);
  if (r) await tap(page, centre(r));
  return !!r;
}
async function inScene(page, name, ms = 20000) {
  return (await until(page, (n) => lawnguard.scene() === n, name, ms)) === true;
}
async function shot(page, phone, what) {
  if (shots) await page.screenshot({ path: join(shots, `${phone.name}-${what}.png`) });
}
// The page out of sight and back, as a phone's home button or another tab does it.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Plays the stage by taps: suns collected as they show, sunflowers at the back, a peashooter in
// every row, then a second one; won: true once "Level" says it was won within `ms`.
async function playToWin(page, phone, ms = 300000) {
  const plan = [[2, 0, 0], [1, 0, 0], [2, 1, 1], [1, 1, 1], [3, 1, 1], [0, 1, 1], [4, 1, 1],
    [3, 0, 0], [0, 0, 0], [4, 0, 0], [2, 2, 1], [1, 2, 1], [3, 2, 1], [0, 2, 1], [4, 2, 1]];
  const t0 = Date.now();
  let lastShot = 0, frames = [];
  while (Date.now() - t0 < ms) {
    const s = await page.evaluate(() => ({ scene: lawnguard.scene(), level: lawnguard.level(),
      suns: lawnguard.suns(), sun: lawnguard.sun(), frames: lawnguard.frames(), t: performance.now() }));
    if (s.level >= 2) return { won: true, frames };
    frames.push(s);
    if (frames.length > 40) frames.shift();
    for (const p of s.suns) await tap(page, p);
    // The stage offers a video now and then, holding the game still: watch it (the page's
    // stand-in host answers a second later with 100 sun).
    await tapUi(page, 'CardInfoCanvas/videoView/panel/videoBtn', 0);
    const next = await page.evaluate((plan) => plan.find(([r, c]) => !lawnguard.plant(r, c)), plan);
    const price = next && next[2] === 0 ? 50 : 100;
    if (next && s.sun >= price) {
      const card = await page.evaluate((k) => lawnguard.card(k), next[2]);
      const cell = await page.evaluate(([r, c]) => lawnguard.cell(r, c), next);
      if (card && cell) { await tap(page, card); await tap(page, cell); }
    }
    if (Date.now() - lastShot > 5000) {  // the last one taken before the win is the last wave
      lastShot = Date.now();
      await shot(page, phone, 'last-wave');
    }
    await sleep(250);
  }
  return { won: false, frames };
}

async function runPhone(browser, port, phone) {
  console.log(`-- phone ${phone.name}`);
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.dpr,
    hasTouch: true, isMobile: true,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
  });
  await context.route('**/*', (r) => (new URL(r.request().url()).hostname === '127.0.0.1' ? r.continue() : r.abort()));
  const page = await context.newPage();
  const errors = [], logs = [];
  page.on('crash', () => { errors.push('the page crashed'); console.log('[crash] the page crashed'); });
  page.on('pageerror', (e) => { errors.push(e.message); console.log(`[pageerror] ${e.message}`); });
  page.on('console', (m) => {
    logs.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.LAWNGUARD_WEB_VERBOSE) console.log(`[console] ${m.text()}`);
  });
  const url = `http://127.0.0.1:${port}/index.html`;
  const firstFrame = async () => until(page, () => window.lawnguard && lawnguard.frames() > 0 &&
    performance.now(), null, 60000);

  await page.goto(url);
  const first = await firstFrame();
  await sleep(300);
  const firstLine = logs.find((l) => l.startsWith('first frame at'));
  check(!!first, `${phone.name}: first frame drawn (${firstLine || 'never'})`);
  if (!first) { await context.close(); return; }
  const px = await page.evaluate(() => ({ w: Module.canvas.width, css: Module.canvas.getBoundingClientRect().width }));
  check(Math.abs(px.w - px.css * Math.min(2, phone.dpr)) <= 2,
    `${phone.name}: canvas fills the screen at ${Math.min(2, phone.dpr)} pixels per CSS pixel (${px.w} for ${px.css})`);
  await inScene(page, 'Loading');
  await sleep(1500);
  await shot(page, phone, 'loading');

  // Through the loading screen and the menus, by taps on what the screen shows.
  check(await tapUi(page, 'LoadingLayer/Canvas/btn_start') && await inScene(page, 'MainScene'),
    `${phone.name}: the loading screen's start leads to the main menu`);
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(audio === 'running', `${phone.name}: sound runs after the first tap (${audio})`);
  await sleep(800);
  if (await page.evaluate(() => lawnguard.rect('Canvas/Notice/panel/btn_ok'))) await tapUi(page, 'Canvas/Notice/panel/btn_ok');
  await sleep(300);
  // The start draws the build's pictures: the page rasterises an SVG only further on.
  const svgs = await page.evaluate(() => lawnguard.svgsRasterised());
  check(svgs === 0, `${phone.name}: the loading screen and the main menu rasterised no SVG (${svgs})`);
  check(await tapUi(page, 'Canvas/btn_adventure') && await inScene(page, 'Map'),
    `${phone.name}: "开始冒险" opens the map`);
  await sleep(1000);
  await shot(page, phone, 'map');
  check(await tapUi(page, 'Canvas/Stage1') && await inScene(page, 'Stage1'), `${phone.name}: the map opens Stage1`);

  // The card dialog: the sunflower and the peashooter, then start.
  // The dialog rides with the camera while it shows the street: it is ready once it stands.
  let offer = null;
  for (let i = 0; i < 100 && !offer; i++) {
    const a = await page.evaluate(() => lawnguard.card(1));
    await sleep(300);
    const b = await page.evaluate(() => lawnguard.card(1));
    if (a && b && Math.abs(a.x - b.x) < 0.5 && Math.abs(a.y - b.y) < 0.5) offer = b;
  }
  check(!!offer, `${phone.name}: the card dialog offers its cards`);
  const startBefore = await page.evaluate(() => lawnguard.rect('Canvas/CardDialog/btn_start'));
  for (const k of [0, 1]) {  // a picked card stays in the offer, greyed
    await tap(page, await page.evaluate((i) => lawnguard.card(i), k));
    await sleep(400);
  }
  check(!startBefore && await tapUi(page, 'Canvas/CardDialog/btn_start', 3000),
    `${phone.name}: the dialog's start takes a press once cards are picked, and starts`);
  const bar = await until(page, () => lawnguard.rect('Canvas/CardDialog/btn_start') === null && lawnguard.card(1));
  check(!!bar, `${phone.name}: the bar holds the two picked cards`);
  await sleep(1500);

  // Plant a sunflower by two taps: its price leaves the counter and it stands in the cell.
  const before = await page.evaluate(() => lawnguard.sun());
  await tap(page, await page.evaluate(() => lawnguard.card(0)));
  await sleep(200);
  await tap(page, await page.evaluate(() => lawnguard.cell(2, 0)));
  const planted = await until(page, () => lawnguard.plant(2, 0), null, 3000);
  const after = await page.evaluate(() => lawnguard.sun());
  check(/sunflower/i.test(planted || '') && after === before - 50,
    `${phone.name}: a sunflower planted in row 2 (${planted}), sun ${before} -> ${after}`);

  // Collect a sun: the counter grows by its value.
  const sun = await until(page, () => lawnguard.suns()[0], null, 30000);
  let gained = false;
  if (sun) {
    const s0 = await page.evaluate(() => lawnguard.sun());
    await tap(page, sun);
    gained = await until(page, (s) => lawnguard.sun() > s && lawnguard.sun(), s0, 3000);
    check(gained === s0 + 25, `${phone.name}: a tapped sun adds 25 (${s0} -> ${gained})`);
  } else {
    check(false, `${phone.name}: a sun shows within 30 s`);
  }

  // Hidden, the stage pauses through its menu, and stays so once the page shows again.
  check(!(await page.evaluate(() => lawnguard.paused())), `${phone.name}: the stage runs before the page hides`);
  await setHidden(page, true);
  await sleep(600);
  check(await page.evaluate(() => lawnguard.paused()), `${phone.name}: hiding the page pauses the stage`);
  await setHidden(page, false);
  const f0 = await page.evaluate(() => lawnguard.frames());
  await sleep(1500);
  const still = await page.evaluate(() => ({ paused: lawnguard.paused(), frames: lawnguard.frames(),
    menu: !!lawnguard.rect('Canvas/StageMenu/panel/btn_resume') }));
  check(still.paused && still.menu && still.frames > f0,
    `${phone.name}: shown again, the page draws (${still.frames - f0} frames) and the stage stays paused under its menu`);
  check(await tapUi(page, 'Canvas/StageMenu/panel/btn_resume') &&
    (await until(page, () => !lawnguard.paused(), null, 3000)) === true, `${phone.name}: "resume" sets it going`);

  {  // the stage to its end on the first phone; the others play on for a while (the same
    // taps on their own screen), which tells as much about them in a fraction of the time
    await tapUi(page, 'Canvas/StageControls/btn_speed');  // 2x: the same stage in half the time
    const t0 = Date.now();
    const toWin = phone === phones[0];
    const plants = () => page.evaluate(() => [0, 1, 2, 3, 4].flatMap((r) =>
      [0, 1, 2, 3, 4, 5, 6, 7, 8].filter((c) => lawnguard.plant(r, c))).length);
    const plantsBefore = await plants();
    const { won, frames } = await playToWin(page, phone, toWin ? 300000 : 15000);
    const a = frames[0], b = frames[frames.length - 1];
    const fps = a && b && b.t > a.t ? ((b.frames - a.frames) * 1000) / (b.t - a.t) : 0;
    const mem = await page.evaluate(() => (typeof HEAP8 !== 'undefined' ? HEAP8.length : Module.HEAP8.length));
    const later = await page.evaluate(() => lawnguard.svgsRasterised());
    console.log(`${phone.name}: ${fps.toFixed(1)} frames/s over the last 10 s ${toWin ? 'before the win' : 'of play'}; wasm memory ${(mem / 1048576).toFixed(0)} MiB; ${later} SVGs rasterised by then`);
    if (toWin) {
      check(won, `${phone.name}: Stage1 won by taps in ${((Date.now() - t0) / 1000).toFixed(0)} s (level ${await page.evaluate(() => lawnguard.level())})`);
      await sleep(1500);
      await page.reload();
      check(await firstFrame() && (await page.evaluate(() => lawnguard.level())) === 2,
        `${phone.name}: after a reload the save still says Level 2`);
    } else {
      const plantsAfter = await plants();
      check(plantsAfter > plantsBefore && fps > 0,
        `${phone.name}: the stage plays on by taps (${plantsBefore} -> ${plantsAfter} plants)`);
    }
    // Offline: the service worker serves the page and its files.
    await context.setOffline(true);
    await page.reload();
    check(!!(await firstFrame()), `${phone.name}: offline, the page loads from its cache and draws`);
    await context.setOffline(false);
  }

  // Held upright, the page asks for the phone to be turned.
  await page.setViewportSize({ width: phone.height, height: phone.width });
  await sleep(500);
  const turn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  check(turn === 'flex', `${phone.name}: upright, the page asks to turn the phone`);
  await shot(page, phone, 'portrait');

  check(errors.length === 0, `${phone.name}: no page errors${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);
  await context.close();
}

// A browser without WebAssembly gets one line saying so, and no game.
async function withoutWasm(browser, port) {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true });
  await context.route('**/*', (r) => (new URL(r.request().url()).hostname === '127.0.0.1' ? r.continue() : r.abort()));
  await context.addInitScript(() => { delete window.WebAssembly; });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${port}/index.html`);
  await sleep(500);
  const line = await page.evaluate(() => {
    const f = document.getElementById('failure');
    return getComputedStyle(f).display === 'flex' && !document.querySelector('script[src="index.js"]') && f.textContent;
  });
  check(!!line, `without WebAssembly the page says so in one line (${line})`);
  await context.close();
}

const port = 20000 + Math.floor(Math.random() * 20000);
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
  { stdio: 'ignore' });
let browser;
try {
  for (let i = 0; i < 100; i++) {
    try { await fetch(`http://127.0.0.1:${port}/index.html`); break; } catch { await sleep(100); }
  }
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',  // Debian's; playwright downloads no browser
    headless: true,
    // Chromium's sandbox refuses to start as root (CI runs as root).
    chromiumSandbox: process.getuid && process.getuid() !== 0,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  for (const phone of phones) await runPhone(browser, port, phone);
  await withoutWasm(browser, port);
} catch (e) {
  check(false, `the test ran to its end (${e && e.stack ? e.stack.split('\n').slice(0, 3).join(' ') : e})`);
} finally {
  if (browser) await browser.close();
  server.kill('SIGTERM');
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
