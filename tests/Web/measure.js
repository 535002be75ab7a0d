// The browser build's figures beside the native release build's, in one run:
// - a board build ("scene Game" and the frame after it) and one game frame, timed in the page
//   on the very lines that bench/RunnerCommandBench times natively, with drawing off as in
//   the headless native build; then a drawn frame in the page, WebGL finished;
// - one late board of the endless run made and proven, and the proof of a late shipped level
//   from its link, on the same runner lines (`board endless`, `board prove`) on both sides;
// - the game's frames while the proof of a shared level runs: level 198 (one of the longest
//   proofs) opened as a link, every frame from the scene's load to the proven board timed with
//   nothing drawn, as bench/ProofFrameBench does natively; the worst frame must stay under
//   16.7 ms;
// - the .wasm's size;
// - page load to the first drawn frame, from a cold browser profile each time;
// - a first visit over a phone's network (150 ms latency, 1.6 Mbit/s each way, CDP throttling):
//   the requests and bytes the server sent (the .br copies), and the time to the first frame;
// - the frames the player sees during slides on level 200 at pixel ratio 3: the page's own
//   animation-frame times at the adaptive render scale, and at the fixed scales 3 (every
//   device pixel, as the page drew before it adapted) and 2 (the cap);
// - a warm start (the installed copy, no network): navigation to the menu, against the start
//   scene's designed delay of 2 s (goal: at most 300 ms more);
// - Lighthouse (the pinned npm package, mobile preset) on a first visit: performance,
//   accessibility and best-practices scores, and Chromium's own installability check.
// `make measure-web` builds both and runs this; figures only, nothing passes or fails here.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const Bench = process.env.SLIDEPAINT_COMMAND_BENCH || path.join(h.Root, 'build', 'release', 'bench', 'RunnerCommandBench');
const LevelTool = path.join(h.Root, 'build', 'release', 'tools', 'slidepaint-levels');
const FrameBench = path.join(h.Root, 'build', 'release', 'bench', 'ProofFrameBench');

// The native game's frames while a shared level is proven (bench/ProofFrameBench).
function nativeProvingFrames() {
  // The program says which level it opens on standard output: the figures go to a file.
  const out = path.join(require('os').tmpdir(), `slidepaint-proof-frames-${process.pid}.json`);
  execFileSync(FrameBench, [`--benchmark_out=${out}`, '--benchmark_out_format=json'], { stdio: 'ignore' });
  const json = JSON.parse(fs.readFileSync(out, 'utf8'));
  fs.unlinkSync(out);
  const run = json.benchmarks.find((entry) => entry.run_type === 'iteration');
  return { worstMs: run.worst_ms, medianMs: run.median_ms, buildMs: run.build_ms, level: run.level };
}

// The lines bench/RunnerCommandBench times for the endless run and the proofs.
const EndlessLines = Array.from({ length: 10 }, (_, i) => `board endless ${i + 1} 60`);
const ProofLines = Array.from({ length: 20 }, (_, i) =>
  `board prove ${execFileSync(LevelTool, ['link', String(180 + i)], { encoding: 'utf8' }).trim()}`);

function nativeFigures() {
  // The best of five repetitions on both sides: the machine may be busy with other work.
  const json = JSON.parse(execFileSync(Bench, ['--benchmark_format=json', '--benchmark_min_time=0.2',
    '--benchmark_repetitions=5'], { encoding: 'utf8' }));
  const figure = (name) => Math.min(...json.benchmarks.filter((entry) => entry.run_name === name && entry.run_type === 'iteration')
    .map((run) => run.real_time * { ns: 1e-3, us: 1, ms: 1e3 }[run.time_unit]));
  return { boardBuildUs: figure('BoardBuild'), frameUs: figure('Frame') / 100,
    endlessUs: figure('EndlessBoard'), proofUs: figure('ProveLateLevel') };
}

