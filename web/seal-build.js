// Seals a laid-out browser build: writes its service worker with the SHA-256 of every file the
// offline copy keeps (the worker checks what it stores against them), the build's stamp
// (version.txt, from those hashes), and the precompressed copies (NAME.br, NAME.gz) of the
// large files, for a host that serves them as they are (README "In a phone's browser").
//   node web/seal-build.js BUILD_DIR [SERVICE_WORKER_TEMPLATE]
// Run again after a file of the build changed, it seals the build anew.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

// What a player's device keeps for offline play: the page (as "./", its address, with its script
// inside), the game and
// its resources, the manifest and the small icon. The larger icons are read by the browser
// when the app is installed, and a sound's plain copy only by a browser that cannot decode the
// packed one, so neither is fetched ahead.
const Kept = ['./', 'slidepaint.js', 'slidepaint.wasm', 'resources.pack', 'manifest.webmanifest', 'icons/icon-192.png'];
// Files at least this big, of a kind that shrinks, get the .br and .gz copies.
const CompressFrom = 1024;
const Shrinks = /\.(html|js|wasm|pack|webmanifest|json|txt)$/;

function sha256(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

function main() {
  const folder = process.argv[2];
  const template = process.argv[3] || path.join(__dirname, 'sw.js');
  if (!folder) {
    console.error('usage: node web/seal-build.js BUILD_DIR [SERVICE_WORKER_TEMPLATE]');
    process.exit(2);
  }
  // The stamp covers every kept file, the page with its own stamp left out; then the page
  // gets the stamp (its worker's address names it, web/page.js) and its hash is taken.
  const pageFile = path.join(folder, 'index.html');
  const stampTag = /<meta name="slidepaint-build" content="[^"]*">/;
  const unstamped = fs.readFileSync(pageFile, 'utf8').replace(stampTag, '<meta name="slidepaint-build" content="">');
  if (!stampTag.test(unstamped)) throw new Error(`${pageFile}: no <meta name="slidepaint-build"> to stamp`);
  const hashes = {};
  for (const name of Kept) hashes[name] = sha256(name === './' ? unstamped : fs.readFileSync(path.join(folder, name)));
  const version = sha256(JSON.stringify(hashes)).slice(0, 16);
  fs.writeFileSync(pageFile, unstamped.replace(stampTag, `<meta name="slidepaint-build" content="${version}">`));
  hashes['./'] = sha256(fs.readFileSync(pageFile));
  const worker = fs.readFileSync(template, 'utf8').replace('@VERSION@', version).replace('@FILES@', JSON.stringify(hashes, null, 2));
  fs.writeFileSync(path.join(folder, 'sw.js'), worker);
  fs.writeFileSync(path.join(folder, 'version.txt'), version + '\n');

  // The copies follow the files as they are now; stale ones from an earlier seal go first.
  const files = [];
  const walk = (relative) => {
    for (const entry of fs.readdirSync(path.join(folder, relative), { withFileTypes: true })) {
      const name = path.join(relative, entry.name);
      if (entry.isDirectory()) walk(name);
      else if (/\.(br|gz)$/.test(entry.name)) fs.unlinkSync(path.join(folder, name));
      else files.push(name);
    }
  };
  walk('');
  let plain = 0, brotli = 0;
  for (const name of files) {
    const file = path.join(folder, name);
    const bytes = fs.readFileSync(file);
    if (bytes.length < CompressFrom || !Shrinks.test(name)) continue;
    const br = zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
    fs.writeFileSync(file + '.br', br);
    fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
    plain += bytes.length;
    brotli += br.length;
  }
  console.log(`web: sealed as version ${version}; ${plain} bytes of large files, ${brotli} as .br`);
}

main();
