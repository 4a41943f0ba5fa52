// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the page back from the screen, as a person reads it: the
// screenshot's pixels (PNG, decoded here with node's zlib) and OCR of a
// line of text (Debian's tesseract, in French), enlarged smoothly first as
// the Windows tests do.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

import { instructionStart } from './program.mjs';

// A PNG as the browser writes one: 8 bits, RGB or RGBA, not interlaced.
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 4;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const chunk = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      channels = chunk[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(chunk);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return {
    width, height,
    at(x, y) {
      const i = (y * width + x) * channels;
      return { r: pixels[i], g: pixels[i + 1], b: pixels[i + 2] };
    },
  };
}

export const dark = (c) => c.r + c.g + c.b < 300;

// The rightmost column with ink in a box of the picture, or -1.
export function rightmostInk(picture, box) {
  let rightmost = -1;
  for (let y = box.y; y < box.y + box.height; ++y)
    for (let x = box.x; x < box.x + box.width; ++x)
      if (dark(picture.at(x, y))) rightmost = Math.max(rightmost, x);
  return rightmost;
}

// The text tesseract reads in one line of a picture; allowed limits the
// characters it may see (digits read best with tesseract's English data).
// The line is first brought to a height that tesseract reads well; height
// chooses another (reading again at another size tells a misread glyph
// from a missing one). A word (a number) is read as a line, or as one
// word where word is true.
export function readText(picture, box, allowed = '', height = 0, word = false) {
  const frame = 6;
  const enlarge = height > 0 ? height / Math.max(box.height, 1)
    : Math.max(2, Math.min(4, Math.floor(120 / Math.max(box.height, 1))));
  const grey = (x, y) => {
    if (x < 0 || y < 0 || x >= box.width || y >= box.height) return grey(0, 0);
    const c = picture.at(box.x + x, box.y + y);
    return (c.r * 30 + c.g * 59 + c.b * 11) / 100;
  };
  const width = Math.round((box.width + 2 * frame) * enlarge), rows = Math.round((box.height + 2 * frame) * enlarge);
  const out = Buffer.alloc(width * rows);
  for (let y = 0; y < rows; ++y)
    for (let x = 0; x < width; ++x) {
      const fx = (x + 0.5) / enlarge - 0.5 - frame, fy = (y + 0.5) / enlarge - 0.5 - frame;
      const ix = Math.floor(fx), iy = Math.floor(fy), dx = fx - ix, dy = fy - iy;
      out[y * width + x] = Math.round((grey(ix, iy) * (1 - dx) + grey(ix + 1, iy) * dx) * (1 - dy) +
        (grey(ix, iy + 1) * (1 - dx) + grey(ix + 1, iy + 1) * dx) * dy);
    }
  const folder = mkdtempSync(join(tmpdir(), 'trompila-ocr-'));
  try {
    const file = join(folder, 'line.pgm');
    writeFileSync(file, Buffer.concat([Buffer.from(`P5\n${width} ${rows}\n255\n`), out]));
    const options = ['stdout', '-l', allowed ? 'eng' : 'fra', '--psm', word ? '8' : '7'];
    if (allowed) options.push('-c', 'tessedit_char_whitelist=' + allowed);
    return execFileSync('tesseract', [file, ...options], { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// OCR misreads a glyph now and then, and differently at each size it reads
// a line at (the touching "lt" of the program's face reads "h" or "fi" at
// one size and "lt" at the next, as the glyphs fall on the pixels), and in
// each of its ways of reading a number (as a line, two 5s side by side may
// read 9s at every size; as a word, a 1 may go unread); a glyph that is
// missing or cut is missing in every reading. The reading closest to what
// the line must say, of READING_HEIGHTS, a number's in both ways, the
// first exact one ending the search.
export const READING_HEIGHTS = [0, 150, 200];
export function closestReading(picture, box, expected, allowed = '') {
  let best = null;
  for (const word of allowed ? [false, true] : [false])
    for (const height of READING_HEIGHTS) {
      const read = readText(picture, box, allowed, height, word);
      if (best === null || distance(read, expected) < distance(best, expected)) best = read;
      if (read === expected) return read;
    }
  return best;
}

// How many characters must change to turn one text into the other.
export function distance(a, b) {
  const row = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; ++i) {
    let diagonal = row[0];
    row[0] = i;
    for (let j = 1; j <= b.length; ++j) {
      const above = row[j];
      row[j] = Math.min(row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] === b[j - 1] ? 0 : 1));
      diagonal = above;
    }
  }
  return row[b.length];
}

// The relative luminance of a pixel (WCAG), and the contrast of two.
export function luminance(c) {
  const channel = (v) => { const s = v / 255; return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
export function contrast(a, b) {
  const [light, darkOne] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (darkOne + 0.05);
}

// Whether a mark is drawn in its square (in the picture's pixels): a
// quarter of it inked dark on the paint at the least, as the thinnest
// mark is.
export function markShown(picture, square, [r, g, b]) {
  const paint = { r, g, b };
  let ink = 0;
  for (let y = Math.ceil(square.y); y < square.y + square.height; ++y)
    for (let x = Math.ceil(square.x); x < square.x + square.width; ++x) {
      const c = picture.at(x, y);
      if (luminance(c) < luminance(paint) && contrast(c, paint) >= 3) ++ink;
    }
  return ink * 4 >= square.width * square.height;
}

// The CIE76 difference of two pixels, in L*a*b* against D65; largeDeltaE
// a difference no one takes for the same color.
export const largeDeltaE = 20;
function lab(c) {
  const linear = (v) => { const s = v / 255; return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; };
  const [r, g, b] = [linear(c.r), linear(c.g), linear(c.b)];
  const f = (t) => (t > 216 / 24389 ? Math.cbrt(t) : (24389 / 27 * t + 16) / 116);
  const x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047), y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return [116 * y - 16, 500 * (x - y), 200 * (y - z)];
}
export function deltaE(a, b) {
  const [p, q] = [lab(a), lab(b)];
  return Math.hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}
// The pixels of two boxes of one size, pixel by pixel, that differ by a
// large difference.
export function pixelsApart(first, a, second, b) {
  let apart = 0;
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x)
      if (deltaE(first.at(a.x + x, a.y + y), second.at(b.x + x, b.y + y)) >= largeDeltaE) ++apart;
  return apart;
}

// Pixels of a box that stand out from a background: ink of a glyph, in
// light or dark text, its smoothed edges included.
export function inkCount(picture, box, background) {
  let count = 0;
  for (let y = box.y; y < box.y + box.height; ++y)
    for (let x = box.x; x < box.x + box.width; ++x)
      if (contrast(picture.at(x, y), background) >= 1.5) ++count;
  return count;
}

// The instruction line as the screen shows it. Its words are read by OCR,
// which may misread a letter now and then and does not reliably see a full
// stop at the end of a line; the full stop is checked by ink instead:
// pixels drawn where the page lays the stop out, and none past the line.
export async function instructionOnScreen(tab, picture) {
  const place = await tab.evaluate((start) => {
    const label = [...document.querySelectorAll('.window div.label')]
      .find((element) => element.textContent.startsWith(start));
    const text = label.firstChild;
    const range = document.createRange();
    range.setStart(text, text.length - 1);
    range.setEnd(text, text.length);
    const box = (r) => ({ x: r.x, y: r.y, width: r.width, height: r.height });
    return { text: label.textContent, line: box(label.getBoundingClientRect()),
      stop: box(range.getBoundingClientRect()), scale: window.devicePixelRatio };
  }, instructionStart);
  const pixels = (r) => ({ x: Math.floor(r.x * place.scale), y: Math.floor(r.y * place.scale),
    width: Math.ceil(r.width * place.scale), height: Math.ceil(r.height * place.scale) });
  const line = pixels(place.line), stop = pixels(place.stop);
  const background = picture.at(line.x + line.width + 2, line.y);
  return {
    text: place.text,
    words: closestReading(picture, line, place.text.replace(/\.$/, '')).replace(/\.$/, ''),
    stopInk: inkCount(picture, stop, background),
    inkPastTheEnd: inkCount(picture, { x: line.x + line.width + 1, y: line.y, width: Math.ceil(8 * place.scale),
      height: line.height }, background),
  };
}

// What a test asks of the instruction on screen: its words as the page
// holds them, within OCR's few characters, to "à la fois"; its full stop
// drawn; nothing drawn past the line.
export function assertInstructionWhole(assert, seen) {
  const words = seen.text.replace(/\.$/, '');
  assert.ok(distance(seen.words, words) <= 3, `the line reads "${seen.words}", not "${words}"`);
  assert.ok(distance(seen.words.slice(-9), 'à la fois') <= 2, `the line reads "${seen.words}", not to "à la fois"`);
  assert.ok(seen.text.endsWith('.') && seen.stopInk > 0, 'the full stop is drawn');
  assert.equal(seen.inkPastTheEnd, 0, 'nothing is drawn past the line');
}
