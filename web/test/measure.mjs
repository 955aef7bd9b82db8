// Measures the page against the browser's floor: a page that only reads the
// chosen files and paints one line (floor/index.html). Both are loaded
// afresh for each run and take turns in one headless Chromium, on the same
// files: the largest convertible song, its VOP file, and ten files at once.
// Each page marks the line it paints first (elementtiming="verdict"), sets
// body[data-state=done] once its first screen has been painted and
// body[data-views=all] once everything it shows has been; from the file
// chosen, the measurement takes the time to the verdict painted, to done and
// to all, and from a trace the longest task of the page's main thread from
// the choice to all. Then the same for the largest song as the first file of a browser
// just started. It reports medians and their ratios, page to floor.
//   node measure.mjs [NATIVE_BUILD [PAGE_FOLDER [ROUNDS [BROWSERS]]]]
// NATIVE_BUILD needs vor2vop, tools/make_largest_song and the example song.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launchChromium } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repository = path.resolve(here, '../..');
const nativeBuild = path.resolve(process.argv[2] ?? path.join(repository, 'build'));
const pageFolder = path.resolve(process.argv[3] ?? path.join(repository, 'build-web/page'));
const rounds = Number(process.argv[4] ?? 21);
const browserRounds = Number(process.argv[5] ?? 11);
const tracedRounds = 5;
const deadline = 30_000;

// The files: the largest song, its VOP file, and ten files (those two and
// eight copies of the example song under names of their own).
const scratch = mkdtempSync(path.join(tmpdir(), 'vor2vop-web-measure-'));
const largest = path.join(scratch, 'LARGEST.VOR');
const made = spawnSync(path.join(nativeBuild, 'tools/make_largest_song'), [largest], { timeout: 30_000 });
if (made.status !== 0) throw new Error(`make_largest_song failed: ${made.error ?? made.stderr}`);
const converted = spawnSync(path.join(nativeBuild, 'vor2vop'), ['LARGEST.VOR'], { cwd: scratch, timeout: 30_000 });
if (converted.status !== 0) throw new Error(`vor2vop failed: ${converted.stderr}`);
const largestVop = path.join(scratch, 'LARGEST.VOP');
const tenFiles = [largest, largestVop];
for (let k = 1; tenFiles.length < 10; ++k) {
  const copy = path.join(scratch, `SONG${k}.VOR`);
  copyFileSync(path.join(nativeBuild, 'examples/MELODY.VOR'), copy);
  tenFiles.push(copy);
}
const cases = [
  ['the largest VOR song', [largest]],
  ['its VOP file', [largestVop]],
  ['ten files', tenFiles],
];

// Run in every document before its own scripts: the time the files are
// chosen, the verdict's paint as the browser reports it, and done; marks of
// the first and last for the trace.
const probe = () => {
  const m = { start: null, verdict: null, done: null, all: null };
  window.measured = m;
  m.finished = new Promise((resolve) => {
    const settle = () => {
      if (m.verdict === null || m.all === null) return;
      resolve({ verdict: m.verdict - m.start, done: m.done - m.start, all: m.all - m.start });
    };
    addEventListener('change', (event) => {
      if (event.target.type !== 'file' || m.start !== null) return;
      m.start = performance.now();
      performance.mark('measured-start');
    }, true);
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.identifier === 'verdict' && m.verdict === null && m.start !== null) m.verdict = entry.renderTime;
      }
      settle();
    }).observe({ type: 'element', buffered: true });
    addEventListener('DOMContentLoaded', () => new MutationObserver(() => {
      if (m.start === null) return;
      const now = performance.now();
      if (document.body.dataset.state === 'done' && m.done === null) m.done = now;
      if (document.body.dataset.views === 'all' && m.all === null) {
        m.all = now;
        performance.mark('measured-all');
      }
      settle();
    }).observe(document.body, { attributes: true, attributeFilter: ['data-state', 'data-views'] }));
  });
};