async function browserFigures(browser, url) {
  const page = await h.open(browser, url + '?scene=Game');
  await h.ready(page);
  const figures = await page.evaluate((endlessLines, proofLines) => {
    const run = (line) => Module.ccall('slidepaint_command', 'number', ['string'], [line]);
    const time = (count, body) => {
      const started = performance.now();
      for (let i = 0; i < count; i++) body();
      return ((performance.now() - started) * 1000) / count;
    };
    // The game's own work, as the headless native build does it: nothing drawn.
    Module._slidepaint_set_drawing(0);
    const build = () => { run('scene Game'); run('frames 1'); };
    time(30, build); // warm up
    const best = (runs, measure) => Math.min(...Array.from({ length: runs }, measure));
    const boardBuildUs = best(5, () => time(150, build));
    run('frames 60');
    time(20, () => run('frames 100'));
    const frameUs = best(5, () => time(40, () => run('frames 100'))) / 100;
    // A drawn frame, waiting for WebGL to finish it (SwiftShader draws on the CPU here).
    Module._slidepaint_set_drawing(1);
    const gl = document.getElementById('canvas').getContext('webgl2');
    const drawnUs = time(60, () => { run('frames 1'); gl.finish(); });
    const drawnAt = `interface ${gl.drawingBufferWidth}x${gl.drawingBufferHeight}, world at scale ${Module._slidepaint_render_scale().toFixed(2)}`;
    Module._slidepaint_set_drawing(0);
    const each = (lines) => time(lines.length, (() => { let at = 0; return () => run(lines[at++]); })());
    each(endlessLines.slice(0, 2)); // warm up
    const endlessUs = best(3, () => each(endlessLines));
    const proofUs = best(3, () => each(proofLines));
    Module._slidepaint_set_drawing(1);
    return { boardBuildUs, frameUs, drawnUs, drawnAt, endlessUs, proofUs };
  }, EndlessLines, ProofLines);
  await page.close(); // a page behind another gets no animation frames
  return figures;
}

async function provingFrames(browser, url, link) {
  const page = await h.open(browser, `${url}?scene=Game#level=${link}`);
  await h.ready(page);
  const figures = await page.evaluate(() => {
    const run = (line) => {
      Module.ccall('slidepaint_command', 'number', ['string'], [line]);
      return UTF8ToString(Module._slidepaint_command_output());
    };
    Module._slidepaint_set_drawing(0);
    const frames = [];
    for (let attempt = 0; attempt < 3; attempt++) {
      run('scene Game'); // the shared level again, and its proof from the start
      for (let i = 0; i < 2000; i++) {
        const started = performance.now();
        run('frames 1');
        frames.push(performance.now() - started);
        if (JSON.parse(run('dump state')).proven) break;
      }
    }
    Module._slidepaint_set_drawing(1);
    frames.sort((a, b) => a - b);
    return { worstMs: frames[frames.length - 1], medianMs: frames[Math.floor(frames.length / 2)], frames: frames.length / 3 };
  });
  await page.close();
  return figures;
}

async function loadTimes(browser, url, count) {
  const times = [];
  for (let i = 0; i < count; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.bringToFront();
    await page.goto(url, { waitUntil: 'load' });
    await h.ready(page);
    times.push(await page.evaluate(() => window.slidepaint.firstFrameMs));
    await context.close();
  }
  return times.sort((a, b) => a - b);
}

// A first visit over a slow phone network: every request the server answered, its bytes on
// the wire, and the time from navigation to the first drawn frame.
async function throttledFirstVisit(browser) {
  const server = await h.serve();
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 });
    await page.goto(server.url, { waitUntil: 'load', timeout: 120000 });
    await page.waitForFunction(() => window.slidepaint && window.slidepaint.firstFrameMs > 0, { timeout: 120000 });
    const firstFrameMs = await page.evaluate(() => window.slidepaint.firstFrameMs);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise((resolve) => setTimeout(resolve, 1000)); // the worker's install settles
    const requests = server.requests.slice();
    return { firstFrameMs, requests: requests.length, bytes: requests.reduce((sum, entry) => sum + entry.bytes, 0),
      names: requests.map((entry) => entry.name) };
  } finally {
    await context.close();
    await server.close();
  }
}

