// Takes the README's picture of the level designer: the designer on a phone's viewport (390 x
// 844 CSS pixels, touch) in Debian's chromium, a board drawn by the runner's designer commands
// and proven by SHARE, so the par shows under it.
//   node tests/Web/designer-screenshot.js [FILE]   (default docs/screenshots/designer-phone.png;
//                                                   needs build/web)
'use strict';
const path = require('path');
const h = require('./harness');

(async () => {
  const file = process.argv[2] || path.join(h.Root, 'docs', 'screenshots', 'designer-phone.png');
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const page = await h.open(browser, server.url + '?scene=MHome');
    await page.setViewport({ ...h.Phone, deviceScaleFactor: 2 });
    await h.ready(page);
    await page.waitForFunction(() => window.slidepaint.locate('OpenDesigner'));
    await h.command(page, 'press OpenDesigner');
    await h.command(page, 'frames 2');
    for (const line of ['size 7 9', 'drag 0 5 1 5', 'tap 5 2', 'tap 6 8', 'tool enemy', 'tap 3 6', 'tap 4 2',
      'tool piece', 'tap 0 0', 'tool wall', 'share']) {
      await h.command(page, `designer ${line}`);
    }
    await h.command(page, 'frames 5');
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
