// The browser tests: the web build in Debian's chromium on a phone's viewport (390 x 844 CSS
// pixels, pixel ratio 3, touch), driven with real touches and read through the page's
// window.slidepaint.command(). `node run.js CASE` runs one case (ctest runs each as a test);
// `node run.js` lists them. Exit status 0 passed, 1 failed, 77 skipped (no build/web yet).
'use strict';
const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
// Before anything needs puppeteer: a tree without the npm packages skips (see main()).
let h;
try {
  h = require('./harness');
} catch (error) {
  if (process.argv[2]) {
    console.log(`skipped: the browser tests' npm packages are not installed (npm ci in tests/Web; make test does it)`);
    process.exit(77);
  }
}
const png = require('./png');

const Root = path.resolve(__dirname, '..', '..');
const NativeGame = process.env.SLIDEPAINT_BINARY || path.join(Root, 'build', 'debug', 'slidepaint');
const LevelTool = process.env.SLIDEPAINT_LEVEL_TOOL || path.join(Root, 'build', 'debug', 'tools', 'slidepaint-levels');
const Directions = { U: 'up', D: 'down', L: 'left', R: 'right' };

// ---- Helpers -------------------------------------------------------------------------------

function temporaryFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `slidepaint-${name}-`));
}

// Runs the native game headless on a script; returns what it printed.
function native(script, dataDir, scene = 'Game') {
  const file = path.join(dataDir, '..', `script-${path.basename(dataDir)}.txt`);
  fs.writeFileSync(file, script.join('\n') + '\n');
  return execFileSync(NativeGame, ['--headless', '--scene', scene, '--data-dir', dataDir,
    '--resources', path.join(Root, 'Assets', 'Resources'), '--script', file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

function lastState(output) {
  const lines = output.split('\n').filter((line) => line.startsWith('{"scene"'));
  return JSON.parse(lines[lines.length - 1]);
}

// The level tool's solution of a level, as swipe letters (U, D, L, R).
function solution(level) {
  const report = execFileSync(LevelTool, ['check', '--from', String(level), '--to', String(level), '--no-replay',
    '--resources', path.join(Root, 'Assets', 'Resources')], { encoding: 'utf8' });
  const line = report.split('\n').find((text) => new RegExp(`^level\\s+${level}\\s`).test(text));
  assert.ok(line, `the level tool reports level ${level}:\n${report}`);
  return line.trim().split(/\s+/).pop().split('');
}

// The link text of shipped level N, as the level tool prints it.
function linkOf(level) {
  return execFileSync(LevelTool, ['link', String(level), '--resources', path.join(Root, 'Assets', 'Resources')],
    { encoding: 'utf8' }).trim();
}

async function tapControl(page, handler) {
  const at = await page.evaluate((name) => window.slidepaint.locate(name), handler);
  assert.ok(at, `the control for ${handler} is on screen`);
  await h.tap(page, at.x, at.y);
}

// Taps the start prompt of the game scene and waits until the board takes swipes.
async function startPlaying(page) {
  await h.until(page, (s) => s.scene === 'Game' && s.panels && s.panels.startPrompt, 'the start prompt');
  await tapControl(page, 'StartGame');
  return h.until(page, (s) => !s.panels.startPrompt && !s.inputDisabled, 'the board to take swipes');
}

// Waits until the piece has stood still for `reads` looks in a row (its slide is over).
async function settle(page, reads = 8) {
  let last = null, still = 0;
  for (let i = 0; i < 400 && still < reads; i++) {
    const now = JSON.stringify((await h.state(page)).piece);
    still = now === last ? still + 1 : 0;
    last = now;
  }
  assert.ok(still >= reads, 'the piece comes to rest');
}

async function swipeAndSettle(page, direction) {
  await h.swipe(page, direction);
  await settle(page);
}

// The game itself writes these two lines at the error level whenever a level past the first
// is loaded (the native builds print them too); anything else at that level is a fault.
const GameErrorLines = [/^\[error\] Unlocked level: \d+, Current level \d+$/, /^\[error\] ERROR OVER LOAD!$/];

function assertNoConsoleErrors(page) {
  const errors = page.slidepaintLog.errors.filter((line) => !GameErrorLines.some((known) => known.test(line)));
  assert.deepEqual(errors, [], 'no errors in the page console');
}

// Every file of the saved-data folder in the page, by name.
function savedFiles(page) {
  return page.evaluate(() => {
    const files = {};
    for (const name of FS.readdir('/data')) {
      if (name === '.' || name === '..' || FS.isDir(FS.stat('/data/' + name).mode)) continue;
      files[name] = Array.from(FS.readFile('/data/' + name));
    }
    return files;
  });
}

async function withBrowser(run, options = {}) {
  const server = await h.serve(h.WebRoot, options.serve);
  const browser = await h.launch(options.launch);
  try {
    await run(browser, server.url);
  } finally {
    await browser.close();
    await server.close();
  }
}

// Page clock and visibility the test can move: performance.now() plus a skip, and a page
// that can be hidden and shown as a phone's home button does.
function installPageControls(page) {
  return page.evaluateOnNewDocument(() => {
    // While hidden the clock stands still; showing the page again moves it by the stay.
    const realNow = performance.now.bind(performance);
    let offset = 0, frozenAt = null, hidden = false;
    performance.now = () => (frozenAt !== null ? frozenAt : realNow() + offset);
    Object.defineProperty(document, 'hidden', { get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible') });
    const tell = () => document.dispatchEvent(new Event('visibilitychange'));
    window.testControls = {
      stayAway: (ms) => {
        frozenAt = performance.now();
        hidden = true;
        tell();
        frozenAt += ms; // the page shows again exactly `ms` later, and the clock runs on from there
        hidden = false;
        tell();
        offset = frozenAt - realNow();
        frozenAt = null;
      },
      // The clock jumps ahead with the page shown, as if that long had passed in play.
      skipClock: (ms) => { offset += ms; },
    };
  });
}

// Recorded finger paths played through the browser's own touch input (the DevTools protocol),
// one event a frame: ['down', finger, x, y], ['move', finger, x, y], ['up', finger], in page
// CSS pixels. Several fingers may be down at once.
async function playTouches(page, steps) {
  const client = await page.target().createCDPSession();
  const down = new Map();
  try {
    for (const [kind, finger, x, y] of steps) {
      if (kind === 'up') {
        await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [down.get(finger)] });
        down.delete(finger);
      } else {
        down.set(finger, { x, y, id: finger });
        await client.send('Input.dispatchTouchEvent',
          { type: kind === 'down' ? 'touchStart' : 'touchMove', touchPoints: [...down.values()] });
      }
      await h.nextFrames(page, 1);
    }
  } finally {
    await client.detach();
  }
}

// One finger from `from` through the moves (offsets in CSS pixels), then lifted.
function fingerPath(finger, from, moves) {
  return [['down', finger, from.x, from.y], ...moves.map(([dx, dy]) => ['move', finger, from.x + dx, from.y + dy]),
    ['up', finger]];
}

// Where cell (x, y) of the designer's board is on the page, in CSS pixels: the grid's place in
// the drawn frame (pixels from the bottom left, `dump state`), scaled to the canvas on the page.
async function designerCell(page, x, y) {
  const designer = (await h.state(page)).designer;
  assert.ok(designer, 'the designer is open');
  const { grid, width, height } = designer;
  return designerPoint(page, grid.x + (x + 0.5) * grid.width / width, grid.y + (y + 0.5) * grid.height / height);
}

// A point of the drawn frame (pixels from the bottom left) on the page, in CSS pixels.
async function designerPoint(page, px, py) {
  const { screen } = (await h.state(page)).designer;
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + px * box.width / screen.width, y: box.top + (1 - py / screen.height) * box.height };
}

// A finger drawn from one cell to another in a few moves.
async function dragCells(page, from, to) {
  const a = await designerCell(page, ...from), b = await designerCell(page, ...to);
  await page.touchscreen.touchStart(a.x, a.y);
  await h.nextFrames(page, 2);
  for (let i = 1; i <= 4; i++) {
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4);
    await h.nextFrames(page, 1);
  }
  await page.touchscreen.touchEnd();
  await h.nextFrames(page, 2);
}

async function tapCell(page, x, y) {
  const at = await designerCell(page, x, y);
  await h.tap(page, at.x, at.y);
}

// The level tool's solution of a link: the board as level 0 of a resources folder of its own.
function linkSolution(link) {
  const resources = temporaryFolder('link');
  const shipped = path.join(Root, 'Assets', 'Resources');
  for (const name of fs.readdirSync(shipped)) {
    if (name !== 'Levels') fs.symlinkSync(path.join(shipped, name), path.join(resources, name));
  }
  fs.mkdirSync(path.join(resources, 'Levels'));
  execFileSync(LevelTool, ['unlink', link, '--out', path.join(resources, 'Levels', '0.txt')]);
  const report = execFileSync(LevelTool, ['check', '--from', '0', '--to', '0', '--no-replay', '--resources', resources],
    { encoding: 'utf8' });
  const line = report.split('\n').find((text) => /^level\s+0\s/.test(text));
  assert.ok(line, `the level tool solves the link:\n${report}`);
  return line.trim().split(/\s+/).pop().split('');
}

// ---- A build as a host serves it --------------------------------------------------------------

function sha256(bytes) {
  return require('crypto').createHash('sha256').update(bytes).digest('hex');
}

// A copy of build/web whose game differs from the build's by a marked wasm section (which the
// game never reads), sealed anew as its own build, every file dated `date`.
function markedBuild(folder, mark, date) {
  fs.cpSync(h.WebRoot, folder, { recursive: true });
  const wasm = path.join(folder, 'slidepaint.wasm');
  const name = Buffer.from('slidepaint-build', 'ascii'), body = Buffer.from(mark, 'ascii');
  // A custom section: id 0, its size, the name's length and the name, then the payload.
  const size = 1 + name.length + body.length;
  fs.appendFileSync(wasm, Buffer.concat([Buffer.from([0, size, name.length]), name, body]));
  execFileSync('node', [path.join(Root, 'web', 'seal-build.js'), folder, path.join(Root, 'web', 'sw.js')], { stdio: 'ignore' });
  const walk = (at) => {
    for (const entry of fs.readdirSync(at, { withFileTypes: true })) {
      const file = path.join(at, entry.name);
      if (entry.isDirectory()) walk(file);
      fs.utimesSync(file, date, date);
    }
  };
  walk(folder);
  return { version: fs.readFileSync(path.join(folder, 'version.txt'), 'utf8').trim(), wasm: fs.readFileSync(wasm) };
}

// Python's static server (no cache headers, dates from the files, 304 by date) on `folder`.
async function pythonServer(folder) {
  const { spawn } = require('child_process');
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /port (\d+)/.exec(text);
      if (found) resolve(Number(found[1]));
    });
    server.on('exit', (code) => reject(new Error(`python3 -m http.server stopped (${code})`)));
  });
  return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
}

