// Makes the served site from the built page: every file but the page itself under a name that
// carries its content's hash (so a server may let browsers keep it for a year), the page told
// those names, the web app manifest, the service worker (its cache named by the build's hash, its
// list of files), and a brotli and a gzip copy beside each file (Debian's brotli and gzip).
// Usage: node web/site.mjs PAGE_DIR ICON_DIR SITE_DIR
//   PAGE_DIR  the emscripten build's page/ (index.html, .js, .wasm, .data; levels.js, .data)
//   ICON_DIR  what tools/make_icons wrote
import { createHash } from 'node:crypto';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [pageDir, iconDir, siteArg] = process.argv.slice(2);
if (!pageDir || !iconDir || !siteArg) {
  console.error('usage: node web/site.mjs PAGE_DIR ICON_DIR SITE_DIR');
  process.exit(2);
}
const site = resolve(siteArg);
const fail = (why) => { console.error(`site.mjs: ${why}`); process.exit(1); };

// Built next to the final folder and swapped in whole, so a server never shows half of a build.
const staging = `${site}.new`;
rmSync(staging, { recursive: true, force: true });
mkdirSync(staging, { recursive: true });

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex');
function readOrFail(path) {
  try {
    return readFileSync(path);
  } catch (e) {
    fail(`cannot read ${path}: ${e.message}`);
  }
}
// The file packager names each data package by a fresh random id, so the loader script would
// change, and with it its hashed name and the service worker's cache, on every build of the same
// sources. The id only keys a cache of packages this page does not use: the data's hash serves.
function steadyPackageId(bytes, dataPath) {
  const text = bytes.toString('latin1');
  const at = /"package_uuid":\s*"[0-9a-f-]+"/;
  if (!at.test(text)) return bytes;
  const h = hashOf(readOrFail(dataPath));
  const id = `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20, 32)}`;
  return Buffer.from(text.replace(at, `"package_uuid":"${id}"`), 'latin1');
}
const files = {}; // plain name -> hashed name
const sizes = {}; // plain name -> bytes
function addHashed(dir, name) {
  let bytes = readOrFail(join(dir, name));
  const ext = extname(name);
  if (ext === '.js') bytes = steadyPackageId(bytes, join(dir, `${name.slice(0, -ext.length)}.data`));
  const hashed = `${name.slice(0, -ext.length)}.${hashOf(bytes).slice(0, 12)}${ext}`;
  writeFileSync(join(staging, hashed), bytes);
  files[name] = hashed;
  sizes[name] = bytes.length;
}
for (const name of ['index.js', 'index.wasm', 'index.data', 'levels.js', 'levels.data']) addHashed(pageDir, name);
for (const name of ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon.ico'])
  addHashed(iconDir, name);
// Browsers ask for /favicon.ico by that name when a page names none (and for a moment before
// the page has said which).
copyFileSync(join(iconDir, 'favicon.ico'), join(staging, 'favicon.ico'));

const manifest = {
  name: 'quarterturn',
  short_name: 'quarterturn',
  description: 'A puzzle game of turning and sliding blocks, made for touch screens.',
  id: './',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'any',
  theme_color: '#1d2430',
  background_color: '#1d2430',
  icons: [
    { src: files['icon-192.png'], sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: files['icon-512.png'], sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: files['icon-maskable-512.png'], sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};
writeFileSync(join(staging, 'manifest.webmanifest'), JSON.stringify(manifest, null, 1) + '\n');

// The build's hash: every file the service worker keeps, by content.
const build = hashOf(Object.keys(files).sort().map((k) => files[k]).join('\n') +
                     readFileSync(join(pageDir, 'index.html'))).slice(0, 16);
const page = readFileSync(join(pageDir, 'index.html'), 'utf8');
const marker = '/*QT_BUILD*/null';
if (!page.includes(marker)) fail(`${pageDir}/index.html lacks the ${marker} marker (web/shell.html)`);
const html = page.replace(marker, JSON.stringify({ build, files, sizes }))
  .replaceAll('href="favicon.ico"', `href="${files['favicon.ico']}"`)
  .replaceAll('href="apple-touch-icon.png"', `href="${files['apple-touch-icon.png']}"`)
  // The first screen's code and content start with the page, not after its script.
  .replace('<!--QT_PRELOAD-->', [
    `<link rel="preload" href="${files['index.js']}" as="script">`,
    `<link rel="preload" href="${files['index.wasm']}" as="fetch" crossorigin>`,
    `<link rel="preload" href="${files['index.data']}" as="fetch" crossorigin>`,
  ].join('\n'));
writeFileSync(join(staging, 'index.html'), html);

// The worker keeps the page and every hashed file; the manifest and favicon.ico go to the
// network when it is there (they change nothing in the game).
const keep = ['./', ...Object.values(files), 'manifest.webmanifest'];
const worker = readFileSync(join(here, 'sw.js'), 'utf8')
  .replace("'__BUILD__'", JSON.stringify(build))
  .replace('[/*__FILES__*/]', JSON.stringify(keep));
writeFileSync(join(staging, 'sw.js'), worker);

// The precompressed copies, for a server that sends them as they are (web/serve.mjs does). A
// copy no smaller than its file (an icon already compressed) is left out: the file goes as it is.
for (const name of readdirSync(staging)) {
  const path = join(staging, name);
  const size = statSync(path).size;
  const br = spawnSync('brotli', ['-q', '11', '-f', '-k', '-o', `${path}.br`, path]);
  if (br.status !== 0) fail(`brotli failed on ${name}: ${br.error || br.stderr}`);
  if (statSync(`${path}.br`).size >= size) rmSync(`${path}.br`);
  const gz = spawnSync('gzip', ['-9', '-n', '-c', path], { maxBuffer: 1 << 30 });
  if (gz.status !== 0) fail(`gzip failed on ${name}: ${gz.error || gz.stderr}`);
  if (gz.stdout.length < size) writeFileSync(`${path}.gz`, gz.stdout);
}

rmSync(`${site}.old`, { recursive: true, force: true });
try {
  renameSync(site, `${site}.old`);
} catch { /* the first build */ }
renameSync(staging, site);
rmSync(`${site}.old`, { recursive: true, force: true });
// What a browser taking brotli gets: each file's copy, or the file where it has none.
const sent = (file) => {
  try {
    return statSync(join(site, `${file}.br`)).size;
  } catch {
    return statSync(join(site, file)).size;
  }
};
let total = 0, first = 0;
for (const name of readdirSync(site)) if (!/\.(br|gz)$/.test(name)) total += sent(name);
for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data'])
  first += sent(name === 'index.html' ? name : files[name]);
console.log(`site: build ${build} in ${site}: ${Math.round(first / 1024)} KB with brotli for the first screen, ${Math.round(total / 1024)} KB in all`);