// The page's own frame times during slides on level 200, at the adaptive scale and fixed ones.
async function slideFrames(browser, url, link) {
  const page = await h.open(browser, `${url}?scene=Game#level=${link}`);
  await h.ready(page);
  await page.waitForFunction(() => window.slidepaint.command('dump state').then((text) => JSON.parse(text).proven),
    { timeout: 120000, polling: 500 });
  await h.command(page, 'press StartGame');
  const record = (ms) => page.evaluate((span) => new Promise((resolve) => {
    const times = [];
    let last = 0;
    const end = performance.now() + span;
    const step = (now) => {
      if (last) times.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(step);
      else resolve(times);
    };
    requestAnimationFrame(step);
  }), ms);
  const keys = ['ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowLeft'];
  const slides = async () => {
    const times = record(4000);
    for (let i = 0; i < 8; i++) {
      await page.keyboard.press(keys[i % 4]);
      await new Promise((resolve) => setTimeout(resolve, 450));
    }
    return times;
  };
  const summary = (times, scale) => {
    const sorted = [...times].sort((a, b) => a - b);
    return { scale, frames: times.length, medianMs: sorted[sorted.length >> 1], missed: times.filter((t) => t > 25).length };
  };
  const results = [];
  for (const fixed of [0, 3, 2]) {
    await page.evaluate((scale) => Module._slidepaint_fix_render_scale(scale), fixed);
    await record(fixed ? 1000 : 6000); // the adaptive scale settles while the board waits
    const times = await slides();
    results.push({ fixed, ...summary(times, await page.evaluate(() => Module._slidepaint_render_scale())) });
  }
  await page.evaluate(() => Module._slidepaint_fix_render_scale(0));
  await page.close();
  return results;
}

// A warm start: the app installed (its worker and cache in place), the network gone, and the
// time from navigation to the first frame of the menu, in a new page each time (as an app
// launched from the home screen: no page before it to close). The steps of the page's start
// (web/page.js's slidepaint.startup) say where the time goes.
async function warmStarts(browser, url, count) {
  const context = await browser.createBrowserContext();
  let page = await context.newPage();
  await page.goto(url, { waitUntil: 'load' });
  await h.ready(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: 'load' });
  await h.ready(page);
  const runs = [];
  for (let i = 0; i < count; i++) {
    await page.close();
    page = await context.newPage();
    await page.setOfflineMode(true);
    await page.goto(url, { waitUntil: 'load' });
    runs.push(await page.evaluate(() => new Promise((resolve) => {
      const look = () => {
        if (window.slidepaint && window.slidepaint.firstFrameMs > 0 &&
            JSON.parse(UTF8ToString((Module.ccall('slidepaint_command', 'number', ['string'], ['dump state']),
              Module._slidepaint_command_output()))).scene === 'MHome') resolve({ menuMs: performance.now(), startup: window.slidepaint.startup });
        else requestAnimationFrame(look);
      };
      look();
    })));
  }
  await context.close();
  return runs.sort((a, b) => a.menuMs - b.menuMs);
}

// Lighthouse's mobile preset (its default) on a first visit, and Chromium's installability
// check of the page as the browser sees it.
async function lighthouseFigures(url) {
  const { default: lighthouse } = await import('lighthouse');
  const browser = await h.launch({ extraArgs: ['--remote-debugging-port=0'] });
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(url, { port, output: 'json', logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices'] });
    const lhr = result.lhr;
    const scores = Object.fromEntries(Object.entries(lhr.categories).map(([name, category]) => [name, Math.round(category.score * 100)]));
    const failing = Object.values(lhr.audits).filter((audit) => audit.score !== null && audit.score < 0.9 &&
      audit.scoreDisplayMode !== 'informative' && audit.scoreDisplayMode !== 'manual').map((audit) => audit.id);
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: 'load' });
    await h.ready(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const client = await page.createCDPSession();
    let installability;
    try {
      const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
      installability = installabilityErrors.length === 0 ? 'installable' : installabilityErrors.map((e) => e.errorId).join(', ');
    } catch (error) {
      installability = `not asked (${error.message})`;
    }
    return { scores, failing, installability, metrics: {
      fcpMs: lhr.audits['first-contentful-paint'].numericValue, lcpMs: lhr.audits['largest-contentful-paint'].numericValue,
      tbtMs: lhr.audits['total-blocking-time'].numericValue, cls: lhr.audits['cumulative-layout-shift'].numericValue } };
  } finally {
    await browser.close();
  }
}

