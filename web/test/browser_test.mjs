// Drives the page in headless Chromium as a user would and checks what it
// shows and downloads against the native programs run on the same files:
//   node browser_test.mjs [NATIVE_BUILD [PAGE_FOLDER [SCREENSHOT_FOLDER]]]
// (defaults: build, build-web/page, build-web/screenshots in the repository).
// Every state it reaches is also checked by axe-core, light and dark, at
// 1280 and 360 px, and kept as screenshots. Exits non-zero on any mismatch,
// and after six minutes whatever happens.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, writeFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { serve, launchChromium } from './browser.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeBuild = path.resolve(process.argv[2] ?? path.join(repository, 'build'));
const pageFolder = path.resolve(process.argv[3] ?? path.join(repository, 'build-web/page'));
const screenshots = path.resolve(process.argv[4] ?? path.join(repository, 'build-web/screenshots'));
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const step = 20_000; // deadline of each wait in the page

const watchdog = setTimeout(() => {
  console.error('browser test: still running after 360 s; giving up');
  process.exit(2);
}, 360_000);

let passed = 0;
let failed = 0;
function check(what, actual, expected) {
  const same = actual instanceof Uint8Array || Buffer.isBuffer(actual)
    ? Buffer.compare(Buffer.from(actual), Buffer.from(expected)) === 0
    : JSON.stringify(actual) === JSON.stringify(expected);
  if (same) {
    passed += 1;
    console.log(`ok   ${what}`);
  } else {
    failed += 1;
    const shown = (v) => (v instanceof Uint8Array ? `${v.length} bytes` : JSON.stringify(v));
    console.log(`FAIL ${what}\n  page:     ${shown(actual)}\n  expected: ${shown(expected)}`);
  }
}

// One run of a native program in folder, with a deadline.
function run(program, args, folder) {
  const r = spawnSync(path.join(nativeBuild, program), args, { cwd: folder, encoding: 'utf8', timeout: 10_000 });
  if (r.error) throw r.error;
  return { status: r.status, out: r.stdout, err: r.stderr };
}

// The test files, each in a folder of its own so that each native run sees
// the name the page is given and nothing else.
const scratch = mkdtempSync(path.join(tmpdir(), 'vor2vop-web-test-'));
function place(name, bytes) {
  const folder = mkdtempSync(path.join(scratch, 'case-'));
  writeFileSync(path.join(folder, name), bytes);
  return { name, folder, file: path.join(folder, name), bytes: Buffer.from(bytes) };
}
// What vor2vop writes for a case, or null when it refuses.
function nativeOutput(c) {
  const r = run('vor2vop', [c.name], c.folder);
  if (r.status !== 0) return null;
  return readFileSync(path.join(c.folder, c.name.replace(/\.[^.]*$/, '.VOP')));
}

// What vop2vor prints and writes for a case: { status, out, err, vor }, vor
// being null when it refuses. Run once per case, as its output then exists.
const backRuns = new Map();
function nativeBack(c) {
  if (!backRuns.has(c.file)) {
    const r = run('vop2vor', [c.name], c.folder);
    const output = path.join(c.folder, c.name.replace(/\.[^.]*$/, '.VOR'));
    backRuns.set(c.file, { ...r, vor: r.status === 0 ? readFileSync(output) : null });
  }
  return backRuns.get(c.file);
}

const u16 = (bytes, at) => bytes[at] | (bytes[at + 1] << 8);
const u32 = (bytes, at) => (u16(bytes, at) | (u16(bytes, at + 2) << 16)) >>> 0;
const melody = readFileSync(path.join(nativeBuild, 'examples/MELODY.VOR'));
const changed = (bytes, at, value) => {
  const copy = Buffer.from(bytes);
  copy[at] = value;
  return copy;
};
const firstSampleAt = 16 * u16(melody, 48 + 14); // instrument 1's data paragraph
const cases = {
  melody: place('MELODY.VOR', melody),
  // Cut inside the first sample: converted, with warnings.
  cut: place('CUT.VOR', melody.subarray(0, firstSampleAt + 1000)),
  // A wrong type byte: neither a song nor a VOP file.
  wrong: place('WRONG.VOR', changed(melody, 29, 3)),
  // Type and version bytes, and nothing after them: a song vor2vop refuses.
  short: place('SHORT.VOR', melody.subarray(0, 31)),
};
const melodyVop = nativeOutput(cases.melody);
cases.vop = place('SONG.VOP', melodyVop);