// The build's kept files as the page's offline cache holds them: { url path: sha256 }.
function cachedFiles(page) {
  return page.evaluate(async () => {
    const names = await caches.keys();
    const files = {};
    for (const name of names) {
      const cache = await caches.open(name);
      for (const request of await cache.keys()) {
        const bytes = new Uint8Array(await (await cache.match(request)).arrayBuffer());
        const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        files[`${name} ${new URL(request.url).pathname}`] = Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('');
      }
    }
    return files;
  });
}

// ---- The saved data in IndexedDB, as the page keeps it: path keys, file-system entries -----

// Puts entries into the page's store before the game's page first opens, from another page
// of the same site: `entries` maps a key to { mode, contents: [bytes], timestamp } (any field
// may be left out, to make a damaged entry).
async function putStoreEntries(context, url, entries) {
  const page = await context.newPage();
  await page.goto(url + 'version.txt', { waitUntil: 'load' });
  await page.evaluate((list) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/data', 21);
    request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const transaction = request.result.transaction(['FILE_DATA'], 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      for (const [key, entry] of list) {
        const value = { ...entry };
        if (entry.contents) value.contents = new Uint8Array(entry.contents);
        if (entry.timestamp !== undefined) value.timestamp = new Date(entry.timestamp);
        store.put(value, key);
      }
      transaction.oncomplete = () => { request.result.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), Object.entries(entries));
  await page.close();
}

// Every entry of the page's store: key -> { mode, timestamp (ms), contents [bytes] }, and for
// entries kept aside { key, problem, entry } of the entry as it was.
function storeEntries(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const plain = (entry) => entry && typeof entry === 'object' ? {
      mode: entry.mode, timestamp: entry.timestamp instanceof Date ? entry.timestamp.getTime() : entry.timestamp,
      contents: entry.contents ? Array.from(new Uint8Array(entry.contents.buffer || entry.contents)) : undefined,
    } : entry;
    const request = indexedDB.open('/data');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const store = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA');
      const all = {};
      store.openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) { request.result.close(); return resolve(all); }
        const value = cursor.value;
        all[String(cursor.key)] = value && value.setAside ? { key: value.key, problem: value.problem, entry: plain(value.entry) }
          : plain(value);
        cursor.continue();
      };
    };
  }));
}

// A native data folder in which level 1 has been won, as store entries under /data.
function wonFolderEntries() {
  const folder = temporaryFolder('won');
  const script = ['frames 5', 'press StartGame', 'frames 30'];
  for (const letter of solution(0)) script.push(`swipe ${Directions[letter]}`, 'frames 90');
  native([...script, 'frames 60', 'quit'], folder);
  const entries = { '/data': { mode: 0o40777, timestamp: 1000 } };
  for (const name of fs.readdirSync(folder))
    entries['/data/' + name] = { mode: 0o100666, timestamp: 1000, contents: Array.from(fs.readFileSync(path.join(folder, name))) };
  return entries;
}

function pageMessage(page) {
  return page.evaluate(() => {
    const box = document.getElementById('message');
    return box.hidden ? '' : (box.querySelector('.text') || box).textContent;
  });
}

// Plays a level through with the runner's swipes (the level tool's solution), up to its
// level-complete panel. The frames meanwhile are not drawn: the software renderer would take
// seconds over them, and the saved data is what these tests look at.
async function winLevel(page, level) {
  await h.until(page, (s) => s.scene === 'Game' && s.panels && s.panels.startPrompt, 'the start prompt');
  await page.evaluate(() => Module._slidepaint_set_drawing(0));
  await h.command(page, 'press StartGame');
  await h.command(page, 'frames 30');
  for (const letter of solution(level)) {
    await h.command(page, `swipe ${Directions[letter]}`);
    await h.command(page, 'frames 90');
  }
  await page.evaluate(() => Module._slidepaint_set_drawing(1));
  return h.until(page, (s) => s.panels.levelComplete, 'the level-complete panel');
}

// ---- Cases ---------------------------------------------------------------------------------

