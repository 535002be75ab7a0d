// Takes the README's pictures of the browser build on a phone's viewport (390 x 844 CSS pixels,
// touch) in Debian's chromium:
//   web-phone       the game mid-level after a few real touch swipes;
//   designer-phone  the level designer, a board drawn by the runner's designer commands and
//                   proven by SHARE, so the par shows under it.
//   node tests/Web/screenshot.js [NAME...]   (default: both, into docs/screenshots/NAME.png;
//                                             needs build/web)
'use strict';
const path = require('path');
const h = require('./harness');

const Pictures = {
  'web-phone': {
    query: '?scene=Game',
    async play(page) {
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
    },
  },
  'designer-phone': {
    query: '?scene=MHome',
    async play(page) {
      await page.waitForFunction(() => window.slidepaint.locate('OpenDesigner'));
      await h.command(page, 'press OpenDesigner');
      await h.command(page, 'frames 2');
      for (const line of ['size 7 9', 'drag 0 5 1 5', 'tap 5 2', 'tap 6 8', 'tool enemy', 'tap 3 6', 'tap 4 2',
        'tool piece', 'tap 0 0', 'tool wall', 'share']) {
        await h.command(page, `designer ${line}`);
      }
      await h.command(page, 'frames 5');
    },
  },
};

(async () => {
  const names = process.argv.length > 2 ? process.argv.slice(2) : Object.keys(Pictures);
  for (const name of names) if (!Pictures[name]) throw new Error(`no picture named ${name}: ${Object.keys(Pictures).join(', ')}`);
  const server = await h.serve();
  const browser = await h.launch();
  try {
    for (const name of names) {
      const file = path.join(h.Root, 'docs', 'screenshots', `${name}.png`);
      const page = await h.open(browser, server.url + Pictures[name].query);
      await page.setViewport({ ...h.Phone, deviceScaleFactor: 2 });
      await h.ready(page);
      await Pictures[name].play(page);
      await page.screenshot({ path: file });
      await page.close();
      console.log(`screenshot: ${file}`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