// The blocks of a VOP file as its header and tables place them, in file
// order; a pattern block is empty when the next block begins where it does.
function expectedBlocks(vop) {
  const patterns = u16(vop, 48);
  const instruments = u16(vop, 50);
  const orders = u16(vop, 52);
  const patternTable = u16(vop, 32);
  const instrumentTable = u16(vop, 34);
  const records = [...Array(instruments).keys()].map((i) => u16(vop, 16 * instrumentTable + 2 * i));
  const blocks = [
    { what: 'header', paragraph: 0, bytes: 64 },
    { what: 'pattern pointers', paragraph: patternTable, bytes: 2 * patterns },
    { what: 'instrument pointers', paragraph: instrumentTable, bytes: 2 * instruments },
    { what: 'order block', paragraph: u16(vop, 36), bytes: 32 + 5 * orders },
    { what: 'records', paragraph: Math.min(...records), bytes: 80 * instruments },
  ];
  const samples = records.flatMap((para, i) => vop[16 * para] === 1
    ? [{ what: `sample ${i + 1}`, paragraph: u16(vop, 16 * para + 14), bytes: u32(vop, 16 * para + 16) }]
    : []);
  const patternParas = [...Array(patterns).keys()].map((j) => u16(vop, 16 * patternTable + 2 * j));
  const ends = [...patternParas.slice(1), samples.length ? samples[0].paragraph : vop.length / 16];
  patternParas.forEach((para, j) => blocks.push(
    { what: `pattern ${j}`, paragraph: para, bytes: para === ends[j] ? 0 : u16(vop, 16 * para) }));
  return [...blocks, ...samples].sort((a, b) => a.paragraph - b.paragraph);
}
const melodyBlocks = expectedBlocks(melodyVop);
const blockAt = (what) => 16 * melodyBlocks.find((b) => b.what === what).paragraph;

// Single-byte changes of the example's VOP file that the check finds errors
// in, one in each kind of place.
const flips = [
  ['a fixed header byte', 42],
  ['the signature', 61],
  ['the order count', 52],
  ['a pattern pointer', 66],
  ['the filler after the order block', blockAt('order block') + 32 + 5 * u16(melodyVop, 52)],
  ['a sample length', blockAt('records') + 80 + 17],
  ['inside pattern 1', blockAt('pattern 1') + 40],
].map(([what, at], k) => ({
  what,
  // The first one's name holds the characters a text handed from the module
  // to the page must escape.
  case: place(k ? `DAMAGED${k + 1}.VOP` : 'DAMAGED "1" \\ .VOP', changed(melodyVop, at, melodyVop[at] ^ 0x41)),
}));

// A well-formed VOP file whose names (the song's, a sample's, the file's)
// hold quotes and backslashes.
function named(bytes, at, size, text) {
  const copy = Buffer.from(bytes);
  copy.fill(0, at, at + size);
  copy.write(text, at, 'latin1');
  return copy;
}
const quotedVop = place('SAY "HI" \\ .VOP',
  named(named(melodyVop, 0, 20, 'Say "hi" \\ now'), blockAt('records') + 48, 13, 'a"b\\c.smp'));

// Each block begins on the paragraph after the one before ends, and the last
// ends with the file.
function tilesTheFile(blocks, size) {
  for (let k = 1; k < blocks.length; ++k) {
    const end = 16 * blocks[k - 1].paragraph + blocks[k - 1].bytes;
    if (blocks[k].paragraph !== Math.ceil(end / 16)) return false;
  }
  const last = blocks[blocks.length - 1];
  return 16 * last.paragraph + last.bytes === size;
}

const shownText = (page, selector) => page.$eval(selector, (e) => e.textContent);
const isShown = (page, selector) => page.isVisible(selector);

// The block map's list as the page shows it, unfolded first where it is
// folded (the list is written on the toggle event, which follows the click
// as a task of its own); problems are the offsets marked on the block.
async function shownBlocks(page) {
  if (!(await page.$eval('#map-list-part', (d) => d.open))) {
    await page.click('#map-list-part > summary');
    await page.waitForSelector('#map li', { timeout: step });
  }
  return page.$$eval('#map li', (items) => items.map((li) => ({
    what: li.querySelector('.what').textContent,
    paragraph: Number(/^paragraph (\d+)$/.exec(li.querySelector('.para').textContent)[1]),
    bytes: Number(/^([\d,]+) bytes?$/.exec(li.querySelector('.size').textContent)[1].replace(/,/g, '')),
    problems: (li.querySelector('.marks')?.textContent.match(/\d+/g) ?? []).map(Number),
  })));
}

// The pattern grid as vopdump's pattern view: the title, the column heads
// and the rows, as the page shows them, with the channels it numbers from 1
// counted from 0 again, as vopdump counts them.
async function shownPattern(page) {
  const shown = await page.evaluate(() => ['#pattern-title', '#pattern-grid .grid-head', '#pattern-grid .grid-rows']
    .map((selector) => document.querySelector(selector).textContent));
  shown[1] = shown[1].replace(/channel (\d+)( *)/g, (all, n) => `channel ${Number(n) - 1}`.padEnd(all.length));
  return shown.join('\n') + '\n';
}

