// SPDX-License-Identifier: GPL-3.0-or-later
// A plain static server of a folder on a free port of 127.0.0.1, as a
// school's web server serves the page or the site: its text files
// compressed for a browser that takes gzip, as a web server's default
// settings do (Debian's nginx and Apache compress HTML, for one).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8', '.webmanifest': 'application/manifest+json' };
const compressed = new Set(['.html', '.js', '.txt', '.webmanifest']);

export async function serve(root) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '') ||
      'index.html';
    let body;
    try {
      body = await readFile(join(root, path));
    } catch {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { 'Content-Type': types[extname(path)] || 'application/octet-stream' };
    if (compressed.has(extname(path)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = gzipSync(body);
      headers['Content-Encoding'] = 'gzip';
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

export function stopServing(server) {
  server.close();
  server.closeAllConnections();
}
