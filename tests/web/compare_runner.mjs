// The runner's scene scripts under the wasm build: every .script under tests/ and content/ runs
// through the native `quarterturn test` and through the wasm one under node, and the two must
// agree byte for byte on standard output, standard error and exit code.
// Usage: node compare_runner.mjs NATIVE_BINARY WASM_JS [ROOT]
import { spawn } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { cpus } from 'node:os';
import { join, relative } from 'node:path';

const [native, wasm, root = process.cwd()] = process.argv.slice(2);
if (!native || !wasm) {
  console.error('usage: node compare_runner.mjs NATIVE_BINARY WASM_JS [ROOT]');
  process.exit(2);
}

function scripts(dir) {
  const found = [];
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const p = join(dir, e.name);
    if (e.isDirectory()) found.push(...scripts(p));
    else if (e.name.endsWith('.script')) found.push(p);
  }
  return found;
}

function run(cmd, args) {
  return new Promise((resolve) => {
    const child = spawn(cmd, args, { cwd: root, stdio: ['ignore', 'pipe', 'pipe'] });
    const out = [], err = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    child.on('close', (code, signal) =>
      resolve({ code: signal ? `signal ${signal}` : code, out: Buffer.concat(out), err: Buffer.concat(err) }));
  });
}

// The first line where two outputs part, for the failure message.
function firstDifference(a, b) {
  const la = a.toString().split('\n'), lb = b.toString().split('\n');
  for (let i = 0; i < Math.max(la.length, lb.length); ++i)
    if (la[i] !== lb[i]) return `line ${i + 1}:\n    native: ${la[i] ?? '(end)'}\n    wasm:   ${lb[i] ?? '(end)'}`;
  return 'same lines';
}

async function compare(script) {
  const rel = relative(root, script);
  const [n, w] = await Promise.all([
    run(native, ['test', rel]),
    run(process.execPath, ['--no-experimental-fetch', wasm, 'test', rel]),
  ]);
  const faults = [];
  if (n.code !== w.code) faults.push(`exit code: native ${n.code}, wasm ${w.code}`);
  if (!n.out.equals(w.out)) faults.push(`standard output differs at ${firstDifference(n.out, w.out)}`);
  if (!n.err.equals(w.err)) faults.push(`standard error differs at ${firstDifference(n.err, w.err)}`);
  return { rel, faults };
}

const list = ['tests', 'content'].flatMap((d) => scripts(join(root, d))).sort();
const jobs = Math.max(1, Math.min(Number(process.env.QT_JOBS) || cpus().length, 8));
let next = 0, passed = 0, failed = 0;
async function worker() {
  while (next < list.length) {
    const { rel, faults } = await compare(list[next++]);
    if (faults.length === 0) {
      ++passed;
    } else {
      ++failed;
      console.log(`FAIL ${rel}\n  ${faults.join('\n  ')}`);
    }
  }
}
await Promise.all(Array.from({ length: jobs }, worker));
console.log(`runner: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
