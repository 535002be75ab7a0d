// Draws the game's icons: a dark tile holding a small board, part of it painted, the trail
// being laid and the piece at its head. Written as PNG files with Node's zlib only.
//   node web/make-icons.js OUTPUT_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const CrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

function png(size, pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) pixels.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const Colors = {
  tile: [31, 33, 41], cell: [226, 228, 236], painted: [51, 153, 255], trail: [140, 200, 255],
  wall: [31, 33, 41], piece: [255, 255, 255], edge: [20, 22, 28],
};

// The board as the icon shows it: # painted, o trail, . unpainted, P the piece.
const Board = [
  '#####',
  '#...#',
  '#..o#',
  '#..o.',
  '##.P.',
];

// Coverage of a rounded rectangle at pixel (x, y), with a one-pixel soft edge.
function roundedCoverage(x, y, left, top, width, height, radius) {
  const cx = Math.min(Math.max(x, left + radius), left + width - radius);
  const cy = Math.min(Math.max(y, top + radius), top + height - radius);
  const distance = Math.hypot(x - cx, y - cy) - radius;
  return Math.min(Math.max(0.5 - distance, 0), 1);
}

function draw(size, maskable) {
  const pixels = Buffer.alloc(size * size * 4);
  // A maskable icon keeps its picture inside the middle 80 % and fills the whole square.
  const margin = maskable ? size * 0.2 : size * 0.12;
  const boardSize = size - 2 * margin;
  const cellSize = boardSize / Board.length;
  const gap = cellSize * 0.1;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const px = x + 0.5, py = y + 0.5;
      let color = Colors.tile;
      let alpha = maskable ? 1 : roundedCoverage(px, py, 0, 0, size, size, size * 0.22);
      const column = Math.floor((px - margin) / cellSize), row = Math.floor((py - margin) / cellSize);
      if (row >= 0 && row < Board.length && column >= 0 && column < Board.length) {
        const kind = Board[row][column];
        const left = margin + column * cellSize + gap / 2, top = margin + row * cellSize + gap / 2;
        const inside = roundedCoverage(px, py, left, top, cellSize - gap, cellSize - gap, cellSize * 0.18);
        const fill = kind === '#' ? Colors.painted : kind === 'o' ? Colors.trail : Colors.cell;
        let cellColor = kind === 'P' ? Colors.trail : fill;
        if (kind === 'P') {
          const r = Math.hypot(px - (left + (cellSize - gap) / 2), py - (top + (cellSize - gap) / 2));
          const disc = Math.min(Math.max(cellSize * 0.34 - r + 0.5, 0), 1);
          cellColor = cellColor.map((c, i) => c + (Colors.piece[i] - c) * disc);
        }
        color = color.map((c, i) => c + (cellColor[i] - c) * inside);
      }
      const at = (y * size + x) * 4;
      pixels[at] = Math.round(color[0]);
      pixels[at + 1] = Math.round(color[1]);
      pixels[at + 2] = Math.round(color[2]);
      pixels[at + 3] = Math.round(alpha * 255);
    }
  }
  return png(size, pixels);
}

const output = process.argv[2];
if (!output) {
  console.error('usage: node make-icons.js OUTPUT_FOLDER');
  process.exit(2);
}
fs.mkdirSync(output, { recursive: true });
fs.writeFileSync(path.join(output, 'icon-192.png'), draw(192, false));
fs.writeFileSync(path.join(output, 'icon-512.png'), draw(512, false));
fs.writeFileSync(path.join(output, 'icon-maskable-512.png'), draw(512, true));
