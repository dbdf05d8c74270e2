// A small static file server for the built web player (no dependencies beyond node).
// Usage: node serve.mjs SITE_DIR [PORT] [--lan]
// Listens on 127.0.0.1; with --lan on every interface, printing the addresses a phone on the same
// network can open. Only files inside SITE_DIR are served.
import { createReadStream, statSync } from 'node:fs';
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
  '.json': 'application/json',
};

const server = createServer((req, res) => {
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
  let st;
  try {
    st = statSync(file);
  } catch {
    st = null;
  }
  if (!st || !st.isFile()) {
    res.writeHead(404).end('not found');
    return;
  }
  res.writeHead(200, {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Content-Length': st.size,
    'Cache-Control': 'no-cache',
  });
  if (req.method === 'HEAD') res.end();
  else createReadStream(file).pipe(res);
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