// The strokes of a waveform's path, [x, top, bottom] each, in its box's units.
function strokes(d) {
  const found = [];
  let [x, y] = [0, 0];
  for (const [, command, args] of d.matchAll(/([Mmv])([^Mmv]*)/g)) {
    const n = args.trim().split(/[\s,]+/).map(Number);
    if (command === 'M') [x, y] = n;
    else if (command === 'm') [x, y] = [x + n[0], y + n[1]];
    else {
      found.push([x, Math.min(y, y + n[0]), Math.max(y, y + n[0])]);
      y += n[0];
    }
  }
  return found;
}

// The instruments drawn as waveforms: { slot, strokes }, and the box.
async function drawnWaveforms(page) {
  const waves = await page.$$eval('#instruments svg.wave', (all) => all.map((w) => ({
    slot: Number(w.closest('li').dataset.slot),
    d: w.querySelector('.line').getAttribute('d'),
    box: [w.viewBox.baseVal.width, w.viewBox.baseVal.height],
  })));
  return { box: waves[0]?.box, drawn: waves.map(({ slot, d }) => ({ slot, strokes: strokes(d) })) };
}

// What a waveform of width columns shows of a sample: in each column a
// stroke from its span's highest to lowest value (signed), the span joined
// to the value before it, 127 at the top and -128 a stroke's width (2)
// above the bottom.
function expectedStrokes(sample, [width, height]) {
  const signed = (i) => (sample[i] << 24) >> 24;
  const y = (v) => Math.round(((127 - v) / 255) * (height - 2));
  const found = [];
  let last = signed(0);
  for (let x = 0; x < width; ++x) {
    const from = Math.floor((x * sample.length) / width);
    const to = Math.max(from + 1, Math.floor(((x + 1) * sample.length) / width));
    let [low, high] = [last, last];
    for (let i = from; i < to; ++i) [low, high] = [Math.min(low, signed(i)), Math.max(high, signed(i))];
    last = signed(to - 1);
    found.push([x + 0.5, y(high), y(low) + 2]);
  }
  return found;
}

// The slots of vopdump's instrument table that have a sample.
const slotsWithSample = (summary) => summary.split('\n').slice(summary.split('\n').findIndex((l) => l.startsWith('slot')) + 1)
  .filter((l) => /^\s*\d+\s/.test(l) && !l.includes('(no sample)')).map((l) => Number(l.trim().split(/\s+/)[0]));

const fmt = (n) => new Intl.NumberFormat('en').format(n);

// Run in the page before its scripts, for the order in which a result is
// painted: a count of the frames rendered, and since the files were last
// given, the frame in which the verdict was written, the first waveform
// drawn, the inspection last changed before done, and done set; and the elements whose
// paint the browser reported (elementtiming), as "identifier id".
function probe() {
  const seen = { frame: 0, timed: [] };
  window.seen = seen;
  const tick = () => {
    seen.frame += 1;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) seen.timed.push(`${e.identifier} ${e.id}`);
  }).observe({ type: 'element', buffered: true });
  const verdicts = '#verdict, #files-summary';
  const hasWave = (n) => n.nodeType === 1 && (n.matches('svg.wave') || n.querySelector('svg.wave') !== null);
  addEventListener('DOMContentLoaded', () => new MutationObserver((records) => {
    for (const r of records) {
      if (r.target === document.body && r.type === 'attributes') {
        if (r.attributeName !== 'data-state') continue;
        const state = document.body.dataset.state;
        if (state === 'busy') Object.assign(seen, { verdict: null, wave: null, inspected: null, done: null, timed: [] });
        if (state === 'done') seen.done ??= seen.frame;
        continue;
      }
      const target = r.target.nodeType === 1 ? r.target : r.target.parentElement;
      if (target.closest(verdicts) || [...r.addedNodes].some((n) => n.nodeType === 1 && n.matches(verdicts))) {
        seen.verdict ??= seen.frame;
      }
      if (target.closest('#inspect') && seen.done === null) {
        seen.inspected = seen.frame;
        if ([...r.addedNodes].some(hasWave)) seen.wave ??= seen.frame;
      }
    }
  }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true }));
}

