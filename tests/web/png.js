// The palette PNGs of the headless machine's screen captures, read and written: a
// picture is { width, height, pixels } with one colour index 0..15 a pixel.
'use strict';
const zlib = require('zlib');

// The PC's 16 colours as the kit draws them (pc/screen.cpp).
const palette = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa, 0x555555,
  0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];

function chunks(bytes) {
  const found = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    found.push({ type: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return found;
}

// Reads an 8-bit palette PNG whose rows are unfiltered, as the headless machine writes them.
function readPalettePng(bytes) {
  const parts = chunks(bytes);
  const header = parts.find((chunk) => chunk.type === 'IHDR').data;
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  if (header[8] !== 8 || header[9] !== 3) throw new Error('not an 8-bit palette PNG');
  const colours = parts.find((chunk) => chunk.type === 'PLTE').data;
  const rows = zlib.inflateSync(Buffer.concat(parts.filter((chunk) => chunk.type === 'IDAT').map((c) => c.data)));
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const row = y * (width + 1);
    if (rows[row] !== 0) throw new Error('a filtered row');
    for (let x = 0; x < width; ++x) {
      const entry = rows[row + 1 + x];
      const rgb = (colours[entry * 3] << 16) | (colours[entry * 3 + 1] << 8) | colours[entry * 3 + 2];
      pixels[y * width + x] = palette.indexOf(rgb);
    }
  }
  return { width, height, pixels };
}

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function writePalettePng(picture) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(picture.width, 0);
  header.writeUInt32BE(picture.height, 4);
  header[8] = 8;
  header[9] = 3;
  const colours = Buffer.alloc(48);
  palette.forEach((rgb, i) => colours.writeUIntBE(rgb, i * 3, 3));
  const rows = Buffer.alloc((picture.width + 1) * picture.height);
  for (let y = 0; y < picture.height; ++y) {
    rows.set(picture.pixels.subarray(y * picture.width, (y + 1) * picture.width), y * (picture.width + 1) + 1);
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('PLTE', colours), chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

module.exports = { palette, readPalettePng, writePalettePng };
