// Shared pieces of the browser tests: a static server for build/web, Debian's chromium on a
// phone's viewport with touch, and helpers that drive the page like a player and read the
// game through window.slidepaint.command().
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const Root = path.resolve(__dirname, '..', '..');
const WebRoot = process.env.SLIDEPAINT_WEB_DIR || path.join(Root, 'build', 'web');
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const Types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain', '.wav': 'audio/wav',
  '.ttf': 'font/ttf', '.pack': 'application/octet-stream',
};

// Serves a folder on 127.0.0.1 as a host that serves the build's precompressed copies does:
// NAME.br (or NAME.gz) in place of NAME when the browser accepts it. `missing` names files to
// answer 404 for (bad-input cases). `requests` lists what was asked: { name, encoding, bytes }.
function serve(folder = WebRoot, { missing = [] } = {}) {
  const requests = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, name);
    const entry = { name, encoding: null, bytes: 0 };
    requests.push(entry);
    if (!file.startsWith(folder) || missing.includes(name) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const accepted = String(request.headers['accept-encoding'] || '').split(/\s*,\s*/).map((part) => part.split(';')[0]);
    const headers = { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream', Vary: 'Accept-Encoding' };
    let body = file;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
        body = file + suffix;
        headers['Content-Encoding'] = entry.encoding = encoding;
        break;
      }
    }
    entry.bytes = fs.statSync(body).size;
    headers['Content-Length'] = entry.bytes;
    response.writeHead(200, headers);
    fs.createReadStream(body).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, requests, close: () => new Promise((done) => server.close(done)) });
  }));
}

// Chromium headless with WebGL 2 on SwiftShader; as root it needs --no-sandbox.
async function launch({ webgl = true, userDataDir, extraArgs = [] } = {}) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--no-default-browser-check', '--disable-gpu-sandbox', ...extraArgs];
  if (!webgl) args.push('--disable-webgl', '--disable-webgl2');
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    userDataDir: userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'slidepaint-chromium-')),
    defaultViewport: Phone, protocolTimeout: 120000,
  });
}

// Opens the page and collects its console; `errors` gathers console errors and page faults.
async function open(browser, url, { beforeLoad } = {}) {
  const page = await browser.newPage();
  const log = { lines: [], errors: [] };
  page.on('console', (message) => {
    const text = message.text();
    log.lines.push(`${message.type()}: ${text}`);
    if (message.type() === 'error') log.errors.push(text);
  });
  page.on('pageerror', (error) => log.errors.push(String(error)));
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url, { waitUntil: 'load' });
  page.slidepaintLog = log;
  return page;
}

async function ready(page) {
  await page.waitForFunction(() => window.slidepaint && window.slidepaint.firstFrameMs > 0, { timeout: 60000 });
}

function command(page, line) {
  return page.evaluate((text) => window.slidepaint.command(text), line);
}

async function state(page) {
  return JSON.parse(await command(page, 'dump state'));
}

// Waits (in page frames) until `test(state)` holds; fails after `frames` tries.
async function until(page, test, what, tries = 600) {
  for (let i = 0; i < tries; i++) {
    const now = await state(page);
    if (test(now)) return now;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(await state(page))}`);
}

function nextFrames(page, count = 2) {
  return page.evaluate((n) => new Promise((resolve) => {
    const step = () => (n-- > 0 ? requestAnimationFrame(step) : resolve());
    step();
  }), count);
}

// A player's tap: the finger rests on the glass for a few frames before it lifts.
async function tap(page, x, y) {
  await page.touchscreen.touchStart(x, y);
  await nextFrames(page, 3);
  await page.touchscreen.touchEnd();
  await nextFrames(page, 1);
}

// One finger drawn across the canvas in a few moves, as a player's swipe.
async function swipe(page, direction, from = { x: 195, y: 500 }, length = 120) {
  const step = { left: [-1, 0], right: [1, 0], up: [0, -1], down: [0, 1] }[direction];
  await page.touchscreen.touchStart(from.x, from.y);
  await nextFrames(page, 1);
  for (let i = 1; i <= 4; i++) {
    await page.touchscreen.touchMove(from.x + step[0] * length * i / 4, from.y + step[1] * length * i / 4);
    await nextFrames(page, 1);
  }
  await page.touchscreen.touchEnd();
  await nextFrames(page, 1);
}

module.exports = { Root, WebRoot, Phone, serve, launch, open, ready, command, state, until, tap, swipe, nextFrames };
