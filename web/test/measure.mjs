// Measures the page on the largest convertible song: the time from handing it
// the file to the views painted (as the page itself reports it, and as seen
// from outside), in fresh pages of one browser and as the first file of a
// freshly started browser, the module's start-up, and the sizes of what is
// served.
//   node measure.mjs [NATIVE_BUILD [PAGE_FOLDER [ROUNDS]]]
// NATIVE_BUILD needs vor2vop and tools/make_largest_song built.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launchChromium } from './browser.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeBuild = path.resolve(process.argv[2] ?? path.join(repository, 'build'));
const pageFolder = path.resolve(process.argv[3] ?? path.join(repository, 'build-web/page'));
const rounds = Number(process.argv[4] ?? 7);
const deadline = 30_000;

const scratch = mkdtempSync(path.join(tmpdir(), 'vor2vop-web-measure-'));
const song = path.join(scratch, 'LARGEST.VOR');
const made = spawnSync(path.join(nativeBuild, 'tools/make_largest_song'), [song], { timeout: 30_000 });
if (made.status !== 0) throw new Error(`make_largest_song failed: ${made.error ?? made.stderr}`);

const songBytes = statSync(song).size;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeRun() {
  const started = process.hrtime.bigint();
  const r = spawnSync(path.join(nativeBuild, 'vor2vop'), ['LARGEST.VOR'], { cwd: scratch, timeout: 30_000 });
  if (r.status !== 0) throw new Error(`vor2vop failed: ${r.stderr}`);
  return Number(process.hrtime.bigint() - started) / 1e6;
}

// Hands the song to a page that is ready: [the page's own clock, the time
// seen from outside], in ms.
async function convert(page) {
  // Waited for by an observer the page runs only when its state changes:
  // polling for it would run in the page while it works and paints.
  const finished = page.evaluate(() => new Promise((resolve) => {
    new MutationObserver(() => {
      if (document.body.dataset.state !== 'busy') resolve();
    }).observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
  }));
  const handing = performance.now();
  await page.setInputFiles('#file', song);
  await finished;
  if (await page.$eval('body', (b) => b.dataset.state) !== 'done') throw new Error('the page did not finish');
  const fromOutside = performance.now() - handing;
  const status = await page.$eval('#status', (e) => e.textContent);
  return [Number(/ in (\d+) ms\.$/.exec(status)[1]), fromOutside];
}

const server = await serve(pageFolder);
const browser = await launchChromium();
const startup = [];
const reported = [];
const outside = [];
try {
  const page = await browser.newPage();
  for (let round = 0; round < rounds; ++round) {
    const loading = performance.now();
    await page.goto(server.url, { timeout: deadline });
    await page.waitForSelector('body[data-state="ready"]', { timeout: deadline });
    startup.push(performance.now() - loading);
    const [ownClock, fromOutside] = await convert(page);
    reported.push(ownClock);
    outside.push(fromOutside);
  }
} finally {
  await browser.close();
}
// A browser just started has compiled nothing of the page yet, as when a
// user opens it.
const firstOfBrowser = [];
try {
  for (let round = 0; round < rounds; ++round) {
    const started = await launchChromium();
    try {
      const page = await started.newPage();
      await page.goto(server.url, { timeout: deadline });
      await page.waitForSelector('body[data-state="ready"]', { timeout: deadline });
      firstOfBrowser.push((await convert(page))[0]);
    } finally {
      await started.close();
    }
  }
} finally {
  await server.close();
}
const native = [...Array(rounds)].map(nativeRun);

const loader = readFileSync(path.join(pageFolder, 'vor2vop.js'), 'latin1');
const embedded = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(loader);
const wasmBytes = embedded ? Buffer.from(embedded[1], 'base64').length : NaN;
rmSync(scratch, { recursive: true, force: true });

console.log(`largest song (${songBytes} bytes), median of ${rounds} rounds:`);
console.log(`  convert and show in the page (page's own clock): ${median(reported)} ms`);
console.log(`  convert and show in the page (from setInputFiles to done): ${median(outside).toFixed(0)} ms`);
console.log(`  the first file of a browser just started (page's own clock): ${median(firstOfBrowser)} ms`);
console.log(`  native vor2vop, whole run: ${median(native).toFixed(1)} ms`);
console.log(`  page start-up (load to module ready): ${median(startup).toFixed(0)} ms`);
console.log(`module: ${wasmBytes} bytes of WebAssembly, embedded in vor2vop.js`);
for (const file of readdirSync(pageFolder).sort()) {
  console.log(`  ${file}: ${statSync(path.join(pageFolder, file)).size} bytes`);
}