(async () => {
  const native = nativeFigures();
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const web = await browserFigures(browser, server.url);
    const loads = await loadTimes(browser, server.url, 5);
    const link = execFileSync(LevelTool, ['link', '198'], { encoding: 'utf8' }).trim();
    const proving = await provingFrames(browser, server.url, link);
    const nativeProving = nativeProvingFrames();
    const throttled = await throttledFirstVisit(browser);
    const slides = await slideFrames(browser, server.url,
      execFileSync(LevelTool, ['link', '199'], { encoding: 'utf8' }).trim());
    const warm = await warmStarts(browser, server.url, 5);
    const audit = await lighthouseFigures(server.url);
    const wasm = fs.statSync(path.join(h.WebRoot, 'slidepaint.wasm')).size;
    const row = (name, n, w) => console.log(`${name.padEnd(14)} native ${n.toFixed(1).padStart(9)} us   browser ${w.toFixed(1).padStart(9)} us   ratio ${(w / n).toFixed(2)}`);
    row('board build', native.boardBuildUs, web.boardBuildUs);
    row('frame', native.frameUs, web.frameUs);
    row('endless board', native.endlessUs, web.endlessUs);
    row('late proof', native.proofUs, web.proofUs);
    console.log(`drawn frame  browser ${web.drawnUs.toFixed(0)} us with WebGL finished (${web.drawnAt})`);
    console.log(`proving      native worst frame ${nativeProving.worstMs.toFixed(1)} ms, median ${nativeProving.medianMs.toFixed(1)} ms (level ${nativeProving.level}'s proof; the scene's first frame, which builds the board, ${nativeProving.buildMs.toFixed(1)} ms)`);
    console.log(`proving      browser worst frame ${proving.worstMs.toFixed(1)} ms, median ${proving.medianMs.toFixed(1)} ms over ${proving.frames.toFixed(0)} frames of level 198's proof (goal: worst under 16.7 ms)`);
    console.log(`wasm size    ${wasm} bytes (${(wasm / 1048576).toFixed(2)} MiB)`);
    console.log(`first frame  ${loads.map((ms) => ms.toFixed(0)).join(', ')} ms after navigation (median ${loads[2].toFixed(0)} ms)`);
    console.log(`first visit  at 150 ms / 1.6 Mbit/s: ${throttled.requests} requests, ${(throttled.bytes / 1024).toFixed(0)} KiB on the wire, first frame ${throttled.firstFrameMs.toFixed(0)} ms (${throttled.names.join(', ')})`);
    for (const run of slides)
      console.log(`slides       level 200 at ratio 3, ${run.fixed ? `fixed scale ${run.fixed}` : 'adaptive scale'} (${run.scale.toFixed(2)}): median frame ${run.medianMs.toFixed(1)} ms, ${run.missed} of ${run.frames} frames over 25 ms (goal: 60 fps, none missed)`);
    const steps = (startup) => Object.entries(startup).map(([step, ms]) => `${step} ${ms.toFixed(0)}`).join(', ');
    console.log(`warm start   to the menu ${warm.map((run) => run.menuMs.toFixed(0)).join(', ')} ms (median ${warm[2].menuMs.toFixed(0)} ms; designed delay 2000 ms, goal at most 2300 ms)`);
    console.log(`warm start   the median's steps (ms after navigation): ${steps(warm[2].startup)}`);
    console.log(`lighthouse   mobile: performance ${audit.scores.performance}, accessibility ${audit.scores.accessibility}, best practices ${audit.scores['best-practices']}; installability: ${audit.installability}`);
    console.log(`lighthouse   FCP ${audit.metrics.fcpMs.toFixed(0)} ms, LCP ${audit.metrics.lcpMs.toFixed(0)} ms, TBT ${audit.metrics.tbtMs.toFixed(0)} ms, CLS ${audit.metrics.cls.toFixed(3)}; below 90: ${audit.failing.join(', ') || 'none'}`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