// The marks of a result just shown: the verdict painted in a frame before
// the first waveform was drawn, done set in a frame after the last change of
// the inspection's first screen, and marked (elementtiming="verdict") the one element shown,
// whose paint the browser then reports.
async function checkPaintOrder(page, label, verdictId) {
  const seen = await page.evaluate(() => window.seen);
  check(`${label}: the verdict is painted before any waveform is drawn`,
    seen.verdict !== null && seen.wave !== null && seen.wave > seen.verdict, true);
  check(`${label}: done is set once the frame after the first screen's last change has come`,
    seen.done !== null && seen.done > seen.inspected, true);
  check(`${label}: the one element marked as the verdict is #${verdictId}`, await page.$$eval('[elementtiming]',
    (all) => all.filter((e) => e.checkVisibility()).map((e) => `${e.getAttribute('elementtiming')} ${e.id}`)),
  [`verdict ${verdictId}`]);
  await page.waitForFunction(() => window.seen.timed.length > 0, null, { timeout: step });
  check(`${label}: the browser reports the verdict's paint`,
    (await page.evaluate(() => window.seen.timed)).includes(`verdict ${verdictId}`), true);
}

// The grid's legend: a swatch for each colour the grid's text is drawn in.
async function checkGridLegend(page, label) {
  const legend = await page.evaluate(() => {
    const grid = getComputedStyle(document.querySelector('#pattern-grid .grid-rows')).backgroundImage;
    return [...document.querySelectorAll('#grid-legend li')].map((li) => [li.textContent.trim(),
      grid.includes(getComputedStyle(li.querySelector('.swatch')).backgroundColor)]);
  });
  check(`${label}: the grid's legend shows each colour of the grid`, legend,
    ['row', 'note', 'instrument', 'volume', 'command and its value'].map((name) => [name, true]));
}

// Done, and every view below the first screen built and painted.
async function waitUntilDone(page, label) {
  await page.waitForSelector('body[data-state="done"][data-views="all"], body[data-state="failed"]', { timeout: step });
  check(`${label}: the page finished without a failure`, await page.$eval('body', (b) => b.dataset.state), 'done');
}

async function choose(page, label, ...files) {
  await page.setInputFiles('#file', files.map((c) => c.file));
  await waitUntilDone(page, label);
}

// Drops files on the page as a user dragging them in from the desktop would.
async function drop(page, label, ...files) {
  await page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const { name, data } of list) transfer.items.add(new File([new Uint8Array(data)], name));
    document.body.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map((c) => ({ name: c.name, data: [...c.bytes] })));
  await waitUntilDone(page, label);
}

async function download(page, selector, label) {
  const [d] = await Promise.all([page.waitForEvent('download', { timeout: step }), page.click(selector)]);
  const saved = path.join(mkdtempSync(path.join(scratch, 'download-')), 'file');
  await d.saveAs(saved);
  return { name: d.suggestedFilename(), bytes: readFileSync(saved), label };
}

