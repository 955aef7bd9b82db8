// Drives the page in headless Chromium with four files and checks what it
// shows and downloads against the native programs run on the same files:
//   node browser_test.mjs [NATIVE_BUILD [PAGE_FOLDER [SCREENSHOT_FOLDER]]]
// (defaults: build, build-web/page, build-web/screenshots in the repository).
// Exits non-zero on any mismatch, and after two minutes whatever happens.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, copyFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { serve, launchChromium } from './browser.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeBuild = path.resolve(process.argv[2] ?? path.join(repository, 'build'));
const pageFolder = path.resolve(process.argv[3] ?? path.join(repository, 'build-web/page'));
const screenshots = path.resolve(process.argv[4] ?? path.join(repository, 'build-web/screenshots'));
const step = 15_000; // deadline of each wait in the page

const watchdog = setTimeout(() => {
  console.error('browser test: still running after 120 s; giving up');
  process.exit(2);
}, 120_000);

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
    console.log(`FAIL ${what}\n  page:   ${JSON.stringify(actual)}\n  native: ${JSON.stringify(expected)}`);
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
  return { name, folder, file: path.join(folder, name) };
}
const melody = readFileSync(path.join(nativeBuild, 'examples/MELODY.VOR'));
const u16 = (bytes, at) => bytes[at] | (bytes[at + 1] << 8);
const u32 = (bytes, at) => (u16(bytes, at) | (u16(bytes, at + 2) << 16)) >>> 0;
const wrongType = Buffer.from(melody);
wrongType[29] = 3; // the type byte; a VOR song has 2
const firstSampleAt = 16 * u16(melody, 48 + 14); // instrument 1's data paragraph
const melodyCase = place('MELODY.VOR', melody);
const cases = {
  melody: melodyCase,
  // Cut inside the first sample: converted, with warnings.
  damaged: place('CUT.VOR', melody.subarray(0, firstSampleAt + 1000)),
  refused: place('WRONG.VOR', wrongType),
  vop: place('SONG.VOP', (() => {
    run('vor2vop', [melodyCase.name], melodyCase.folder);
    return readFileSync(path.join(melodyCase.folder, 'MELODY.VOP'));
  })()),
};
rmSync(path.join(melodyCase.folder, 'MELODY.VOP'));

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

async function shownText(page, id) {
  return page.$eval(`#${id}`, (e) => e.textContent);
}

async function shownBlocks(page) {
  return page.$$eval('#map li', (items) => items.map((li) => ({
    what: li.querySelector('.what').textContent,
    paragraph: Number(/^paragraph (\d+)$/.exec(li.querySelector('.para').textContent)[1]),
    bytes: Number(/^(\d+) bytes$/.exec(li.querySelector('.size').textContent)[1]),
  })));
}

async function waitUntilDone(page, label) {
  await page.waitForSelector('body[data-state="done"], body[data-state="failed"]', { timeout: step });
  check(`${label}: the page finished without a failure`, await page.$eval('body', (b) => b.dataset.state), 'done');
}

// Drops a file on the page as a user dragging it in from the desktop would.
async function drop(page, name, bytes) {
  await page.evaluate(({ name, data }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], name));
    document.body.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { name, data: [...bytes] });
}

// What vopdump says of the VOP file name in folder, beside what the page shows.
async function checkInspection(page, label, name, folder) {
  const dump = run('vopdump', [name], folder);
  check(`${label}: the check's problem lines are vopdump's`, await shownText(page, 'check'), dump.err);
  check(`${label}: the summary is vopdump's`, await shownText(page, 'summary'), dump.out);
  if (dump.status !== 0) return;
  check(`${label}: the pattern view is vopdump --pattern 0's`, await shownText(page, 'pattern'),
    run('vopdump', ['--pattern', '0', name], folder).out);
  const vop = readFileSync(path.join(folder, name));
  const blocks = await shownBlocks(page);
  check(`${label}: the block map lists every block of the layout`, blocks, expectedBlocks(vop));
  check(`${label}: the blocks of the map tile the file`, tilesTheFile(blocks, vop.length), true);
}