const Cases = {
  // The designer by touch on the phone: a 6 x 8 board of two walls (a drag), an enemy and the
  // piece (taps), tested in the game and left as designed, shared once proven, and the shared
  // link opened in a fresh page and won by touch with the level tool's solution.
  async 'designer-board-made-by-touch-tested-shared-and-won-from-its-link'() {
    const designed = ['......', '......', '......', 'XX....', '...E..', '......', '......', '.....P'];
    let link;
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, url + '?scene=MHome');
      await h.ready(page);
      await h.until(page, (s) => s.scene === 'MHome', 'the menu');
      await tapControl(page, 'OpenDesigner');
      let now = await h.until(page, (s) => s.scene === 'Designer' && s.designer, 'the designer');
      assert.equal(`${now.designer.width}x${now.designer.height}`, '6x8');
      assert.equal(now.designer.tool, 'wall');
      await dragCells(page, [0, 4], [1, 4]);
      await tapControl(page, 'ToolEnemy');
      await tapCell(page, 3, 3);
      await tapControl(page, 'ToolPiece');
      await tapCell(page, 5, 0);
      now = await h.state(page);
      assert.deepEqual(now.designer.board, designed, 'the board as drawn by touch');

      await tapControl(page, 'TestDesign');
      await startPlaying(page);
      await swipeAndSettle(page, 'up');
      await swipeAndSettle(page, 'left');
      assert.ok((await h.state(page)).share > 0, 'the test paints the board');
      await tapControl(page, 'LoadHome');
      now = await h.until(page, (s) => s.scene === 'Designer' && s.designer, 'back in the designer');
      assert.deepEqual(now.designer.board, designed, 'the design is as it was before the test');

      await tapControl(page, 'ShareDesign');
      now = await h.until(page, (s) => s.designer && !s.designer.proving && s.designer.shared, 'the proof');
      assert.match(now.designer.message, /^PAR \d+/, 'the par is shown');
      link = now.designer.shared.link;
      assert.match(link, /^[A-Za-z0-9_-]+$/, 'a link was handed out');

      // The board in the list, renamed through the browser's prompt (a phone's keyboard).
      await tapControl(page, 'ShowBoards');
      now = await h.until(page, (s) => s.designer && s.designer.rows.length === 1, 'the list of boards');
      page.once('dialog', (dialog) => dialog.accept('Tower'));
      const field = await designerPoint(page, now.designer.rows[0].x, now.designer.rows[0].y);
      await h.tap(page, field.x, field.y);
      await h.until(page, (s) => s.designer.rows[0].name === 'Tower', 'the new name');
      assert.match(await h.command(page, 'designer boards'), /^1 Tower 6x8 open$/m);
      assertNoConsoleErrors(page);
    });

    const letters = linkSolution(link);
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, `${url}#level=${link}`);
      await h.ready(page);
      const playing = await startPlaying(page);
      assert.equal(playing.source, 'link', 'the board comes from the link');
      const board = (await h.command(page, 'dump board')).trim().split('\n');
      assert.deepEqual(board.slice(0, designed.length), designed, 'the board of the link is the board designed');
      for (const letter of letters) await swipeAndSettle(page, Directions[letter]);
      await h.until(page, (s) => s.panels.levelComplete, 'the level-complete panel');
      assertNoConsoleErrors(page);
    });
  },

  // From the first scene through the menu into a started game by taps alone; the pictures the
  // page shows and the runner's screenshot hold the board, and the console stays clean.
  async 'start-menu-game-by-taps'() {
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, url);
      await h.ready(page);
      assert.equal((await h.state(page)).scene, 'Start');
      await h.until(page, (s) => s.scene === 'MHome', 'the menu');
      await tapControl(page, 'LoadLevel');
      const playing = await startPlaying(page);
      assert.equal(playing.scene, 'Game');
      assert.equal(playing.panels.restartButton, true, 'the restart button shows once the game runs');
      await swipeAndSettle(page, 'up');
      assert.ok((await h.state(page)).share > 0, 'a swipe paints');

      const shown = png.colourSpread(png.decode(await page.screenshot({ type: 'png' })));
      assert.ok(shown.dominantShare < 0.6 && shown.coloursAbove >= 4, `the page shows the board: ${JSON.stringify(shown)}`);
      // A bad command line is refused with the runner's own message; the game goes on.
      await assert.rejects(h.command(page, 'frames x'), /"x" is not a whole number.*\(usage: frames N\)/);
      await assert.rejects(h.command(page, 'bogus'), /unknown command "bogus"/);
      await h.command(page, 'screenshot /tmp/shot.png');
      const taken = png.colourSpread(png.decode(Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/tmp/shot.png'))))));
      assert.ok(taken.dominantShare < 0.6 && taken.coloursAbove >= 4, `the screenshot holds the board: ${JSON.stringify(taken)}`);
      assertNoConsoleErrors(page);
    });
  },

  // Real touch swipes on the canvas paint the board exactly as the headless runner's swipes do.
  async 'touch-swipes-paint-as-the-runner-predicts'() {
    // An open trail (the level stays in play): up the left side, along the top, down and back.
    const swipes = ['up', 'right', 'down', 'up'];
    const data = temporaryFolder('predict');
    const predicted = native(['frames 5', 'press StartGame', 'frames 30',
      ...swipes.flatMap((way) => [`swipe ${way}`, 'frames 120']), 'dump board'], data).trim();
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, url + '?scene=Game');
      await h.ready(page);
      await startPlaying(page);
      for (const way of swipes) await swipeAndSettle(page, way);
      const seen = (await h.command(page, 'dump board')).trim();
      const rows = seen.split('\n').length;
      assert.ok(/share=0\.\d+/.test(seen), `part of the board is painted:\n${seen}`);
      assert.equal(seen, predicted.split('\n').slice(-rows).join('\n'), `the board after ${swipes.join(', ')}`);
      assertNoConsoleErrors(page);
    });
  },

  // The level tool's solution of the first level, swiped by touch, wins it; the progress is in
  // IndexedDB, so a reload starts where the player left off.
  async 'level-won-by-its-solution-and-kept-over-a-reload'() {
    const letters = solution(0);
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, url + '?scene=Game');
      await h.ready(page);
      const before = await startPlaying(page);
      assert.equal(before.currentLevel, 0);
      for (const letter of letters) await swipeAndSettle(page, Directions[letter]);
      const won = await h.until(page, (s) => s.panels && s.panels.levelComplete, 'the level-complete panel');
      assert.ok(won.currentLevel > before.currentLevel || won.unlockedLevel > before.unlockedLevel, 'winning moves the progress on');
      // The game saves when it pauses: the player leaves the page for a moment (the game also
      // pauses as a page closes, but a browser need not wait for that write to finish).
      await page.evaluate(() => {
        const hidden = Object.getOwnPropertyDescriptor(Document.prototype, 'hidden');
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
        Object.defineProperty(document, 'hidden', hidden);
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await page.evaluate(() => window.slidepaint.saved());
      await page.reload({ waitUntil: 'load' });
      await h.ready(page);
      const after = await h.state(page);
      for (const key of ['currentLevel', 'unlockedLevel', 'levelCircle', 'repeatAmount'])
        assert.equal(after[key], won[key], `${key} after the reload`);
      assertNoConsoleErrors(page);
    });
  },

  // A shipped level's link opened as the page's address: the start screen gives way to that
  // board, which shows its par once the game has proven it; the game's own proof's swipes, by
  // touch, win it without moving the saved progress, SHARE hands over the page's address with
  // the link, and NEXT goes back to the menu. A link opened while the page runs (the address
  // changes) plays at once; a bad one is refused on the menu.
  async 'shared-link-opens-shows-its-par-and-is-won-by-touch'() {
    const level = 40;
    const text = linkOf(level);
    await withBrowser(async (browser, url) => {
      const context = browser.defaultBrowserContext();
      await context.overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      const page = await h.open(browser, url + '#level=' + text);
      await h.ready(page);
      const proven = await h.until(page, (s) => s.scene === 'Game' && s.proven && s.panels.startPrompt, 'the proven board');
      assert.equal(proven.source, 'link');
      assert.equal(proven.labels.level, 'SHARED LEVEL');
      const proof = JSON.parse(await h.command(page, 'proof 5'));
      assert.equal(proof.verdict, 'shortest');
      assert.equal(proven.par, proof.par);
      assert.equal(proven.labels.par, `PAR ${proof.par}`, 'the par shows under the level label');
      assert.equal(proof.solution, solution(level).join(''), "the game's proof finds the level tool's solution");

      await startPlaying(page);
      for (const letter of proof.solution) await swipeAndSettle(page, Directions[letter]);
      const won = await h.until(page, (s) => s.panels && s.panels.levelComplete, 'the level-complete panel');
      assert.equal(won.swipes, proof.par);
      await h.until(page, (s) => s.realtime > won.realtime + 0.6, 'the panel to settle under the finger');
      for (const key of ['currentLevel', 'targetLevel', 'unlockedLevel', 'levelCircle', 'repeatAmount'])
        assert.equal(won[key], proven[key], `${key} is the campaign's, untouched`);

      await tapControl(page, 'ShareLevel');
      const shared = await page.evaluate(() => window.slidepaintPage.lastSharedLink);
      assert.equal(shared, url + '#level=' + text, 'SHARE hands over the page address with the link');
      await tapControl(page, 'nextbutton');
      await h.until(page, (s) => s.scene === 'MHome', 'the menu after NEXT');

      // The address already holds this link: another one is a change of address.
      const other = linkOf(level + 1);
      await page.evaluate((link) => { location.hash = 'level=' + link; }, other);
      await h.until(page, (s) => s.scene === 'Game' && s.source === 'link' && s.proven, 'the link opened in place');
      assert.equal(JSON.parse(await h.command(page, 'proof 5')).solution, solution(level + 1).join(''), 'the other board');
      await page.evaluate(() => { location.hash = 'level=not-a-link'; });
      const refused = await h.until(page, (s) => s.scene === 'MHome' && s.notice, 'the refused link on the menu');
      assert.match(refused.notice, /^This level link cannot be opened: /);
      assert.ok(page.slidepaintLog.lines.some((line) => line.includes('[warn] ' + refused.notice)), 'the console says so too');
      assertNoConsoleErrors(page);
    });
  },

  // A stay in the background of more than 90 s of the page's clock asks for a video when the
  // page shows again; exactly 90 s does not.
  async 'hidden-over-90-seconds-asks-for-a-video'() {
    await withBrowser(async (browser, url) => {
      const page = await browser.newPage();
      await installPageControls(page);
      const log = { errors: [] };
      page.on('console', (m) => { if (m.type() === 'error') log.errors.push(m.text()); });
      page.on('pageerror', (e) => log.errors.push(String(e)));
      await page.goto(url + '?scene=Game&simulated-ads', { waitUntil: 'load' });
      await h.ready(page);
      await startPlaying(page);
      await h.command(page, 'ads video ready');
      const stay = async (ms) => {
        await page.evaluate((skip) => window.testControls.stayAway(skip), ms);
        await h.command(page, 'frames 3');
        return h.state(page);
      };
      const short = await stay(90000);
      assert.equal(short.ads.overlay, null, 'no video after 90 s away');
      const long = await stay(91000);
      assert.ok(long.ads.overlay && long.ads.overlay.kind === 'video', `a video after 91 s away: ${JSON.stringify(long.ads.overlay)}`);
      assert.deepEqual(log.errors, []);
    });
  },

  // Saved records move between the builds both ways: the browser's are read by the native
  // game, and the native game's by the browser, with the same progress.
  async 'saved-records-move-between-browser-and-native'() {
    const letters = solution(0);
    await withBrowser(async (browser, url) => {
      // The browser plays the first level through; the native game reads its folder.
      let page = await h.open(browser, url + '?scene=Game');
      await h.ready(page);
      await startPlaying(page);
      for (const letter of letters) {
        await h.command(page, `swipe ${Directions[letter]}`);
        await h.command(page, 'frames 90');
      }
      await h.until(page, (s) => s.panels.levelComplete, 'the level-complete panel');
      await h.command(page, 'press nextbutton');
      await h.command(page, 'frames 10');
      const browserState = await h.state(page);
      await h.command(page, 'background 1'); // the game saves when it pauses
      await page.evaluate(() => window.slidepaint.saved());
      const files = await savedFiles(page);
      assert.ok(Object.keys(files).some((name) => name.includes('GameData')), `the browser saved the progress: ${Object.keys(files)}`);
      const fromBrowser = temporaryFolder('from-browser');
      for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(fromBrowser, name), Buffer.from(bytes));
      const nativeRead = lastState(native(['frames 2', 'dump state'], fromBrowser));
      for (const key of ['currentLevel', 'unlockedLevel', 'levelCircle', 'repeatAmount'])
        assert.equal(nativeRead[key], browserState[key], `the native game reads the browser's ${key}`);
      await page.close();

      // The native game plays two levels; a fresh browser profile gets its folder.
      const fromNative = temporaryFolder('from-native');
      const script = ['frames 5', 'press StartGame', 'frames 30'];
      for (const level of [0, 1]) {
        for (const letter of solution(level)) script.push(`swipe ${Directions[letter]}`, 'frames 90');
        script.push('frames 60', 'press nextbutton', 'frames 30', 'press StartGame', 'frames 60');
      }
      const nativeState = lastState(native([...script, 'dump state', 'quit'], fromNative));
      assert.ok(nativeState.currentLevel >= 2, `the native game won two levels: ${JSON.stringify(nativeState)}`);
      // The files go into the page's IndexedDB store before the game's page first opens (as
      // the game keeps them: path keys, IDBFS entries), from another page of the same site.
      const fresh = await browser.createBrowserContext();
      const entries = {};
      for (const name of fs.readdirSync(fromNative).filter((name) => fs.statSync(path.join(fromNative, name)).isFile()))
        entries['/data/' + name] = { timestamp: Date.now(), mode: 0o100666, contents: Array.from(fs.readFileSync(path.join(fromNative, name))) };
      await putStoreEntries(fresh, url, entries);
      page = await fresh.newPage();
      await page.goto(url + '?scene=Game', { waitUntil: 'load' });
      await page.waitForFunction(() => window.slidepaint && window.slidepaint.firstFrameMs > 0);
      const browserRead = await h.state(page);
      for (const key of ['currentLevel', 'unlockedLevel', 'levelCircle', 'repeatAmount'])
        assert.equal(browserRead[key], nativeState[key], `the browser reads the native ${key}`);
      await fresh.close();
    });
  },

  // A desktop browser plays as the desktop window does: a mouse drag is a finger's swipe, and
  // the arrow keys and WASD steer.
  async 'mouse-drags-and-keys-steer'() {
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, url + '?scene=Game');
      await h.ready(page);
      await startPlaying(page);
      await page.keyboard.press('ArrowUp');
      await settle(page);
      assert.deepEqual((await h.state(page)).piece, { x: 0, y: 6 }, 'the up arrow slid the piece to the top');
      await page.mouse.move(195, 500);
      await page.mouse.down();
      await h.nextFrames(page, 1);
      for (let i = 1; i <= 4; i++) {
        await page.mouse.move(195 + 30 * i, 500);
        await h.nextFrames(page, 1);
      }
      await page.mouse.up();
      await settle(page);
      assert.deepEqual((await h.state(page)).piece, { x: 4, y: 6 }, 'a drag to the right slid the piece along the top');
      await page.keyboard.press('KeyS');
      await settle(page);
      assert.deepEqual((await h.state(page)).piece, { x: 4, y: 0 }, 'S slid the piece down');
      assertNoConsoleErrors(page);
    });
  },

  // A first visit on a cold profile is one download: the page (its script inside), the game,
  // one pack of resources, the manifest, the icon and the worker, each large file once and in
  // its .br copy, and the worker's install takes what the page fetched rather than fetching it
  // again. The pack holds every resource: the same bytes, the font cut down, and the music
  // decoded by the browser to as many frames as the original; a browser that cannot decode
  // Opus fetches the plain copy instead.
  async 'first-visit-is-one-download'() {
    const server = await h.serve();
    const browser = await h.launch();
    try {
      const page = await h.open(browser, server.url);
      await h.ready(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await h.until(page, () => true, 'a frame'); // the install's puts are done once it is ready
      const asked = server.requests.map((entry) => entry.name);
      assert.ok(asked.length <= 10, `at most 10 requests on a first visit: ${asked.join(', ')}`);
      for (const name of ['index.html', 'slidepaint.js', 'slidepaint.wasm', 'resources.pack']) {
        const served = server.requests.filter((entry) => entry.name === name);
        assert.equal(served.length, 1, `${name} is fetched once: ${asked.join(', ')}`);
        assert.equal(served[0].encoding, 'br', `${name} comes as its .br copy`);
      }
      const shipped = path.join(Root, 'Assets', 'Resources');
      const unpacked = await page.evaluate(() => {
        const files = {};
        const walk = (folder) => {
          for (const name of FS.readdir(folder)) {
            if (name === '.' || name === '..') continue;
            const file = folder + '/' + name;
            if (FS.isDir(FS.stat(file).mode)) walk(file);
            else files[file.replace('/Assets/Resources/', '')] = Array.from(FS.readFile(file));
          }
        };
        walk('/Assets/Resources');
        return files;
      });
      const expected = [];
      const walk = (relative) => {
        for (const entry of fs.readdirSync(path.join(shipped, relative), { withFileTypes: true })) {
          const name = relative ? `${relative}/${entry.name}` : entry.name;
          if (entry.isDirectory()) walk(name);
          else if (!entry.name.startsWith('LICENSE')) expected.push(name);
        }
      };
      walk('');
      assert.deepEqual(Object.keys(unpacked).sort(), expected.sort(), 'every resource is unpacked, under its own name');
      const packedSounds = fs.readdirSync(path.join(h.WebRoot, 'Assets', 'Resources', 'Audio')).filter((name) => name.endsWith('.wav'));
      assert.ok(packedSounds.includes('Music.wav'), `the music travels compressed: ${packedSounds}`);
      for (const name of expected) {
        const original = fs.readFileSync(path.join(shipped, name));
        const got = Buffer.from(unpacked[name]);
        if (name.startsWith('Fonts/')) assert.ok(got.length < original.length / 4, `${name} is cut down (${got.length} bytes)`);
        else if (packedSounds.includes(path.basename(name))) assert.equal(got.length, original.length, `${name} decodes to the original's length`);
        else assert.ok(got.equals(original), `${name} is unpacked as shipped`);
      }
      assertNoConsoleErrors(page);

      // A browser whose decoder refuses Opus.
      const other = await browser.createBrowserContext();
      const plain = await other.newPage();
      await plain.evaluateOnNewDocument(() => {
        OfflineAudioContext.prototype.decodeAudioData = function (bytes, resolve, reject) {
          setTimeout(() => reject(new DOMException('Unable to decode audio data', 'EncodingError')));
        };
      });
      await plain.goto(server.url, { waitUntil: 'load' });
      await h.ready(plain);
      const music = Buffer.from(await plain.evaluate(() => Array.from(FS.readFile('/Assets/Resources/Audio/Music.wav'))));
      assert.ok(music.equals(fs.readFileSync(path.join(shipped, 'Audio', 'Music.wav'))), 'the plain copy of the music is fetched');
      await other.close();
    } finally {
      await browser.close();
      await server.close();
    }
  },

  // A new build always arrives, served as Python's http.server serves it (no cache headers,
  // the files' dates as Last-Modified, 304 for "not modified since"): the player visits the
  // old build, whose files are dated 30 days back, so the browser's HTTP cache keeps them fresh
  // for days; the new build replaces it on the server, once with today's dates and once with
  // the very same dates as the old one (built in the same second). A reload installs the new
  // worker, whose cache holds the new build's bytes only, and the reload after it plays them.
  async 'update-arrives-past-stale-http-cache'() {
    const old = new Date(Date.now() - 30 * 24 * 3600 * 1000);
    for (const sameSecond of [false, true]) {
      const root = temporaryFolder('update');
      const before = markedBuild(path.join(root, 'a'), 'A', old);
      const after = markedBuild(path.join(root, 'b'), 'B', sameSecond ? old : new Date());
      assert.notEqual(before.version, after.version);
      fs.symlinkSync('a', path.join(root, 'site'));
      const server = await pythonServer(path.join(root, 'site'));
      const browser = await h.launch();
      try {
        const page = await h.open(browser, server.url);
        await h.ready(page);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.reload({ waitUntil: 'load' }); // a second visit, under the old worker
        await h.ready(page);

        // The site moves to the new build in one step (a rename over the link), so no request
        // of the old page falls into a moment with no site at all.
        fs.symlinkSync('b', path.join(root, 'site-next'));
        fs.renameSync(path.join(root, 'site-next'), path.join(root, 'site'));
        await page.reload({ waitUntil: 'load' });
        await h.ready(page);
        const cacheName = 'slidepaint-' + after.version;
        await page.waitForFunction((name) => caches.keys().then((names) => names.length === 1 && names[0] === name),
          { timeout: 60000, polling: 200 }, cacheName);
        const kept = await cachedFiles(page);
        const wanted = {};
        for (const [name, file] of [['/', 'index.html'], ['/slidepaint.wasm', 'slidepaint.wasm'], ['/slidepaint.js', 'slidepaint.js'],
          ['/resources.pack', 'resources.pack']])
          wanted[`${cacheName} ${name}`] = sha256(fs.readFileSync(path.join(root, 'b', file)));
        for (const [key, hash] of Object.entries(wanted)) assert.equal(kept[key], hash, `${key} is the new build's (same second: ${sameSecond})`);

        await page.reload({ waitUntil: 'load' });
        await h.ready(page);
        const served = Buffer.from(await page.evaluate(() => fetch('slidepaint.wasm').then((r) => r.arrayBuffer())
          .then((bytes) => Array.from(new Uint8Array(bytes)))));
        assert.ok(served.equals(after.wasm), `the reload plays the new build's game (same second: ${sameSecond})`);
        assert.equal((await h.state(page)).scene !== undefined, true);
        assertNoConsoleErrors(page);
      } finally {
        await browser.close();
        server.close();
      }
    }
  },

  // Level 200 on a phone of pixel ratio 3: the interface is drawn at 2 device pixels per CSS
  // pixel, the world at a scale of at most that, which drops while frames are missed. The
  // page's own frame times during slides by key are compared with the same slides at every
  // device pixel (scale 3, as the page drew before it adapted), in the same run so that a
  // machine busy with other work slows both: at 60 fps both may tie, else the adaptive scale
  // must be a quarter quicker at least, and a scale at which frames are still missed must
  // have dropped below the cap. (make measure-web gives the figures against the 60 fps goal.)
  async 'frame-rate-holds-on-level-200-at-ratio-3'() {
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, `${url}?scene=Game#level=${linkOf(199)}`);
      await h.ready(page);
      await h.until(page, (s) => s.scene === 'Game' && s.proven && s.panels.startPrompt, 'the proven board', 3000);
      await tapControl(page, 'StartGame');
      const canvas = await page.evaluate(() => {
        const element = document.getElementById('canvas');
        return { width: element.width, css: element.getBoundingClientRect().width };
      });
      assert.equal(canvas.width, Math.round(canvas.css * 2), 'the interface is drawn at 2 device pixels per CSS pixel');
      const slides = async (fixed) => {
        await page.evaluate((scale) => Module._slidepaint_fix_render_scale(scale), fixed);
        // The board waits for a swipe while the scale settles, then eight slides.
        await page.evaluate((ms) => new Promise((resolve) => setTimeout(resolve, ms)), fixed ? 500 : 3000);
        const frames = page.evaluate(() => new Promise((resolve) => {
          const times = [], scales = [];
          let last = 0;
          const end = performance.now() + 3400;
          const step = (now) => {
            if (last) times.push(now - last);
            last = now;
            scales.push(Module._slidepaint_render_scale());
            if (now < end) requestAnimationFrame(step);
            else resolve({ times, scales });
          };
          requestAnimationFrame(step);
        }));
        for (const key of ['ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowLeft']) {
          await page.keyboard.press(key);
          await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 400)));
        }
        const { times, scales } = await frames;
        const sorted = [...times].sort((a, b) => a - b);
        const median = sorted[sorted.length >> 1], missed = times.filter((t) => t > 25).length;
        return { median, missed, count: times.length, scales,
          text: `median ${median.toFixed(1)} ms, ${missed} of ${times.length} over 25 ms, scale ${Math.min(...scales).toFixed(2)}-${Math.max(...scales).toFixed(2)}` };
      };
      const adaptive = await slides(0);
      const full = await slides(3);
      await page.evaluate(() => Module._slidepaint_fix_render_scale(0));
      console.log(`frames during slides: adaptive ${adaptive.text}; every device pixel ${full.text}`);
      assert.ok(Math.max(...adaptive.scales) <= 2.0001, `the world is never finer than the cap: ${adaptive.text}`);
      assert.ok(adaptive.median <= 17.5 || adaptive.median <= full.median * 0.75,
        `the adaptive scale holds the frame rate: ${adaptive.text}; every device pixel ${full.text}`);
      if (adaptive.missed > adaptive.count / 10)
        assert.ok(adaptive.scales[adaptive.scales.length - 1] < 2, `missed frames lower the scale: ${adaptive.text}`);
      assert.ok((await h.state(page)).share > 0, 'the slides painted');
      assertNoConsoleErrors(page);
    });
  },

  // Recorded finger paths on the phone (pixel ratio 3, so one CSS pixel is three on the glass):
  // taps that drift, curved, slow and two-thumbed swipes steer only as swipes on the board do;
  // a touch that began on a control never steers; nothing steers while the settings show.
  async 'touch-paths-steer-only-as-swipes-on-the-board'() {
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, url + '?scene=Game');
      await h.ready(page);
      const start = (await startPlaying(page)).piece;
      const board = { x: 195, y: 500 }, rest = { x: 110, y: 620 };
      const control = async (handler) => {
        const at = await page.evaluate((name) => window.slidepaint.locate(name), handler);
        assert.ok(at, `the control for ${handler} is on screen`);
        return at;
      };
      const drawn = (perFrame, frames) => fingerPath(0, board, Array.from({ length: frames }, (_, i) => [perFrame * (i + 1), 0]));
      // Where the piece went from its start: it stayed, or slid right or up (the board's
      // first piece stands in its bottom left corner).
      const way = (piece) => (piece.x === start.x && piece.y === start.y ? 'none'
        : piece.y === start.y && piece.x > start.x ? 'right' : piece.x === start.x && piece.y > start.y ? 'up' : 'elsewhere');
      const cases = [
        { name: 'a tap that drifts half a pixel', steps: () => fingerPath(0, board, [[0.5, 0.3]]), way: 'none' },
        { name: 'a tap that drifts two pixels in one frame', steps: () => fingerPath(0, board, [[2.4, -0.4]]), way: 'none' },
        // A pixel right and two up (the page gives fingers in whole CSS pixels), then clearly right.
        { name: 'a curved swipe', steps: () => fingerPath(0, board, [[1, -2], [12, -3], [24, -3], [36, -3]]), way: 'right' },
        { name: 'a slow swipe of 4 px a frame', steps: () => drawn(4, 10), way: 'right' },
        { name: 'a crawl of 1.5 px a frame', steps: () => drawn(1.5, 16), way: 'none' },
        { name: 'a second thumb swipes while the first rests',
          steps: () => [['down', 0, rest.x, rest.y], ...fingerPath(1, board, [[15, 0], [30, 0], [45, 0]]), ['up', 0]], way: 'none' },
        { name: 'the first thumb swipes up while the second rests',
          steps: () => [['down', 0, rest.x, rest.y], ['down', 1, board.x, board.y], ['move', 0, rest.x, rest.y - 15],
            ['move', 0, rest.x, rest.y - 30], ['up', 0], ['up', 1]], way: 'up' },
        // Right, then down off the button, so it lifts where no click happens.
        { name: 'a swipe that begins on RESTART', steps: async () => fingerPath(0, await control('restrtbutton'),
          [[15, 0], [15, 60], [15, 120]]), way: 'none' },
      ];
      for (const entry of cases) {
        if (way((await h.state(page)).piece) !== 'none') { // back to the start
          await h.command(page, 'press restrtbutton');
          await h.until(page, (s) => s.panels.startPrompt, `the start prompt before ${entry.name}`);
          await h.command(page, 'press StartGame');
          await h.command(page, 'frames 2');
        }
        await playTouches(page, await entry.steps());
        await settle(page, 4); // a slide would have begun with the path's last frame
        const now = await h.state(page);
        assert.equal(way(now.piece), entry.way, `${entry.name}: the piece went ${JSON.stringify(now.piece)}`);
        assert.equal(now.panels.settings, false, `${entry.name}: the settings stay closed`);
      }

      // A drifting tap on SETTINGS opens the panel and leaves the piece; while it shows, a swipe
      // on it, an arrow key and a drifting tap on its haptics switch leave the piece too; CLOSE
      // gives the board back.
      await playTouches(page, fingerPath(0, await control('OpenSetting'), [[2.5, -2]]));
      let now = await h.state(page);
      assert.equal(now.panels.settings, true, 'the tap opened the settings');
      assert.equal(way(now.piece), 'none', 'the tap on SETTINGS left the piece');
      await playTouches(page, drawn(15, 3));
      await page.keyboard.press('ArrowUp'); // nor do the keys
      const haptics = now.isHaptic;
      await playTouches(page, fingerPath(0, await control('ToggleHaptic'), [[1.5, -2.5]]));
      now = await h.state(page);
      assert.equal(now.isHaptic, !haptics, 'the switch took the tap');
      assert.equal(way(now.piece), 'none', 'nothing on the settings panel steers');
      await playTouches(page, fingerPath(0, await control('CloseSetting'), [[-2, 1]]));
      assert.equal((await h.state(page)).panels.settings, false);
      await playTouches(page, drawn(15, 3));
      await settle(page);
      assert.equal(way((await h.state(page)).piece), 'right', 'the board takes swipes once the panel has gone');
      assertNoConsoleErrors(page);
    });
  },

  // With the simulated networks, every full-screen ad runs in the page as in the window: the
  // game is paused under it, yet its countdown runs, its close control takes a tap and what it
  // gives when it ends arrives. The rewarded SKIP LEVEL (watched to the end: the level counts
  // as won), the interstitial after NEXT, and the video on return after more than 90 s away.
  async 'ads-run-their-countdown-close-and-reward-by-touch'() {
    await withBrowser(async (browser, url) => {
      const page = await browser.newPage();
      await installPageControls(page);
      const errors = [];
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(url + '?scene=Game&simulated-ads', { waitUntil: 'load' });
      await h.ready(page);
      await startPlaying(page);
      // The overlay shows, and from the next frame the game is paused under it; yet the page's
      // own frames go on (the drawn countdown, the close control and the ad's end live in them),
      // and the countdown runs.
      const countsDown = async (kind) => {
        const shown = await h.until(page, (s) => s.ads.overlay && s.ads.overlay.kind === kind && s.ads.paused,
          `the ${kind} overlay over the paused game`, 120);
        await h.until(page, (s) => s.ads.overlay && s.frame >= shown.frame + 10 &&
          s.ads.overlay.secondsLeft < shown.ads.overlay.secondsLeft - 0.2, `frames under the ${kind}`, 60);
      };
      const closeByTouch = async (kind) => {
        await tapControl(page, 'CloseAd');
        const now = await h.until(page, (s) => !s.ads.overlay, `the ${kind} closed by its close control`, 120);
        assert.equal(now.ads.paused, false, `the game goes on after the ${kind}`);
      };

      await h.command(page, 'ads video ready');
      await h.until(page, (s) => s.skipLevelShown, 'SKIP LEVEL');
      await tapControl(page, 'SkipLevel');
      await countsDown('rewardedVideo');
      await page.evaluate(() => window.testControls.skipClock(14000)); // near the end of the video
      const won = await h.until(page, (s) => s.panels.levelComplete, 'the reward: the level won', 300);
      assert.equal(won.ads.overlay, null);

      await h.command(page, 'ads video not-ready');
      await h.command(page, 'ads display ready');
      await page.evaluate(() => window.testControls.skipClock(31000)); // an interstitial is due
      await tapControl(page, 'nextbutton');
      await countsDown('interstitial');
      await closeByTouch('interstitial');
      await startPlaying(page);

      await h.command(page, 'ads video ready');
      await page.evaluate(() => window.testControls.stayAway(91000));
      await countsDown('video');
      await closeByTouch('video');
      await h.swipe(page, 'up');
      await settle(page);
      assert.ok((await h.state(page)).share > 0, 'the board takes swipes again');
      assert.deepEqual(errors.filter((line) => !GameErrorLines.some((known) => known.test(line))), []);
    });
  },

  // The screenshot's line says what became of the picture in a browser, where the player never
  // sees the page's files: downloaded, shared, or not shared when the sheet is closed; no path,
  // and nothing left in the saved data.
  async 'screenshot-notice-says-shared-or-downloaded'() {
    await withBrowser(async (browser, url) => {
      // A level won at once: the rewarded skip, watched to its end.
      const page = await h.open(browser, url + '?scene=Game&simulated-ads');
      await h.ready(page);
      await startPlaying(page);
      await h.command(page, 'ads video ready');
      await h.command(page, 'press SkipLevel');
      await h.command(page, 'ads finish');
      const won = await h.until(page, (s) => s.panels.levelComplete, 'the level-complete panel');
      await h.until(page, (s) => s.realtime > won.realtime + 0.6, 'the panel to settle under the finger');
      // Each line differs from the one before, so each is seen as it comes.
      const cases = [
        { sheet: 'none', says: /^Screenshot downloaded$/ },
        { sheet: 'sends', says: /^Screenshot shared$/ },
        { sheet: 'closed', says: /^Screenshot not shared$/ },
      ];
      for (const entry of cases) {
        await page.evaluate((sheet) => {
          if (sheet === 'none') return;
          navigator.canShare = () => true;
          navigator.share = () => (sheet === 'sends' ? Promise.resolve()
            : Promise.reject(new DOMException('the sheet was closed', 'AbortError')));
        }, entry.sheet);
        await tapControl(page, 'TakeScreenshot');
        await h.until(page, (s) => entry.says.test(s.screenshotNotice || ''), `the line with the ${entry.sheet} share sheet`, 120);
      }
      const saved = await page.evaluate(() => FS.readdir('/data').filter((name) => /\.(jpe?g|png)$/.test(name)));
      assert.deepEqual(saved, [], 'no picture is kept with the saved data');
      assertNoConsoleErrors(page);
    });
  },

  // A phone turned on its side is asked to turn upright, and the game beneath takes no touch;
  // upright again, the board is played where it was.
  async 'phone-on-its-side-asks-to-be-turned-upright'() {
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, url + '?scene=Game');
      await h.ready(page);
      await startPlaying(page);
      const before = await h.state(page);
      assert.equal(before.upright, false, 'upright, nothing is asked');
      await page.setViewport({ width: h.Phone.height, height: h.Phone.width, deviceScaleFactor: h.Phone.deviceScaleFactor,
        isMobile: true, hasTouch: true, isLandscape: true });
      await h.until(page, (s) => s.upright, 'the notice on a phone on its side');
      await h.swipe(page, 'right', { x: h.Phone.height / 2, y: h.Phone.width / 2 }, 100);
      await h.command(page, 'frames 30');
      assert.deepEqual((await h.state(page)).piece, before.piece, 'a swipe under the notice does not steer');
      await page.setViewport(h.Phone);
      await h.until(page, (s) => s.upright === false, 'the notice gone once upright');
      assert.deepEqual((await h.state(page)).piece, before.piece);
      await swipeAndSettle(page, 'right');
      assert.notDeepEqual((await h.state(page)).piece, before.piece, 'upright again, swipes steer');
      assertNoConsoleErrors(page);
    });
  },

  // The installed app: its manifest asks for a portrait full screen with the game's icons, and
  // its service worker keeps this build's files under this build's stamp, so a second visit
  // plays with the network gone.
  async 'second-visit-plays-offline'() {
    await withBrowser(async (browser, url) => {
      const page = await h.open(browser, url);
      await h.ready(page);
      const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
      assert.equal(manifest.display, 'fullscreen');
      assert.equal(manifest.orientation, 'portrait');
      for (const icon of manifest.icons) {
        const bytes = Buffer.from(await page.evaluate((src) => fetch(src).then((r) => r.arrayBuffer())
          .then((b) => Array.from(new Uint8Array(b))), icon.src));
        const image = png.decode(bytes);
        assert.equal(`${image.width}x${image.height}`, icon.sizes, `${icon.src} is as big as it says`);
        assert.ok(png.colourSpread(image).coloursAbove >= 3, `${icon.src} is a drawn picture`);
      }
      await page.evaluate(() => navigator.serviceWorker.ready);
      const version = (await page.evaluate(() => fetch('version.txt').then((r) => r.text()))).trim();
      const caches = await page.evaluate(() => caches.keys());
      assert.deepEqual(caches, ['slidepaint-' + version], 'one cache, named by this build');
      const cached = await cachedFiles(page);
      for (const [name, file] of [['/', 'index.html'], ['/slidepaint.js', 'slidepaint.js'], ['/slidepaint.wasm', 'slidepaint.wasm'],
        ['/resources.pack', 'resources.pack'], ['/manifest.webmanifest', 'manifest.webmanifest']])
        assert.equal(cached[`${caches[0]} ${name}`], sha256(fs.readFileSync(path.join(h.WebRoot, file))), `${file} is cached as built`);

      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      await h.ready(page);
      await h.until(page, (s) => s.scene === 'MHome', 'the menu, offline');
      assert.ok(!(await page.evaluate(() => document.getElementById('message').hidden === false)), 'no complaint offline');
      // A shared level's address, with the page's own options in its query, opens offline too.
      await page.goto(url + '?scene=Game#level=' + linkOf(3), { waitUntil: 'load' });
      await h.ready(page);
      const shared = await h.until(page, (s) => s.scene === 'Game' && s.proven, 'the shared board, offline');
      assert.equal(shared.source, 'link');
      assertNoConsoleErrors(page);
    });
  },

  // A win is in the saved data at once: the browser is killed (no hide event, no closing of the
  // page) right after the level-complete panel shows, and the next visit starts past that level.
  async 'win-kept-when-the-browser-is-killed-right-after'() {
    const profile = temporaryFolder('killed-profile');
    const server = await h.serve();
    try {
      let browser = await h.launch({ userDataDir: profile });
      let page = await h.open(browser, server.url + '?scene=Game');
      await h.ready(page);
      const won = await winLevel(page, 0);
      browser.process().kill('SIGKILL');
      await new Promise((resolve) => browser.process().once('exit', resolve));

      browser = await h.launch({ userDataDir: profile });
      try {
        page = await h.open(browser, server.url + '?scene=Game');
        await h.ready(page);
        const next = await h.state(page);
        for (const key of ['currentLevel', 'unlockedLevel', 'levelCircle', 'repeatAmount'])
          assert.equal(next[key], won[key], `${key} on the visit after the kill`);
      } finally {
        await browser.close();
      }
    } finally {
      await server.close();
    }
  },

  // The saved data as the browser's store holds it when a visit starts. A damaged entry is
  // set aside (its bytes kept) and the rest played on, with the storage still on; entries
  // outside /data are never laid over the game's own files; pictures are never saved data.
  // Then two tabs: the second waits with PLAY HERE, the first saves and stops when it is
  // pressed, and the first can no longer write over what the second saves.
  async 'saved-data-store-bad-entries-pictures-and-a-second-tab'() {
    const won = wonFolderEntries();
    const file = (text) => ({ mode: 0o100666, timestamp: 1000, contents: Array.from(Buffer.from(text)) });
    const rows = [
      { name: 'an entry with no mode', entries: { ...won, '/data/notes.txt': { timestamp: 1000, contents: [1, 2, 3] } },
        setAside: ['/data/notes.txt'], won: true },
      { name: 'the folder entry replaced by a file', entries: { ...won, '/data': file('not a folder') },
        setAside: ['/data'], won: true },
      { name: 'an entry of a file in a file', entries: { ...won, '/data/prefs.json/inside': file('{}') },
        setAside: ['/data/prefs.json/inside'], won: true },
      { name: 'entries outside the folder', entries: { ...won,
        '/data/../Assets/Resources/Device.json': file('{"encrypt":false,"fileType":".x"}'),
        '/Assets/Resources/Levels/0.txt': file('not a level') },
        setAside: ['/data/../Assets/Resources/Device.json', '/Assets/Resources/Levels/0.txt'], won: true, outside: true,
        shipped: ['Device.json', 'Levels/0.txt'] },
      { name: 'pictures of earlier visits', entries: { '/data/0b5d.jpg': file('\xff\xd8 a picture') }, gone: ['/data/0b5d.jpg'],
        screenshot: true },
    ];
    await withBrowser(async (browser, url) => {
      for (const row of rows) {
        const downloads = temporaryFolder('downloads');
        const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
        try {
          await putStoreEntries(context, url, row.entries);
          const page = await context.newPage();
          const faults = [];
          page.on('pageerror', (error) => faults.push(String(error)));
          await page.goto(url + '?scene=Game', { waitUntil: 'load' });
          await h.ready(page);
          const start = await h.state(page);
          assert.equal(start.currentLevel, row.won ? 1 : 0, `${row.name}: the progress of the rest is played on`);
          const message = await pageMessage(page);
          assert.doesNotMatch(message, /refused|keeps no saved data/, `${row.name}: the storage stays on`);
          if (row.setAside && !row.outside) assert.match(message, /could not be read; a copy was kept/, `${row.name}: the player hears of it`);
          else assert.equal(message, '', `${row.name}: no message`);
          for (const name of row.shipped || []) {
            const inPage = Buffer.from(await page.evaluate((p) => Array.from(FS.readFile(p)), '/Assets/Resources/' + name));
            assert.ok(inPage.equals(fs.readFileSync(path.join(Root, 'Assets', 'Resources', name))), `${row.name}: ${name} is the shipped file`);
          }
          if (row.screenshot) {
            await winLevel(page, 0);
            await h.command(page, 'press TakeScreenshot');
            await h.command(page, 'frames 3');
            // The player has the picture: this browser has no share sheet, so it is downloaded.
            let taken = [];
            for (let i = 0; i < 50 && taken.length === 0; i++) {
              taken = fs.readdirSync(downloads).filter((name) => /\.jpg$/.test(name));
              if (taken.length === 0) await new Promise((resolve) => setTimeout(resolve, 100));
            }
            assert.equal(taken.length, 1, `${row.name}: the picture is downloaded`);
            assert.deepEqual([...fs.readFileSync(path.join(downloads, taken[0])).subarray(0, 2)], [0xff, 0xd8], `${row.name}: a JPEG picture`);
          }
          await h.command(page, 'background 1'); // the pause writes the records
          await page.evaluate(() => window.slidepaint.saved());

          const stored = await storeEntries(page);
          const asideFor = (key) => Object.entries(stored).find(([name, entry]) => name.startsWith('unreadable:') && entry.key === key);
          for (const key of row.setAside || []) {
            const aside = asideFor(key);
            assert.ok(aside, `${row.name}: ${key} is kept aside: ${Object.keys(stored).join(', ')}`);
            assert.deepEqual(aside[1].entry.contents, row.entries[key].contents, `${row.name}: ${key} keeps its bytes`);
            if (key !== '/data') assert.ok(!(key in stored), `${row.name}: ${key} is no longer loaded`);
          }
          for (const key of row.gone || []) assert.ok(!(key in stored) && !asideFor(key), `${row.name}: ${key} is gone`);
          const pictures = Object.keys(stored).filter((key) => /\.jpe?g$/.test(key) && !key.startsWith('unreadable:'));
          assert.deepEqual(pictures, [], `${row.name}: no picture in the store`);
          assert.deepEqual(await page.evaluate(() => FS.readdir('/data').filter((name) => /\.jpe?g$/.test(name))), [],
            `${row.name}: no picture in the page's folder`);
          const record = Object.keys(stored).find((key) => key.startsWith('/data/(GameData)'));
          assert.ok(record && stored[record].timestamp > 1000, `${row.name}: the records are written to the store again`);
          assert.deepEqual(faults, [], `${row.name}: no faults in the page`);
        } finally {
          await context.close();
        }
      }

      // Two tabs of one site: with the browser's Web Locks, and with its channel between tabs
      // only (plain http on the local network has no locks).
      const ways = [{ name: 'Web Locks' },
        { name: 'the channel only', prepare: () => { Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }); } }];
      for (const way of ways) {
        const context = await browser.createBrowserContext();
        try {
          const first = await context.newPage();
          if (way.prepare) await first.evaluateOnNewDocument(way.prepare);
          await first.goto(url + '?scene=Game', { waitUntil: 'load' });
          await h.ready(first);
          assert.equal(await first.evaluate(() => Boolean(navigator.locks)), !way.prepare, `${way.name}: the page has locks or not`);
          const firstWon = await winLevel(first, 0);
          const second = await context.newPage();
          if (way.prepare) await second.evaluateOnNewDocument(way.prepare);
          await second.goto(url + '?scene=Game', { waitUntil: 'load' });
          await second.waitForSelector('#message .action');
          assert.equal(await pageMessage(second), 'The game is open in another tab.', way.name);
          assert.ok(!(await second.evaluate(() => window.slidepaint.firstFrameMs > 0)), `${way.name}: the second tab does not play meanwhile`);
          await second.tap('#message .action');
          await h.ready(second);
          const took = await h.state(second);
          assert.equal(took.currentLevel, firstWon.currentLevel, `${way.name}: the second tab plays on from the first one\u2019s progress`);
          const handedOver = () => /now plays in another tab/.test(document.getElementById('message').textContent);
          await first.waitForFunction(handedOver, { polling: 100 });
          assert.ok(await first.$('#message .action'), `${way.name}: the first tab offers to play there again`);

          // The second tab wins the next level. The first, paused meanwhile, writes nothing over
          // it; its PLAY HERE takes the game back with the second tab's progress.
          const secondWon = await winLevel(second, took.levelId);
          await h.command(second, 'background 1');
          await second.evaluate(() => window.slidepaint.saved());
          // What the records hold (the second tab writes them again, the same, when it is hidden).
          const records = async (page) => Object.entries(await storeEntries(page))
            .filter(([key]) => key.startsWith('/data/(')).map(([key, entry]) => [key, entry.contents]);
          await first.bringToFront();
          const secondSaved = await records(second);
          await h.command(first, 'background 1'); // a pause, which saves in a tab that plays
          await first.evaluate(() => window.slidepaint.saved());
          assert.deepEqual(await records(first), secondSaved, `${way.name}: the first tab wrote nothing over the second one\u2019s records`);
          await Promise.all([first.waitForNavigation({ waitUntil: 'load' }), first.tap('#message .action')]);
          await h.ready(first);
          assert.equal((await h.state(first)).currentLevel, secondWon.currentLevel, `${way.name}: the first tab plays on from the second one\u2019s progress`);
          await second.waitForFunction(handedOver, { polling: 100 });
        } finally {
          await context.close();
        }
      }
    });
  },

  // A visit whose storage is full: its message sits in a band under the game, says what the
  // player can do and can be dismissed, and every control of the game answers a tap meanwhile.
  // On the smallest phone the game is laid out for, where the band's height counts most.
  async 'storage-full-leaves-every-control-free'() {
    await withBrowser(async (browser, url) => {
      const page = await browser.newPage();
      await page.setViewport({ ...h.Phone, width: 360, height: 640, deviceScaleFactor: 2 });
      await page.evaluateOnNewDocument(() => {
        IDBObjectStore.prototype.put = function () { throw new DOMException('the quota is used up', 'QuotaExceededError'); };
      });
      await page.goto(url + '?scene=Game', { waitUntil: 'load' });
      await h.ready(page);
      await h.until(page, (s) => s.panels && s.panels.startPrompt, 'the start prompt');
      await h.command(page, 'background 1'); // a save, which the full storage refuses
      await page.evaluate(() => window.slidepaint.saved());
      assert.match(await pageMessage(page), /storage is full.*Free space/, 'the message says what to do');
      const free = async (handler) => {
        const at = await page.evaluate((name) => window.slidepaint.locate(name), handler);
        assert.ok(at, `${handler} is on screen`);
        const hit = await page.evaluate((x, y) => document.elementFromPoint(x, y).id, at.x, at.y);
        assert.equal(hit, 'canvas', `${handler} is not covered by the message`);
      };
      const steps = [
        ['StartGame', (s) => !s.panels.startPrompt && !s.inputDisabled],
        ['OpenSetting', (s) => s.panels.settings],
        ['ToggleHaptic', (s) => s.isHaptic === false],
        ['CloseSetting', (s) => !s.panels.settings],
        ['restrtbutton', (s) => s.panels.startPrompt],
        ['LoadHome', (s) => s.scene === 'MHome'],
        ['LoadLevel', (s) => s.scene === 'Game'],
      ];
      for (const [handler, done] of steps) {
        if (handler === 'restrtbutton') await swipeAndSettle(page, 'up');
        await free(handler);
        await tapControl(page, handler);
        await h.until(page, done, `the tap on ${handler}`);
        // Panels and scenes come in with a short movement (run undrawn: only its end matters).
        await page.evaluate(() => Module._slidepaint_set_drawing(0));
        await h.command(page, 'frames 30');
        await page.evaluate(() => Module._slidepaint_set_drawing(1));
      }
      const viewport = page.viewport().height;
      const canvasBottom = () => page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().bottom);
      assert.ok(await canvasBottom() < viewport, 'the game gives the message its band');
      await page.tap('#message .close');
      assert.equal(await pageMessage(page), '', 'the message is dismissed');
      await h.nextFrames(page, 2);
      assert.equal(await canvasBottom(), viewport, 'the game has the whole screen again');
      await h.command(page, 'background 1');
      await page.evaluate(() => window.slidepaint.saved());
      assert.equal(await pageMessage(page), '', 'a dismissed message stays away for the visit');
    });
  },

  // What can go wrong in a browser: each gives a clear line, and the game goes on.
  async 'bad-input-gives-clear-messages-and-the-game-goes-on'() {
    const message = (page) => page.evaluate(() => {
      const box = document.getElementById('message');
      return box.hidden ? '' : box.textContent;
    });
    const cases = [
      { name: 'no WebGL 2', expect: /WebGL 2/, prepare: (page) => page.evaluateOnNewDocument(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      }) },
      { name: 'storage refused', expect: /progress ends with the page/, prepare: (page) => page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { value: undefined });
      }) },
      { name: 'storage full', expect: /storage is full/, act: true, prepare: (page) => page.evaluateOnNewDocument(() => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.storageIsFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
          return put.apply(this, args);
        };
      }) },
      { name: 'blocked sound', expectConsole: /sound/, act: true, prepare: (page) => page.evaluateOnNewDocument(() => {
        // A browser that keeps the sound off whatever the player does.
        Object.defineProperty(BaseAudioContext.prototype, 'state', { get: () => 'suspended' });
        AudioContext.prototype.resume = function () { return new Promise(() => {}); };
      }) },
      { name: 'missing resources', expect: /files could not be loaded \(resources\.pack: 404\)/, serve: { missing: ['resources.pack'] } },
      { name: 'sound neither decoded nor found', expectConsole: /Audio\/Music\.wav could not be loaded/,
        serve: { missing: ['Assets/Resources/Audio/Music.wav'] }, prepare: (page) => page.evaluateOnNewDocument(() => {
          OfflineAudioContext.prototype.decodeAudioData = function (bytes, resolve, reject) { reject(new Error('no Opus here')); };
        }) },
    ];
    for (const entry of cases) {
      await withBrowser(async (browser, url) => {
        const page = await browser.newPage();
        const lines = [], faults = [];
        page.on('console', (m) => lines.push(m.text()));
        page.on('pageerror', (e) => faults.push(String(e)));
        if (entry.prepare) await entry.prepare(page);
        await page.goto(url + '?scene=Game', { waitUntil: 'load' });
        await page.waitForFunction(() => window.slidepaint && window.slidepaint.firstFrameMs > 0, { timeout: 60000 });
        if (entry.act) {
          await page.evaluate(() => { window.storageIsFull = true; });
          await h.until(page, (s) => s.panels && s.panels.startPrompt, 'the start prompt');
          await h.tap(page, 195, 422);
          // The tap is the player's first gesture; it may already have answered the prompt.
          if ((await h.state(page)).panels.startPrompt) await h.command(page, 'press StartGame');
          await h.command(page, 'swipe up');
          await h.command(page, 'frames 60');
          await h.command(page, 'background 1'); // the pause saves
          await page.evaluate(() => window.slidepaint.saved());
          await h.command(page, 'frames 30');
        }
        const state = await h.state(page);
        assert.equal(state.scene, 'Game', `${entry.name}: the game runs`);
        assert.deepEqual(faults, [], `${entry.name}: no faults in the page`);
        if (entry.expect) assert.match(await message(page), entry.expect, `${entry.name}: the page says so`);
        if (entry.expectConsole) assert.ok(lines.some((line) => entry.expectConsole.test(line)), `${entry.name}: the console says so:\n${lines.join('\n')}`);
      }, { serve: entry.serve });
    }
  },
};

async function main() {
  const name = process.argv[2];
  if (!name) {
    console.log(Object.keys(Cases).join('\n'));
    return 0;
  }
  if (!Cases[name]) {
    console.error(`no browser test named ${name}`);
    return 2;
  }
  if (!fs.existsSync(path.join(h.WebRoot, 'slidepaint.wasm'))) {
    console.log(`skipped: ${h.WebRoot} holds no web build (make web, or make test, builds it)`);
    return 77;
  }
  const started = Date.now();
  await Cases[name]();
  console.log(`passed: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  return 0;
}

main().then((status) => process.exit(status), (error) => {
  console.error(error && error.stack ? error.stack : error);
  process.exit(1);
});
