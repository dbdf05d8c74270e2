// A small static file server for the built web player (no dependencies beyond node).
// Usage: node serve.mjs SITE_DIR [PORT] [--lan]
// Listens on 127.0.0.1; with --lan on every interface, printing the addresses a phone on the same
// network can open. Only files inside SITE_DIR are served. A file's precompressed copy beside it
// (NAME.br, NAME.gz, as web/site.mjs writes them) goes out in its place to a browser that takes
// that encoding. Names that carry a content hash (index.0123456789ab.wasm) may be kept by the
// browser for a year; everything else (the page, the service worker, the manifest) is asked
// again each time. A file that cannot be opened is answered (403 or 404), and the server goes on.
import { promises as fsp } from 'node:fs';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';

const args = process.argv.slice(2);
const lan = args.includes('--lan');
const [siteArg, portArg = '8080'] = args.filter((a) => a !== '--lan');
if (!siteArg) {
  console.error('usage: node serve.mjs SITE_DIR [PORT] [--lan]');
  process.exit(2);
}
const site = resolve(siteArg);
const port = Number(portArg);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.ico': 'image/x-icon',
};
const hashed = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

// The encodings a request takes, best first ("br;q=0" and the like count as refused).
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([0-9.]+)/.exec(p)).find(Boolean);
    if (!q || Number(q[1]) > 0) ok.add(name);
  }
  return ['br', 'gzip'].filter((e) => ok.has(e));
}

// Open the file (or its precompressed copy) before any header goes out, so that a file that
// stats but cannot be read gets a status, not a dropped connection.
async function openBest(file, encodings) {
  for (const enc of encodings) {
    const copy = `${file}.${enc === 'gzip' ? 'gz' : 'br'}`;
    try {
      const handle = await fsp.open(copy, 'r');
      const st = await handle.stat();
      if (st.isFile()) return { handle, st, encoding: enc };
      await handle.close();
    } catch { /* no such copy: the next one, or the file itself */ }
  }
  const handle = await fsp.open(file, 'r');
  const st = await handle.stat();
  if (!st.isFile()) {
    await handle.close();
    const e = new Error('not a file');
    e.code = 'ENOENT';
    throw e;
  }
  return { handle, st, encoding: null };
}

async function answer(req, res) {
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end('bad address');
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(site, path));
  if (file !== site && !file.startsWith(site + sep)) {
    res.writeHead(403).end('outside the site');
    return;
  }
  let opened;
  try {
    opened = await openBest(file, accepted(req.headers['accept-encoding']));
  } catch (e) {
    const denied = e && (e.code === 'EACCES' || e.code === 'EPERM');
    res.writeHead(denied ? 403 : 404).end(denied ? 'not readable' : 'not found');
    return;
  }
  const { handle, st, encoding } = opened;
  const headers = {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Content-Length': st.size,
    'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    Vary: 'Accept-Encoding',
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  if (req.method === 'HEAD') {
    await handle.close();
    res.writeHead(200, headers).end();
    return;
  }
  res.writeHead(200, headers);
  const stream = handle.createReadStream();
  // A read that fails after the headers went out can only cut the answer short.
  stream.on('error', () => res.destroy());
  stream.pipe(res);
}

const server = createServer((req, res) => {
  answer(req, res).catch(() => {
    if (!res.headersSent) res.writeHead(500).end('server error');
    else res.destroy();
  });
});

server.listen(port, lan ? '0.0.0.0' : '127.0.0.1', () => {
  const actual = server.address().port;
  console.log(`serving ${site} on http://127.0.0.1:${actual}/`);
  if (lan) {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`  from a phone on this network: http://${a.address}:${actual}/`);
  } else {
    console.log('  for a phone on the same network: scripts/web.sh --lan (listens on every interface)');
  }
  console.log('  stop with Ctrl+C');
});
