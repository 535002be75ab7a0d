// Packs the game's resources into one file, so a first visit fetches them in one request:
//   node web/pack-resources.js RESOURCES_DIR OUT_FILE
// The file is "SPK1", the byte length of a JSON index (4 bytes, little-endian), the index,
// then every file's bytes one after another. The index lists each file as
// { name, offset, size } (offset from the end of the index); a sound stored compressed
// (Audio/Music.opus) also says what the page decodes it back to:
// { ..., decodeTo: "Audio/Music.wav", rate, channels, frames } (web/page.js unpacks).
'use strict';
const fs = require('fs');
const path = require('path');

// The original WAV's sample rate, channels and length in frames: the page decodes the
// compressed copy back to exactly that, so a loop stays as long as it was made.
function wavShape(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.toString('ascii', 0, 4) !== 'RIFF' || bytes.toString('ascii', 8, 12) !== 'WAVE') throw new Error(`${file}: not a WAV file`);
  let channels = 0, rate = 0, bits = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('ascii', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') {
      channels = bytes.readUInt16LE(at + 10);
      rate = bytes.readUInt32LE(at + 12);
      bits = bytes.readUInt16LE(at + 22);
    } else if (id === 'data') {
      return { rate, channels, frames: Math.floor(size / (channels * bits / 8)) };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no sound data`);
}

function main() {
  const [folder, out, originals] = process.argv.slice(2);
  if (!folder || !out) {
    console.error('usage: node web/pack-resources.js RESOURCES_DIR OUT_FILE [ORIGINALS_DIR]');
    process.exit(2);
  }
  const names = [];
  const walk = (relative) => {
    for (const entry of fs.readdirSync(path.join(folder, relative), { withFileTypes: true })) {
      const name = relative ? `${relative}/${entry.name}` : entry.name;
      if (entry.isDirectory()) walk(name);
      else if (!/^LICENSE/.test(entry.name)) names.push(name);
    }
  };
  walk('');
  names.sort();
  const index = [];
  const bodies = [];
  let offset = 0;
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const entry = { name, offset, size: bytes.length };
    if (name.endsWith('.opus')) {
      const decodeTo = name.replace(/\.opus$/, '.wav');
      Object.assign(entry, { decodeTo }, wavShape(path.join(originals || folder, decodeTo)));
    }
    index.push(entry);
    bodies.push(bytes);
    offset += bytes.length;
  }
  const header = Buffer.from(JSON.stringify(index), 'utf8');
  const length = Buffer.alloc(4);
  length.writeUInt32LE(header.length);
  fs.writeFileSync(out, Buffer.concat([Buffer.from('SPK1', 'ascii'), length, header, ...bodies]));
  console.log(`web: ${names.length} resources packed into ${path.basename(out)} (${4 + 4 + header.length + offset} bytes)`);
}

main();
