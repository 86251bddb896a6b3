// The game's page in headless Chromium (Debian's, never a downloaded one), played with real touch
// events through the DevTools protocol: tap start, push the joystick through the tutorial, two
// fingers at once, then a finger that aims and holds punches until an enemy's health falls; the
// autopilot plays the level to its end, and after a reload the stored level is still there; the
// mouse is a touch as well, hiding the page pauses the game, and a new tab finds the progress.
//
//   node tests/web/page-test.mjs SITE_FOLDER
//
// SITE_FOLDER holds index.html, boxing.js and boxing.wasm (tools/web.sh builds it). The browser is
// $BOXING_CHROMIUM, else chromium on PATH. Exit status 0 when every check passed.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const site = path.resolve(process.argv[2] || path.join(repo, 'build', 'web', 'site'));
// Game time follows the wall clock; software WebGL on a loaded machine is slow.
const PATIENCE_MS = 120000;

function fail(message) {
  console.error('web page test: FAILED: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

function findChromium() {
  if (process.env.BOXING_CHROMIUM) return process.env.BOXING_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch {
      // next name
    }
  }
  fail('no chromium on PATH (install Debian\'s chromium, or set BOXING_CHROMIUM)');
}

// tools/web-serve.py on a free port of 127.0.0.1; resolves to its URL.
function serve(folder) {
  const server = spawn('python3', [path.join(repo, 'tools', 'web-serve.py'), folder, '--port', '0', '--quiet'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/at (http:\/\/\S+)/);
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  if (!fs.existsSync(path.join(site, 'boxing.wasm'))) fail('no web build in ' + site + ' (run tools/web.sh)');
  const { server, url } = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'boxing-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });
  try {
    await play(browser, url);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function play(browser, url) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  // A phone held upright.
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const cdp = await page.createCDPSession();

  // mode 1: with the autopilot's advice; 2: the autopilot plays on by itself.
  const state = (mode = 0) =>
    page.evaluate((m) => (window.Module && Module.boxingTestState ? Module.boxingTestState(m) : {}), mode);
  const until = async (what, test, mode = 0, each = null) => {
    const end = Date.now() + PATIENCE_MS;
    for (;;) {
      const s = await state(mode);
      if (each) await each(s);
      if (test(s)) return s;
      if (Date.now() > end) fail('timed out waiting: ' + what + '\nlast state: ' + JSON.stringify(s) + '\n' + log.slice(-30).join('\n'));
      await sleep(30);
    }
  };
  // Engine pixels (origin bottom-left) to the page's CSS pixels.
  let canvasRect = null;
  const toPage = (s, p) => ({
    x: canvasRect.x + (p[0] / s.screen[0]) * canvasRect.width,
    y: canvasRect.y + (1 - p[1] / s.screen[1]) * canvasRect.height,
  });
  const fingers = new Map();
  const touch = async (type, id, at) => {
    if (type === 'touchEnd') fingers.delete(id);
    else fingers.set(id, at);
    const touchPoints = [...fingers].map(([fid, p]) => ({ x: p.x, y: p.y, id: fid, radiusX: 4, radiusY: 4, force: 1 }));
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  };

  await page.goto(url, { waitUntil: 'load' });
  let s = await until('the level is up with its start button', (x) => x.scene === 'Level1' && x.start && x.frame > 20);
  canvasRect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  console.log('screen ' + s.screen.join('x') + ' (device pixels) in a canvas of ' + canvasRect.width + 'x' + canvasRect.height);
  if (s.screen[0] !== 720 || s.screen[1] !== 1280) fail('the screen is not the viewport at the device pixel ratio: ' + s.screen);

  const start = toPage(s, s.start);
  await touch('touchStart', 1, start);
  await sleep(100);
  await touch('touchEnd', 1, start);
  s = await until('the tutorial shows', (x) => x.tutorial === true);

  const stick = toPage(s, s.stick);
  await touch('touchStart', 2, stick);
  await sleep(100);
  await touch('touchMove', 2, { x: stick.x + 40, y: stick.y });
  await until('the tutorial closes', (x) => x.tutorial === false);
  await touch('touchEnd', 2, { x: stick.x + 40, y: stick.y });

  // Two fingers down at once are two touches.
  await touch('touchStart', 3, { x: 180, y: 200 });
  await touch('touchStart', 4, { x: 60, y: 560 });
  await until('two fingers are two touches', (x) => x.touches === 2);
  await touch('touchEnd', 4, { x: 60, y: 560 });
  await touch('touchEnd', 3, { x: 180, y: 200 });

  // The autopilot says where to drag and when to hold, as a player decides from the screen; the
  // finger carries it out as touch events.
  let down = false;
  let at = null;
  const hand = async (x) => {
    if (!x.pointer) return;
    const p = toPage(x, x.pointer);
    if (x.down && !down) await touch('touchStart', 5, p);
    else if (x.down && (Math.abs(p.x - at.x) >= 0.5 || Math.abs(p.y - at.y) >= 0.5)) await touch('touchMove', 5, p);
    else if (!x.down && down) await touch('touchEnd', 5, p);
    down = x.down;
    at = p;
  };
  s = await until('a finger that aims and holds punches an enemy', (x) => (x.enemies || []).some((e) => e.health < e.total), 1, hand);
  console.log('an enemy was hit: ' + JSON.stringify(s.enemies));
  if (down) await touch('touchEnd', 5, at);
  // The rest of the level only earns the progress the reload must keep: the autopilot plays it
  // in the page, with no round trip per move.
  s = await until('the level is played to its end', (x) => x.storedLevel === 2, 2);
  const fps = s.windowFrames / s.seconds;
  console.log('Level1 completed after ' + s.seconds.toFixed(1) + ' s, ' + s.windowFrames + ' frames: ' + fps.toFixed(1) + ' fps');
  await until('the data folder is saved to IndexedDB', (x) => x.syncing === false);

  await page.reload({ waitUntil: 'load' });
  s = await until('the game is up again', (x) => x.frame > 5);
  if (s.storedLevel !== 2 || s.scene !== 'Level2') fail('after a reload the stored level is lost: ' + JSON.stringify(s));
  console.log('after a reload: stored level ' + s.storedLevel + ', scene ' + s.scene);

  // A desktop browser's mouse is a touch too (touch 0), held while the button is.
  await page.mouse.move(180, 320);
  await page.mouse.down();
  await until('the mouse button held is a touch', (x) => x.touches === 1);
  await page.mouse.up();
  await until('let go, no touch is left', (x) => x.touches === 0);

  // The page hidden (another app, the phone locked) pauses the game; shown again, it goes on.
  const visibility = (state) =>
    page.evaluate((v) => {
      Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
  await visibility('hidden');
  await until('hidden pauses', (x) => x.paused === true);
  await visibility('visible');
  await until('shown goes on', (x) => x.paused === false);

  // A closed tab keeps it too: a new tab of the same browser profile opens Level2.
  await page.close({ runBeforeUnload: true });
  const again = await browser.newPage();
  await again.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await again.goto(url, { waitUntil: 'load' });
  const end = Date.now() + PATIENCE_MS;
  for (;;) {
    s = await again.evaluate(() => (window.Module && Module.boxingTestState ? Module.boxingTestState(0) : {}));
    if (s.frame > 5) break;
    if (Date.now() > end) fail('the game did not come up in a new tab');
    await sleep(30);
  }
  if (s.storedLevel !== 2 || s.scene !== 'Level2') fail('a new tab lost the stored level: ' + JSON.stringify(s));
  console.log('in a new tab: stored level ' + s.storedLevel + ', scene ' + s.scene);
  console.log('web page test: passed');
}

main().catch((e) => {
  if (!process.exitCode) {
    console.error('web page test: FAILED: ' + (e && e.stack ? e.stack : e));
    process.exitCode = 1;
  }
});
