// Just enough of PNG (the browser's screenshots: 8-bit RGB or RGBA, not
// interlaced) and BMP (uncompressed 24 or 32 bits) to compare pixels.
import { inflateSync } from 'node:zlib';

// { width, height, pixel(x, y) -> [r, g, b] }
export function readPng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unsupported PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('unsupported PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  return {
    width, height,
    pixel: (x, y) => [...pixels.subarray(y * stride + x * channels, y * stride + x * channels + 3)],
  };
}

export function readBmp(buffer) {
  const offset = buffer.readUInt32LE(10);
  const width = buffer.readInt32LE(18), rawHeight = buffer.readInt32LE(22);
  const bits = buffer.readUInt16LE(28);
  if ((bits !== 24 && bits !== 32) || buffer.readUInt32LE(30) > 3) throw new Error('unsupported BMP');
  const height = Math.abs(rawHeight), bytes = bits / 8;
  const stride = Math.ceil(width * bytes / 4) * 4;
  return {
    width, height,
    pixel: (x, y) => {
      const row = rawHeight > 0 ? height - 1 - y : y;
      const p = offset + row * stride + x * bytes;
      return [buffer[p + 2], buffer[p + 1], buffer[p]];
    },
  };
}
