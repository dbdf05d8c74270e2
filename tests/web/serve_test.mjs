// The page's server (web/serve.mjs) on a small site of its own: a precompressed copy goes out to
// a browser that takes its encoding (and only then), hashed names may be kept for a year and the
// page may not, and a file that stats but cannot be opened is answered 403 while the server goes
// on serving. Needs no browser.
// Usage: node serve_test.mjs SITE_DIR OUT_DIR   (the arguments of every browser test; unused)
import { spawn } from 'node:child_process';
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const dir = mkdtempSync(join(tmpdir(), 'qt-serve-'));
chmodSync(dir, 0o755);
const code = 'console.log("quarterturn");\n'.repeat(50);
writeFileSync(join(dir, 'index.html'), '<!doctype html><title>t</title>');
writeFileSync(join(dir, 'index.0123456789ab.js'), code);
writeFileSync(join(dir, 'index.0123456789ab.js.br'), brotliCompressSync(code));
writeFileSync(join(dir, 'index.0123456789ab.js.gz'), gzipSync(code));
writeFileSync(join(dir, 'plain.js'), code); // no precompressed copies
writeFileSync(join(dir, 'locked.data'), 'secret');
chmodSync(join(dir, 'locked.data'), 0o000);

// As root every file opens; the server then runs as nobody, for whom the locked file does not.
const asRoot = process.getuid && process.getuid() === 0;
const server = spawn(process.execPath, [join(here, '../../web/serve.mjs'), dir, '0'],
                     { stdio: ['ignore', 'pipe', 'inherit'], ...(asRoot ? { uid: 65534, gid: 65534 } : {}) });
let exited = null;
server.on('exit', (c, s) => { exited = s || c; });
const base = await new Promise((res, rej) => {
  server.stdout.on('data', (d) => {
    const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
    if (m) res(m[0]);
  });
  server.on('exit', (c) => rej(new Error(`server exited (${c})`)));
});

const get = (path, headers = {}) => new Promise((res, rej) => {
  const req = request(base + path.replace(/^\//, ''), { headers }, (r) => {
    const parts = [];
    r.on('data', (d) => parts.push(d));
    r.on('end', () => res({ status: r.statusCode, headers: r.headers, body: Buffer.concat(parts) }));
    r.on('error', rej);
  });
  req.on('error', rej);
  req.end();
});

const results = [];
async function check(name, fn) {
  try {
    await fn();
    results.push(true);
    console.log(`ok   ${name}`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}\n  ${e && e.message ? e.message : e}`);
  }
}
const expect = (what, got, want) => {
  if (got !== want) throw new Error(`${what}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
};

await check('the encoding a request takes, and the body decodes to the file', async () => {
  const cases = [
    ['/index.0123456789ab.js', 'gzip, deflate, br', 'br'],
    ['/index.0123456789ab.js', 'gzip', 'gzip'],
    ['/index.0123456789ab.js', 'br;q=0, gzip;q=0.5', 'gzip'],
    ['/index.0123456789ab.js', '', undefined],
    ['/plain.js', 'br, gzip', undefined],
  ];
  for (const [path, accept, want] of cases) {
    const r = await get(path, accept ? { 'Accept-Encoding': accept } : {});
    expect(`${path} with "${accept}": status`, r.status, 200);
    expect(`${path} with "${accept}": Content-Encoding`, r.headers['content-encoding'], want);
    expect(`${path}: Content-Length`, Number(r.headers['content-length']), r.body.length);
    const body = want === 'br' ? brotliDecompressSync(r.body) : want === 'gzip' ? gunzipSync(r.body) : r.body;
    expect(`${path} with "${accept}": body`, String(body), code);
    expect(`${path}: Vary`, r.headers.vary, 'Accept-Encoding');
  }
});

await check('hashed names are kept a year, the page is asked again', async () => {
  expect('hashed', (await get('/index.0123456789ab.js')).headers['cache-control'], 'public, max-age=31536000, immutable');
  expect('page', (await get('/')).headers['cache-control'], 'no-cache');
  expect('plain', (await get('/plain.js')).headers['cache-control'], 'no-cache');
});

await check('a file that cannot be opened is 403, a missing one 404, and the server goes on', async () => {
  expect('locked', (await get('/locked.data')).status, 403);
  expect('missing', (await get('/nothing.js')).status, 404);
  expect('outside', (await get('/..%2f..%2fetc%2fpasswd')).status, 403);
  expect('after them', (await get('/')).status, 200);
  if (exited !== null) throw new Error(`the server exited (${exited})`);
});

server.kill();
rmSync(dir, { recursive: true, force: true });
const failed = results.filter((ok) => !ok).length;
console.log(`serve: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