// axe in light and dark, at 1280 and 360 px, and the screenshots of the state.
const viewports = [{ width: 1280, height: 800 }, { width: 360, height: 740 }];
async function audit(page, state) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) {
    await page.addScriptTag({ content: axeSource });
    // Everything laid out, for axe and the whole-page screenshots alike, as
    // a user scrolling down would have it.
    await page.addStyleTag({ content: '* { content-visibility: visible !important; }' });
  }
  for (const colorScheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme });
    for (const viewport of viewports) {
      await page.setViewportSize(viewport);
      const violations = await page.evaluate(async () => (await axe.run(document, { resultTypes: ['violations'] }))
        .violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`));
      check(`${state}: axe finds no violation, ${colorScheme}, ${viewport.width} px`, violations, []);
      if (viewport.width === 360) {
        check(`${state}: at 360 px the page is no wider than the screen (${colorScheme})`,
          await page.evaluate(() => document.documentElement.scrollWidth), 360);
      }
      await page.screenshot({ path: path.join(screenshots, `${state}-${colorScheme}-${viewport.width}.png`), fullPage: true });
    }
  }
  await page.emulateMedia({ colorScheme: 'light' });
  await page.setViewportSize(viewports[0]);
}

// What vopdump says of a well-formed VOP file, against the inspection shown.
async function checkInspection(page, label, c) {
  const dump = run('vopdump', [c.name], c.folder);
  check(`${label}: the check is vopdump's`, await page.$$eval('#problems li', (l) => l.map((e) => e.textContent).join('')),
    dump.err);
  // Written on the toggle event, a task of its own after the click.
  await page.click('#summary-part > summary');
  await page.waitForFunction(() => document.querySelector('#summary').textContent !== '', null, { timeout: step });
  check(`${label}: the summary as vopdump prints it`, await shownText(page, '#summary'), dump.out);
  await page.click('#summary-part > summary');
  const firstPattern = run('vopdump', ['--pattern', '0', c.name], c.folder).out;
  check(`${label}: the first pattern's grid is vopdump --pattern 0`, await shownPattern(page), firstPattern);
  await page.click('#pattern-text-part > summary');
  await page.waitForFunction(() => document.querySelector('#pattern-text').textContent !== '', null, { timeout: step });
  check(`${label}: the pattern as vopdump prints it is vopdump --pattern 0`, await shownText(page, '#pattern-text'),
    firstPattern);
  await page.click('#pattern-text-part > summary');
  const vop = readFileSync(c.file);
  const blocks = await shownBlocks(page);
  const layout = expectedBlocks(vop);
  check(`${label}: the block map lists every block of the layout`, blocks.map(({ what, paragraph, bytes }) =>
    ({ what, paragraph, bytes })), layout);
  check(`${label}: the blocks of the map tile the file`, tilesTheFile(blocks, vop.length), true);
  const waves = await drawnWaveforms(page);
  // Each drawing against its sample's values: 'as the sample', or where it departs.
  const drawing = ({ slot, strokes: drawn }) => {
    const block = layout.find((b) => b.what === `sample ${slot}`);
    if (!block) return 'no sample in the file';
    const wanted = expectedStrokes(vop.subarray(16 * block.paragraph, 16 * block.paragraph + block.bytes), waves.box);
    const k = wanted.findIndex((stroke, i) => JSON.stringify(stroke) !== JSON.stringify(drawn[i]));
    if (k < 0 && drawn.length === wanted.length) return 'as the sample';
    return k < 0 ? `${drawn.length} columns` : `column ${k}: ${JSON.stringify(drawn[k])}, not ${JSON.stringify(wanted[k])}`;
  };
  check(`${label}: waveforms are drawn for exactly the instruments with a sample, each of its sample's values`,
    waves.drawn.map((wave) => ({ slot: wave.slot, drawn: drawing(wave) })),
    slotsWithSample(dump.out).map((slot) => ({ slot, drawn: 'as the sample' })));
  const patterns = blocks.filter((b) => /^pattern \d+$/.test(b.what));
  const packed = patterns.reduce((sum, b) => sum + b.bytes, 0);
  const unpacked = 1024 * patterns.filter((b) => b.bytes > 0).length;
  check(`${label}: the sizes and what packing saved are shown`,
    (await shownText(page, '#sizes')).includes(`${c.vopName ?? c.name}: ${fmt(vop.length)} bytes. Patterns: ` +
      `${fmt(packed)} bytes packed against ${fmt(unpacked)} bytes in a VOR song: packing saved ` +
      `${fmt(unpacked - packed)} bytes`), true);
}

// A song chosen, against what vor2vop prints and writes.
async function checkConversion(page, label, c) {
  const native = run('vor2vop', [c.name], c.folder);
  const progress = native.out;
  check(`${label}: standard output is the program's`, await shownText(page, '#convert-out'), progress);
  check(`${label}: standard error is the program's`, await shownText(page, '#convert-err'), native.err);
  check(`${label}: a download is offered exactly when the program converts`, await isShown(page, '#download'),
    native.status === 0);
  if (native.status !== 0) return native;
  const outputName = c.name.replace(/\.[^.]*$/, '.VOP');
  const d = await download(page, '#download');
  check(`${label}: the download is named as the program names its output`, d.name, outputName);
  check(`${label}: the downloaded bytes are the program's output`, d.bytes, readFileSync(path.join(c.folder, outputName)));
  check(`${label}: the sizes of the song and its VOP file are shown`, (await shownText(page, '#sizes'))
    .startsWith(`${c.name}: ${fmt(c.bytes.length)} bytes → ${outputName}: ${fmt(d.bytes.length)} bytes`), true);
  await checkInspection(page, label, { name: outputName, folder: c.folder, file: path.join(c.folder, outputName) });
  return native;
}

// The entries of a zip, through Python's zipfile: { name: bytes }.
function zipEntries(file) {
  const r = spawnSync('python3', ['-c', `import sys, zipfile, json, base64
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({i.filename: base64.b64encode(z.read(i)).decode() for i in z.infolist()}))`, file],
  { encoding: 'utf8', timeout: 10_000 });
  if (r.status !== 0) throw new Error(`reading the zip: ${r.stderr}`);
  return Object.fromEntries(Object.entries(JSON.parse(r.stdout)).map(([k, v]) => [k, Buffer.from(v, 'base64')]));
}