// The longest task of the main thread that ran the marks, from the start
// mark's task to the mark of all painted, in ms.
function longestTask(trace) {
  const events = JSON.parse(trace.toString('utf8')).traceEvents ?? [];
  const mark = (name) => events.find((e) => e.name === name && e.cat.includes('blink.user_timing'));
  const [start, done] = [mark('measured-start'), mark('measured-all')];
  if (!start || !done) return NaN;
  let longest = 0;
  for (const e of events) {
    if (e.name !== 'RunTask' || e.ph !== 'X' || e.pid !== start.pid || e.tid !== start.tid) continue;
    if (e.ts + e.dur >= start.ts && e.ts <= done.ts) longest = Math.max(longest, e.dur / 1000);
  }
  return longest;
}
const traceCategories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing'];

// One fresh load of url in page, files chosen: { verdict, done, task }.
async function run(browser, page, url, files, traced) {
  await page.goto(url, { timeout: deadline });
  await page.waitForSelector('body[data-state="ready"]', { timeout: deadline });
  if (traced) await browser.startTracing(page, { categories: traceCategories });
  await page.setInputFiles('#file', files);
  const times = await page.evaluate(() => window.measured.finished);
  const task = traced ? longestTask(await browser.stopTracing()) : NaN;
  if (await page.$eval('body', (b) => b.dataset.state) !== 'done') throw new Error(`${url} did not finish`);
  if (times.done === null) throw new Error(`${url} set no done`);
  return { ...times, task };
}

const median = (values) => {
  const known = values.filter((v) => !Number.isNaN(v)).sort((a, b) => a - b);
  if (known.length === 0) return NaN;
  const half = Math.floor(known.length / 2);
  return known.length % 2 ? known[half] : (known[half - 1] + known[half]) / 2;
};

const servers = { page: await serve(pageFolder), floor: await serve(path.join(here, 'floor')) };
const sides = ['page', 'floor'];
const results = {}; // results[case][side] = [{ verdict, done, task }]
const record = (label, side, value) => {
  results[label] ??= { page: [], floor: [] };
  results[label][side].push(value);
};
try {
  // Fresh loads in one tab, the two pages taking turns, each going first in
  // every other round; the last rounds traced.
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.addInitScript(probe);
    for (let round = 0; round < rounds + tracedRounds; ++round) {
      for (const [label, files] of cases) {
        for (const side of round % 2 ? [...sides].reverse() : sides) {
          record(label, side, await run(browser, page, servers[side].url, files, round >= rounds));
        }
      }
    }
  } finally {
    await browser.close();
  }
  // A browser just started for each run, as when a user opens the page: it
  // has compiled nothing of the page yet.
  for (let round = 0; round < browserRounds; ++round) {
    for (const side of round % 2 ? [...sides].reverse() : sides) {
      const started = await launchChromium();
      try {
        const page = await started.newPage();
        await page.addInitScript(probe);
        record('a new browser, the largest song', side, await run(started, page, servers[side].url, [largest], false));
      } finally {
        await started.close();
      }
    }
  }
} finally {
  for (const server of Object.values(servers)) await server.close();
  rmSync(scratch, { recursive: true, force: true });
}

const ms = (v) => (Number.isNaN(v) ? '-' : `${v.toFixed(1)} ms`);
console.log(`medians: ${rounds} fresh loads of each page in one tab (the longest task from ${tracedRounds} more, traced), ` +
  `${browserRounds} new browsers each; page / floor = ratio`);
for (const [label, sides] of Object.entries(results)) {
  console.log(`${label}:`);
  for (const [what, key] of [['verdict painted', 'verdict'], ['first screen painted (done)', 'done'],
    ['everything painted (all)', 'all'], ['longest main-thread task', 'task']]) {
    const [page, floor] = [median(sides.page.map((r) => r[key])), median(sides.floor.map((r) => r[key]))];
    if (Number.isNaN(page)) continue;
    console.log(`  ${what}: ${ms(page)} / ${ms(floor)} = ${(page / floor).toFixed(2)}x`);
  }
}

const loader = readFileSync(path.join(pageFolder, 'vor2vop.js'), 'latin1');
const embedded = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(loader);
console.log(`module: ${embedded ? Buffer.from(embedded[1], 'base64').length : NaN} bytes of WebAssembly, embedded in vor2vop.js`);
for (const file of readdirSync(pageFolder).sort()) {
  console.log(`  ${file}: ${statSync(path.join(pageFolder, file)).size} bytes`);
}