async function convertCase(page, label, c) {
  const native = run('vor2vop', [c.name], c.folder);
  await page.setInputFiles('#file', c.file);
  await waitUntilDone(page, label);
  check(`${label}: standard output is the program's`, await shownText(page, 'convert-out'), native.out);
  check(`${label}: standard error is the program's`, await shownText(page, 'convert-err'), native.err);
  const offered = await page.isVisible('#download');
  check(`${label}: a download is offered exactly when the program converts`, offered, native.status === 0);
  if (native.status !== 0) {
    // What the page shows of the refused file as a VOP file.
    await checkInspection(page, label, c.name, c.folder);
    return;
  }
  const outputName = c.name.replace(/\.VOR$/, '.VOP');
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: step }), page.click('#download')]);
  check(`${label}: the download is named as the program names its output`, download.suggestedFilename(), outputName);
  const saved = path.join(scratch, `download-${outputName}`);
  await download.saveAs(saved);
  check(`${label}: the downloaded bytes are the program's output`, readFileSync(saved),
    readFileSync(path.join(c.folder, outputName)));
  await checkInspection(page, label, outputName, c.folder);
}

const server = await serve(pageFolder);
const browser = await launchChromium();
let status = 1;
try {
  mkdirSync(screenshots, { recursive: true });
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1000, height: 900 } });
  const page = await context.newPage();
  page.on('pageerror', (error) => check(`no script error in the page (${error.message})`, false, true));
  await page.goto(server.url, { timeout: step });
  await page.waitForSelector('body[data-state="ready"]', { timeout: step });
  await page.screenshot({ path: path.join(screenshots, 'ready.png') });

  // The page opens straight from the disk as well: its module is embedded.
  const fromDisk = await context.newPage();
  await fromDisk.goto(pathToFileURL(path.join(pageFolder, 'index.html')).href, { timeout: step });
  await fromDisk.waitForSelector('body[data-state="ready"], body[data-state="failed"]', { timeout: step });
  check('the page opened from the disk starts the converter', await fromDisk.$eval('body', (b) => b.dataset.state),
    'ready');
  await fromDisk.close();

  // The file chooser is the first stop of the keyboard.
  await page.keyboard.press('Tab');
  check('the keyboard reaches the file chooser first', await page.evaluate(() => document.activeElement.id), 'file');

  await convertCase(page, 'example song', cases.melody);
  await page.screenshot({ path: path.join(screenshots, 'converted.png'), fullPage: true });
  await page.setViewportSize({ width: 720, height: 1280 });
  await page.screenshot({ path: path.join(screenshots, 'overview.png') });
  await page.setViewportSize({ width: 1000, height: 900 });
  // The pattern list, worked from the keyboard.
  await page.focus('#pattern-choice');
  await page.keyboard.press('ArrowDown');
  check('example song: the next pattern, chosen by keyboard, is vopdump --pattern 1\'s',
    await shownText(page, 'pattern'), run('vopdump', ['--pattern', '1', 'MELODY.VOP'], cases.melody.folder).out);

  await convertCase(page, 'damaged song', cases.damaged);
  await page.screenshot({ path: path.join(screenshots, 'damaged.png'), fullPage: true });

  await convertCase(page, 'refused file', cases.refused);
  await page.screenshot({ path: path.join(screenshots, 'refused.png'), fullPage: true });

  // A VOP file, dropped rather than chosen.
  await drop(page, cases.vop.name, readFileSync(cases.vop.file));
  await waitUntilDone(page, 'VOP file');
  check('VOP file: nothing is offered for download', await page.isVisible('#download'), false);
  await checkInspection(page, 'VOP file', cases.vop.name, cases.vop.folder);
  await page.screenshot({ path: path.join(screenshots, 'vop-file.png'), fullPage: true });

  // At a phone's width the page itself does not scroll sideways; the
  // program texts scroll within their boxes.
  await page.setViewportSize({ width: 360, height: 740 });
  await page.setInputFiles('#file', cases.melody.file);
  await waitUntilDone(page, 'example song at 360 px');
  check('at 360 px the page is no wider than the screen',
    await page.evaluate(() => document.documentElement.scrollWidth), 360);
  await page.screenshot({ path: path.join(screenshots, 'phone.png'), fullPage: true });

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