const server = await serve(pageFolder);
const browser = await launchChromium();
let status = 1;
try {
  mkdirSync(screenshots, { recursive: true });
  for (const old of readdirSync(screenshots)) rmSync(path.join(screenshots, old));
  const context = await browser.newContext({ acceptDownloads: true, viewport: viewports[0] });
  await context.addInitScript(probe);
  const page = await context.newPage();
  page.on('pageerror', (error) => check(`no script error in the page (${error.message})`, false, true));
  page.on('console', (m) => {
    if (m.type() === 'error') check(`no console error in the page (${m.text()})`, false, true);
  });
  await page.goto(server.url, { timeout: step });
  await page.waitForSelector('body[data-state="ready"]', { timeout: step });
  check('without JavaScript the page says why it cannot work', (await shownText(page, 'noscript')).includes('JavaScript'),
    true);
  await audit(page, 'initial');

  // The page opens straight from the disk as well: its module is embedded and
  // its zip writer is a classic script beside it.
  const fromDisk = await context.newPage();
  await fromDisk.goto(pathToFileURL(path.join(pageFolder, 'index.html')).href, { timeout: step });
  await fromDisk.waitForSelector('body[data-state="ready"], body[data-state="failed"]', { timeout: step });
  check('the page opened from the disk starts the converter', await fromDisk.$eval('body', (b) => b.dataset.state),
    'ready');
  check('the page opened from the disk has its zip writer', await fromDisk.evaluate(() => typeof fflate.zipSync),
    'function');
  await fromDisk.close();

  // The file chooser is the first stop of the keyboard.
  await page.keyboard.press('Tab');
  check('the keyboard reaches the file chooser first', await page.evaluate(() => document.activeElement.id), 'file');

  // The page's own example song, chosen by its button, is the one the
  // programs' build makes.
  await page.keyboard.press('Tab');
  check('the keyboard reaches the example song\'s button next', await page.evaluate(() => document.activeElement.id),
    'example');
  await page.keyboard.press('Enter');
  await waitUntilDone(page, 'the page\'s example song');
  await checkConversion(page, 'the page\'s example song', cases.melody);

  await choose(page, 'example song', cases.melody);
  check('example song: the verdict says it was converted', await shownText(page, '#verdict'), 'Converted into MELODY.VOP.');
  check('example song: no warnings are shown', await isShown(page, '#warnings'), false);
  await checkPaintOrder(page, 'example song', 'verdict');
  await checkGridLegend(page, 'example song');
  check('example song: at 1280 × 800 the first samples are drawn on the first screen', await page.$eval('#glance svg.wave',
    (e) => e.getBoundingClientRect().bottom + window.scrollY <= 800), true);
  await checkConversion(page, 'example song', cases.melody);
  await audit(page, 'converted');
  await page.setViewportSize({ width: 1000, height: 1400 });
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: path.join(screenshots, 'overview.png') });
  await page.setViewportSize(viewports[0]);

  // The pattern list, worked from the keyboard.
  await page.focus('#pattern-choice');
  await page.keyboard.press('ArrowDown');
  check('example song: the next pattern, chosen by keyboard, is vopdump --pattern 1\'s', await shownPattern(page),
    run('vopdump', ['--pattern', '1', 'MELODY.VOP'], cases.melody.folder).out);
  // The block map: one tab stop, the arrow keys along it, Enter opens a pattern.
  const target = melodyBlocks.findIndex((b) => b.what === 'pattern 2');
  await page.focus('#map-bar .segment[tabindex="0"]');
  await page.keyboard.press('Home');
  for (let k = 0; k < target; ++k) await page.keyboard.press('ArrowRight');
  check('example song: the arrow keys walk the block map', await page.evaluate(() => document.activeElement.title)
    .then((t) => t.startsWith('pattern 2:')), true);
  check('example song: the focused block is named below the bar', (await shownText(page, '#map-caption'))
    .startsWith('pattern 2: paragraph'), true);
  await page.keyboard.press('Enter');
  check('example song: Enter on a pattern\'s block opens its view', await shownPattern(page),
    run('vopdump', ['--pattern', '2', 'MELODY.VOP'], cases.melody.folder).out);
  check('example song: the pattern list follows', await page.$eval('#pattern-choice', (s) => s.value), '2');
  await audit(page, 'pattern-view');
  // A click on a sample's block brings its instrument forward.
  await page.click(`#map-bar .segment[data-block="${melodyBlocks.findIndex((b) => b.what === 'sample 2')}"]`);
  check('example song: a click on a sample\'s block focuses its instrument',
    await page.evaluate(() => document.activeElement.dataset.slot), '2');

  // Warnings: the result stays first, the warnings below it, grouped.
  await choose(page, 'damaged song', cases.cut);
  const cut = await checkConversion(page, 'damaged song', cases.cut);
  const warningLines = cut.err.split(/(?<=\n)/).filter((l) => l.includes(': warning: '));
  check('damaged song: the warnings are counted', await shownText(page, '#warnings-title'), `${warningLines.length} warnings`);
  check('damaged song: grouped, the warnings are the program\'s', (await page.$$eval(
    '#warning-groups .warning-line, #warning-groups li', (l) => l.map((e) => e.textContent))).sort(),
  warningLines.sort());
  for (const viewport of viewports) {
    await page.setViewportSize(viewport);
    const [link, warnings] = await Promise.all(['#download', '#warnings'].map((s) => page.$eval(s,
      (e) => e.getBoundingClientRect().top + window.scrollY)));
    check(`damaged song: the download is on the first screen, above the warnings, at ${viewport.width} px`,
      link < viewport.height - 40 && link < warnings, true);
  }
  await page.setViewportSize(viewports[0]);
  // A few warnings are shown open, many folded; the keyboard folds and unfolds them.
  check('damaged song: the warnings are open when they are few', await page.$eval('#warnings', (d) => d.open),
    warningLines.length <= 3);
  await page.focus('#warnings-title');
  await page.keyboard.press('Enter');
  check('damaged song: the keyboard folds and unfolds the warnings', await page.$eval('#warnings', (d) => d.open),
    warningLines.length > 3);
  await page.keyboard.press('Enter');
  check('damaged song: and back', await page.$eval('#warnings', (d) => d.open), warningLines.length <= 3);
  await audit(page, 'warnings');

  // Files that vor2vop refuses show its refusal and no check of a VOP file.
  for (const [label, c, verdict] of [
    ['neither a song nor a VOP file', cases.wrong, 'Neither a VOR song nor a VOP file. What vor2vop says of it:'],
    ['a song vor2vop refuses', cases.short, 'A VOR song that vor2vop refuses:'],
  ]) {
    await choose(page, label, c);
    check(`${label}: labelled as such`, await shownText(page, '#verdict'), verdict);
    await checkConversion(page, label, c);
    check(`${label}: the refusal is shown open`, await page.$eval('#printed', (d) => d.open), true);
    check(`${label}: nothing is inspected`, await isShown(page, '#inspect'), false);
  }
  await choose(page, 'error', cases.wrong);
  await audit(page, 'error');

  // A VOP file, dropped rather than chosen.
  await drop(page, 'VOP file', cases.vop);
  check('VOP file: labelled a VOP file', (await shownText(page, '#verdict')).startsWith('A VOP file'), true);
  check('VOP file: no VOP file is offered for download', await isShown(page, '#download'), false);
  await checkInspection(page, 'VOP file', cases.vop);
  // The way back: the VOR song offered is vop2vor's, and so is what it printed.
  const back = nativeBack(cases.vop);
  check('VOP file: vop2vor turns it back', back.status, 0);
  check('VOP file: what vop2vor prints is shown', [await shownText(page, '#printed-program'),
    await shownText(page, '#convert-out'), await shownText(page, '#convert-err')], ['vop2vor', back.out, back.err]);
  const backDownload = await download(page, '#download-vor');
  check('VOP file: the VOR song is named as vop2vor names it', backDownload.name, 'SONG.VOR');
  check('VOP file: the downloaded VOR bytes are vop2vor\'s output', backDownload.bytes, back.vor);
  await audit(page, 'vop-back');
  await drop(page, 'VOP file with quoted names', quotedVop);
  await checkInspection(page, 'VOP file with quoted names', quotedVop);
  check('VOP file with quoted names: the song\'s name is shown', await page.$eval('#song-facts dd', (e) => e.textContent),
    'Say "hi" \\ now');

  // Damaged VOP files: labelled VOP files, their problems as vopdump's, and
  // each offset vopdump reports marked on the block that holds it.
  for (const [k, flip] of flips.entries()) {
    const label = `VOP file damaged in ${flip.what}`;
    const dump = run('vopdump', [flip.case.name], flip.case.folder);
    check(`${label}: vopdump finds an error`, dump.status, 1);
    await drop(page, label, flip.case);
    check(`${label}: labelled a VOP file`, (await shownText(page, '#verdict')).startsWith('A VOP file'), true);
    check(`${label}: called damaged`, (await shownText(page, '#check-verdict')).startsWith('Damaged'), true);
    check(`${label}: its problems are vopdump's`, await page.$$eval('#problems li',
      (l) => l.map((e) => e.textContent).join('')), dump.err);
    const offsets = [...dump.err.matchAll(/: offset (\d+): /g)].map((m) => Number(m[1]));
    check(`${label}: the list of blocks is open`, await page.$eval('#map-list-part', (d) => d.open), true);
    const blocks = await shownBlocks(page);
    check(`${label}: the map's marks are vopdump's offsets`, blocks.flatMap((b) => b.problems), offsets);
    const misplaced = blocks.flatMap((b, i) => b.problems.filter((o) => o < 16 * b.paragraph ||
      (i + 1 < blocks.length && o >= 16 * blocks[i + 1].paragraph)).map((o) => `${o} on ${b.what}`));
    check(`${label}: each mark lies on its block, or the filler or end behind it`, misplaced, []);
    check(`${label}: the song is shown as far as it can be read`, await isShown(page, '#song-part'), true);
    // vop2vor refuses it; its refusal is shown open, and nothing is offered.
    const refusal = nativeBack(flip.case);
    check(`${label}: vop2vor refuses it`, refusal.status !== 0, true);
    check(`${label}: vop2vor's refusal is shown open`, [await shownText(page, '#printed-program'),
      await shownText(page, '#convert-err'), await page.$eval('#printed', (d) => d.open)], ['vop2vor', refusal.err, true]);
    check(`${label}: no VOR song is offered`, await isShown(page, '#download-vor'), false);
    if (k === 0) await audit(page, 'damaged-vop');
  }

  // Many files at once: each listed with its outcome, each download and the
  // zip's entries the program's outputs, and two sources of one output name
  // both kept.
  const many = [
    cases.melody,
    place('MELODY.vor', changed(melody, 32, 100)), // another tempo: another output of the same name
    cases.cut,
    cases.wrong,
    cases.vop,
  ];
  const outputs = many.map((c) => (c === cases.vop ? nativeBack(c).vor : nativeOutput(c)));
  await choose(page, 'many files', ...many);
  await checkPaintOrder(page, 'many files', 'files-summary');
  const listed = await page.$$eval('#file-list > li', (items) => items.map((li) => ({
    name: li.querySelector('.file-name').textContent,
    outcome: li.querySelector('.outcome').textContent,
    download: li.querySelector('a.download')?.getAttribute('download') ?? null,
  })));
  const offered = ['MELODY.VOP', 'MELODY (2).VOP', 'CUT.VOP', null, 'SONG.VOR'];
  check('many files: each is listed in order with what became of it', listed.map((l) => [l.name, l.download]),
    many.map((c, k) => [c.name, offered[k]]));
  check('many files: the outcomes', listed.map((l) => l.outcome.replace(/, \d+ warnings?$/, '')), [
    'converted into MELODY.VOP', 'converted into MELODY (2).VOP', 'converted into CUT.VOP',
    'neither a VOR song nor a VOP file', 'a VOP file, turned back into SONG.VOR']);
  for (const [k, c] of many.entries()) {
    if (!outputs[k]) continue;
    const d = await download(page, `#file-list > li:nth-child(${k + 1}) a.download`);
    check(`many files: ${c.name}'s download is the program's output, as ${offered[k]}`, [d.name, d.bytes.equals(outputs[k])],
      [offered[k], true]);
  }
  const zip = await download(page, '#zip');
  const zipFile = path.join(scratch, 'all.zip');
  writeFileSync(zipFile, zip.bytes);
  const entries = zipEntries(zipFile);
  check('many files: the zip holds every converted file once, by its offered name', Object.keys(entries),
    offered.filter(Boolean));
  check('many files: the zip\'s entries are the program\'s outputs',
    offered.map((name, k) => (name ? entries[name]?.equals(outputs[k]) : null)), offered.map((name) => (name ? true : null)));
  await page.click('#file-list > li:nth-child(2) .show');
  await waitUntilDone(page, 'many files: Show');
  check('many files: Show brings a file\'s result forward', await shownText(page, '#result-title'), 'MELODY.vor');
  await audit(page, 'many-files');

  // Printed, every section is there, laid out and painted, also those far
  // below the first screen that the screen leaves for later (a low window,
  // so that on the screen most of them are).
  const printed = await context.newPage();
  await printed.setViewportSize({ width: 1280, height: 300 });
  await printed.goto(server.url, { timeout: step });
  await printed.waitForSelector('body[data-state="ready"]', { timeout: step });
  await choose(printed, 'printed', cases.melody);
  await printed.emulateMedia({ media: 'print' });
  await printed.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const sections = ['#verdict', '#sizes', '#check-verdict', '#song-facts', '#orders', '#instruments > li:last-child svg.wave',
    '#map-bar', '#legend', '#grid-legend', '#pattern-grid .grid-rows', '#summary-part > summary'];
  check('printed: every section is laid out and painted', await printed.evaluate((all) => all.map((selector) => {
    const e = document.querySelector(selector);
    return [selector, e !== null && e.checkVisibility({ contentVisibilityAuto: true }) && e.getBoundingClientRect().height > 0];
  }), sections), sections.map((selector) => [selector, true]));
  await printed.screenshot({ path: path.join(screenshots, 'print-1280.png'), fullPage: true });
  await printed.close();

  await context.close();
  status = failed === 0 && passed > 0 ? 0 : 1;
} catch (error) {
  console.error(`browser test: ${error.stack ?? error}`);
} finally {
  await browser.close();
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
  clearTimeout(watchdog);
}
console.log(`screenshots in ${screenshots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(status);
