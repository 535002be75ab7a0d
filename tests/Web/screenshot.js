// Takes the README's picture of the browser build: the game on a phone's viewport (390 x 844
// CSS pixels, touch) in Debian's chromium, mid-level after a few real touch swipes.
//   node tests/Web/screenshot.js [FILE]   (default docs/screenshots/web-phone.png; needs build/web)
'use strict';
const path = require('path');
const h = require('./harness');

(async () => {
  const file = process.argv[2] || path.join(h.Root, 'docs', 'screenshots', 'web-phone.png');
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.open(browser, server.url + '?scene=Game');
    await page.setViewport({ ...h.Phone, deviceScaleFactor: 2 });
    await h.ready(page);
    await page.waitForFunction(() => window.slidepaint.locate('StartGame'));
    const start = await page.evaluate(() => window.slidepaint.locate('StartGame'));
    await h.tap(page, start.x, start.y);
    await h.command(page, 'frames 30');
    for (const way of ['right', 'up']) {
      await h.swipe(page, way);
      await h.command(page, 'frames 60');
    }
    await h.swipe(page, 'left');
    await h.command(page, 'frames 9'); // mid-slide along the top row, the trail behind the piece
    await page.screenshot({ path: file });
    console.log(`screenshot: ${file}`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
