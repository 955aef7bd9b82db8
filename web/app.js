'use strict';
// Moves files between the page and the module (vor2vop.js): the module
// converts both ways, classifies and inspects; this script shows its results, draws
// the samples, the block map and the patterns, and offers the converted
// files for download, one by one or together in a zip (fflate.js).

const $ = (id) => document.getElementById(id);
let converter = null;
let entries = []; // one per file handed to the page, in the order given
let inspected = null; // { bytes, name, patternCount } of the VOP file under Inspect
const urls = []; // object URLs of the current downloads, revoked on the next batch

const number = new Intl.NumberFormat('en');
const bytesText = (n) => `${number.format(n)} byte${n === 1 ? '' : 's'}`;
const plural = (n, word) => `${number.format(n)} ${word}${n === 1 ? '' : 's'}`;

function setState(state, text) {
  document.body.dataset.state = state;
  $('status').textContent = text;
}

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

function show(id, visible) {
  $(id).hidden = !visible;
}

function downloadUrl(bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  urls.push(url);
  return url;
}

// Offers the bytes that bytesOf() gives for download through link. The copy
// into a Blob is made when the link is first reached (pointer, focus or
// click), not while the result is being shown.
function offer(link, bytesOf, name) {
  link.href = '#';
  link.download = name;
  const ready = () => {
    if (link.dataset.bytes === name) return;
    link.dataset.bytes = name;
    link.href = downloadUrl(bytesOf());
  };
  link.onpointerenter = ready;
  link.onfocus = ready;
  link.onclick = ready;
}

// The name under which an output is offered: the program's, unless an
// earlier file of the batch already gives it (compared without case, as a
// folder on some systems would), then with " (2)", " (3)" ... before the
// extension, so that no output hides another in the list or the zip.
function uniqueName(name, taken) {
  const dot = name.lastIndexOf('.');
  const [stem, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ''];
  let candidate = name;
  for (let n = 2; taken.has(candidate.toLowerCase()); ++n) candidate = `${stem} (${n})${extension}`;
  taken.add(candidate.toLowerCase());
  return candidate;
}

// What the module makes of one file: { name, bytes, kind, conversion, vop,
// outputName, back, vor, vorName, outputBytes, outcome }. kind is the
// library's: 'vor', 'vop' or 'unknown'. A song or an unknown file is given
// to vor2vop (conversion, and the VOP file as vop and outputName); a VOP
// file to vop2vor (back, and the VOR song as vor and vorName). outputName or
// vorName is set when the program wrote its file, outputBytes being its
// length; its bytes stay in the module until takeOutputs() copies them into
// vop or vor.
function processFile(name, bytes, taken) {
  const result = converter.take(bytes, name);
  const entry = {
    name, bytes, kind: result.kind, conversion: null, vop: null, outputName: null,
    back: null, vor: null, vorName: null, patternBytes: result.patternBytes,
    outputBytes: result.outputBytes, kept: result.converted ? result.kept : null,
  };
  if (entry.kind !== 'vop') {
    entry.conversion = result;
    if (result.converted) entry.outputName = uniqueName(result.outputName, taken);
  } else {
    entry.back = result;
    if (result.converted) entry.vorName = uniqueName(result.outputName, taken);
  }
  const warnings = (entry.conversion ?? entry.back).messages.filter((m) => m.kind === 'warning').length;
  const warned = warnings ? `, ${plural(warnings, 'warning')}` : '';
  if (entry.outputName) {
    entry.outcome = `converted into ${entry.outputName}${warned}`;
  } else if (entry.vorName) {
    entry.outcome = `a VOP file, turned back into ${entry.vorName}${warned}`;
  } else if (entry.kind === 'vop') {
    entry.outcome = 'a VOP file that vop2vor refuses, inspected';
  } else if (entry.kind === 'vor') {
    entry.outcome = 'refused by vor2vop';
  } else {
    entry.outcome = 'neither a VOR song nor a VOP file';
  }
  return entry;
}

// Copies the files the programs wrote for the batch's entries out of the
// module, once, and lets the module forget them. The verdict is shown
// before: it needs only their names and lengths.
function takeOutputs() {
  let copied = false;
  for (const entry of entries) {
    if (entry.kept === null) continue;
    const bytes = converter.output(entry.kept);
    if (entry.outputName) entry.vop = bytes;
    else entry.vor = bytes;
    entry.kept = null;
    copied = true;
  }
  if (copied) converter.forget();
}

// ---- The result: verdict and download first, then the warnings. ----

// Messages that differ only in their numbers form one group.
function groupWarnings(lines) {
  const groups = new Map();
  for (const line of lines) {
    const key = line.replace(/^[^:]*: [^:]*: warning: /, '').replace(/\d+/g, '#');
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(line);
  }
  return [...groups.values()];
}

function showWarnings(lines) {
  const box = $('warning-groups');
  box.replaceChildren();
  for (const group of groupWarnings(lines)) {
    if (group.length === 1) {
      box.append(element('p', 'warning-line', group[0]));
      continue;
    }
    const details = element('details', 'warning-group');
    details.append(element('summary', null, `${group.length} × ${group[0]}`));
    const list = element('ul', 'warning-list');
    for (const line of group) list.append(element('li', null, line));
    details.append(list);
    box.append(details);
  }
  $('warnings-title').textContent = `${plural(lines.length, 'warning')}`;
  $('warnings').open = lines.length <= 3;
  show('warnings', lines.length > 0);
}

function showStreams(program, out, err) {
  $('printed-program').textContent = program;
  $('convert-out').textContent = out;
  $('convert-err').textContent = err;
  show('convert-out-part', out !== '');
  show('convert-err-part', err !== '');
  show('printed', out !== '' || err !== '');
}

function showResult(entry) {
  // What the program that took the file printed: vor2vop's, or vop2vor's for a VOP file.
  const c = entry.conversion ?? entry.back;
  const lines = (kind) => c.messages.filter((m) => m.kind === kind).map((m) => m.line);
  const progress = lines('progress').join('');
  const errors = lines('error').join('');
  const warnings = lines('warning');
  const withWarnings = warnings.length ? `, with ${plural(warnings.length, 'warning')}` : '';
  showStreams(entry.back ? 'vop2vor' : 'vor2vop', progress,
    c.messages.filter((m) => m.kind !== 'progress').map((m) => m.line).join(''));
  $('result-title').textContent = entry.name;
  // A new element each time, so that the browser reports the paint of each
  // verdict (elementtiming), not only of the first.
  const verdict = $('verdict').cloneNode(false);
  $('verdict').replaceWith(verdict);
  if (entries.length > 1) verdict.removeAttribute('elementtiming');
  else verdict.setAttribute('elementtiming', 'verdict');
  verdict.className = 'verdict';
  const vopOf = () => (takeOutputs(), entry.vop);
  const vorOf = () => (takeOutputs(), entry.vor);
  if (entry.outputName) {
    verdict.textContent = `Converted into ${entry.outputName}${withWarnings}.`;
    verdict.classList.add('good');
    const link = $('download');
    delete link.dataset.bytes;
    offer(link, vopOf, entry.outputName);
    link.textContent = `Download ${entry.outputName}`;
  } else if (entry.vorName) {
    verdict.textContent = `A VOP file, turned back into the VOR song ${entry.vorName}${withWarnings}; ` +
      'it is inspected below.';
    verdict.classList.add('good');
    const link = $('download-vor');
    delete link.dataset.bytes;
    offer(link, vorOf, entry.vorName);
    link.textContent = `Download ${entry.vorName}`;
  } else if (entry.kind === 'vop') {
    verdict.textContent = 'A VOP file that vop2vor refuses to turn back into a VOR song; it is inspected below.';
    verdict.classList.add('bad');
  } else {
    verdict.textContent = entry.kind === 'vor'
      ? 'A VOR song that vor2vop refuses:'
      : 'Neither a VOR song nor a VOP file. What vor2vop says of it:';
    verdict.classList.add('bad');
  }
  show('download', entry.outputName !== null);
  show('download-vor', entry.vorName !== null);
  show('download-part', entry.outputName !== null || entry.vorName !== null);
  showWarnings(warnings);
  // A refusal is the result itself: shown open.
  $('printed').open = !entry.outputName && !entry.vorName && errors !== '';
  show('result', true);
}

// The sizes of the song and its VOP file, and what packing did to the
// patterns against the bytes they take in a VOR song (from the module's
// pattern sizes, known with the verdict). A VOP file larger than its song
// is expected of busy patterns, and the line says why.
function showSizes(entry) {
  const parts = [];
  if (entry.kind !== 'vop') parts.push(`${entry.name}: ${bytesText(entry.bytes.length)}`);
  const vopLength = entry.outputName ? entry.outputBytes : entry.kind === 'vop' ? entry.bytes.length : null;
  if (vopLength !== null) parts.push(`${entry.outputName ?? entry.name}: ${bytesText(vopLength)}`);
  let text = parts.join(' → ');
  const packed = entry.patternBytes.reduce((sum, n) => sum + n, 0);
  const unpacked = entry.patternBytes.filter((n) => n > 0).length * converter.vorPatternBytes;
  const saved = unpacked - packed;
  if (unpacked > 0 && saved >= 0) {
    text += `. Patterns: ${bytesText(packed)} packed against ${bytesText(unpacked)} in a VOR song: ` +
      `packing saved ${bytesText(saved)} (${Math.round((100 * saved) / unpacked)}%).`;
  }
  if (entry.vorName) text += `${text.endsWith('.') ? '' : '.'} Turned back: ${entry.vorName}: ${bytesText(entry.outputBytes)}.`;
  const songLength = entry.kind !== 'vop' ? entry.bytes.length : entry.vorName ? entry.outputBytes : null;
  if (vopLength !== null && songLength !== null && vopLength > songLength) {
    text += `${text.endsWith('.') ? '' : '.'} The VOP file is ${bytesText(vopLength - songLength)} larger than ` +
      'the song, as expected ' + (unpacked > 0 && saved < 0
      ? `of patterns this full: packed, they take ${bytesText(packed)} against ${bytesText(unpacked)} in a VOR ` +
        'song, since packing leaves out the empty cells but gives every other cell its channel and what it ' +
        'holds. Patterns with empty cells shrink instead.'
      : 'here: a VOP file gives each instrument a record of 80 bytes, against 32 in a VOR song, and begins every ' +
        'block on a paragraph of 16 bytes, which costs more than packing saved.');
  }
  $('sizes').textContent = text;
}

// ---- Inspect: the check, the song, the instruments, the map, a pattern. ----

const kinds = [
  ['header', 'header'],
  ['tables', 'pointer tables'],
  ['orders', 'order block'],
  ['records', 'instrument records'],
  ['pattern', 'pattern'],
  ['sample', 'sample'],
];

function kindOf(what) {
  if (what === 'header') return 'header';
  if (what.endsWith('pointers')) return 'tables';
  if (what === 'order block') return 'orders';
  if (what === 'records') return 'records';
  return what.startsWith('pattern') ? 'pattern' : 'sample';
}

// What a block's number opens: ['pattern', 3] or ['sample', 5].
function opens(what) {
  const m = /^(pattern|sample) (\d+)$/.exec(what);
  return m ? [m[1], Number(m[2])] : null;
}

function blockTitle(block) {
  let text = `${block.what}: paragraph ${block.paragraph} (byte ${number.format(16 * block.paragraph)}), ` +
    bytesText(block.bytes);
  if (block.problems.length) {
    text += `; ${plural(block.problems.length, 'problem')} at byte ${block.problems.join(', ')}`;
  }
  return text;
}

function openBlock(block) {
  const target = opens(block.what);
  if (!target) return;
  if (target[0] === 'pattern' && !$('pattern-part').hidden) {
    $('pattern-choice').value = String(target[1]);
    showPattern(target[1]);
    $('pattern-part').scrollIntoView({ block: 'start' });
    $('pattern-grid').focus({ preventScroll: true });
  } else if (target[0] === 'sample') {
    const card = document.querySelector(`#instruments [data-slot="${target[1]}"]`);
    if (!card) return;
    for (const other of document.querySelectorAll('#instruments .chosen')) other.classList.remove('chosen');
    card.classList.add('chosen');
    card.scrollIntoView({ block: 'center' });
    card.focus({ preventScroll: true });
  }
}

const escapeHtml = (text) => String(text).replace(/[&<>"]/g, (c) => `&${{ '&': 'amp', '<': 'lt', '>': 'gt', '"': 'quot' }[c]};`);
let mapBlocks = [];

// The bar and the list are written as one string each and share one
// listener, so that a file of a hundred blocks costs a few parses, not a
// thousand calls. The list is folded and written when first unfolded, except
// for a damaged file, where it shows which block holds each problem.
function showMap(blocks, total) {
  mapBlocks = blocks;
  const scale = 100 / Math.max(total, 1);
  let bar = '';
  blocks.forEach((block, k) => {
    const damaged = block.problems.length > 0 ? ' damaged' : '';
    const title = escapeHtml(blockTitle(block));
    bar += `<button type="button" class="segment k-${kindOf(block.what)}${damaged}" data-block="${k}" ` +
      `tabindex="${k ? -1 : 0}" title="${title}" aria-label="${title}" style="left:${scale * 16 * block.paragraph}%;` +
      `width:${scale * block.bytes}%"></button>`;
  });
  $('map-bar').innerHTML = bar;
  $('map').replaceChildren();
  $('map-caption').textContent = blocks.length ? blockTitle(blocks[0]) : '';
  const damaged = blocks.some((b) => b.problems.length);
  $('map-list-part').open = damaged;
  if (damaged) showMapList();

  const present = new Set(blocks.map((b) => kindOf(b.what)));
  let legend = '';
  for (const [kind, label] of kinds) {
    if (present.has(kind)) legend += `<li><span class="swatch k-${kind}" aria-hidden="true"></span>${label}</li>`;
  }
  if (damaged) legend += '<li><span class="swatch damaged-swatch" aria-hidden="true"></span>holds a problem</li>';
  $('legend').innerHTML = legend;
  show('map-part', blocks.length > 0);
}

// Every block of the map listed, in file order.
function showMapList() {
  const patternsShown = !$('pattern-part').hidden;
  let list = '';
  mapBlocks.forEach((block, k) => {
    const damaged = block.problems.length > 0 ? ' damaged' : '';
    const target = opens(block.what);
    const what = target && (target[0] === 'sample' || patternsShown)
      ? `<button type="button" class="what link" data-block="${k}">${escapeHtml(block.what)}</button>`
      : `<span class="what">${escapeHtml(block.what)}</span>`;
    const marks = damaged
      ? `<span class="marks">${block.problems.length > 1 ? 'problems at bytes' : 'problem at byte'} ${block.problems.join(', ')}</span>` : '';
    list += `<li class="block${damaged}" title="${escapeHtml(blockTitle(block))}"><span class="swatch k-${kindOf(block.what)}" ` +
      `aria-hidden="true"></span>${what}<span class="para">paragraph ${block.paragraph}</span>` +
      `<span class="size">${bytesText(block.bytes)}</span>${marks}</li>`;
  });
  $('map').innerHTML = list;
}

$('map-list-part').addEventListener('toggle', () => {
  if ($('map-list-part').open && $('map').childElementCount === 0) showMapList();
});

const blockOf = (target) => mapBlocks[Number(target.closest('[data-block]')?.dataset.block ?? NaN)];
for (const id of ['map-bar', 'map']) {
  $(id).addEventListener('click', (event) => {
    const block = blockOf(event.target);
    if (block) openBlock(block);
  });
}
for (const type of ['focusin', 'mouseover']) {
  $('map-bar').addEventListener(type, (event) => {
    const block = blockOf(event.target);
    if (block) $('map-caption').textContent = blockTitle(block);
  });
}

// One tab stop for the whole bar; the arrow keys move along it.
$('map-bar').addEventListener('keydown', (event) => {
  const segments = [...$('map-bar').children];
  const at = segments.indexOf(document.activeElement);
  if (at < 0) return;
  const to = { ArrowRight: at + 1, ArrowDown: at + 1, ArrowLeft: at - 1, ArrowUp: at - 1, Home: 0,
    End: segments.length - 1 }[event.key];
  if (to === undefined) return;
  event.preventDefault();
  const next = segments[Math.max(0, Math.min(segments.length - 1, to))];
  segments[at].tabIndex = -1;
  next.tabIndex = 0;
  next.focus();
});

// A sample's waveform as an SVG image: the module's path (a stroke per
// column from the highest to the lowest value), over the loop's span shaded,
// its start and end marked. Its pixels are made only where it is painted.
function waveformSvg(ins, label) {
  const [width, height] = [converter.waveformColumns, converter.waveformHeight];
  let loop = '';
  if (ins.loops && ins.loopEnd > ins.loopStart) {
    const xOf = (at) => Math.min(width - 1, (Math.min(at, ins.length) / ins.length) * width);
    const [x0, x1] = [xOf(ins.loopStart), xOf(ins.loopEnd)];
    loop = `<rect class="loop-span" x="${x0}" y="0" width="${x1 - x0 + 1}" height="${height}"/>` +
      `<path class="loop-marks" d="M${x0 + 1} 0V${height}M${x1} 0V${height}"/>`;
  }
  const named = label ? ` role="img" aria-label="${label}"` : '';
  return `<svg class="wave" viewBox="0 0 ${width} ${height}" preserveAspectRatio="none"${named}>` +
    `${loop}<path class="line" d="${ins.wave}"/></svg>`;
}

// The first instruments' waveforms, small, beside the song's facts: the
// pictures of the first screen on a wide one. The cards below say the same.
const glanceCount = 6;
function showGlance(inspection, samplesRead) {
  const drawn = samplesRead ? inspection.instruments.filter((ins) => ins.hasSample && ins.length > 0) : [];
  const shown = drawn.slice(0, glanceCount);
  let html = '';
  for (const ins of shown) {
    html += `<li><p class="glance-name"><span class="slot">${String(ins.slot).padStart(2, '0')}</span> ` +
      `${escapeHtml(ins.name || '(no name)')}</p>${waveformSvg(ins, '')}</li>`;
  }
  $('glance').innerHTML = html;
  $('glance-title').textContent = shown.length === drawn.length
    ? `The ${plural(drawn.length, 'sample')}, each below with its instrument`
    : `The first ${shown.length} of ${plural(drawn.length, 'sample')}; every one below with its instrument`;
  show('glance-part', shown.length > 0);
}

// The cards as one string, each with few elements: its number and name, the
// waveform, and its facts as one line.
function showInstruments(inspection, samplesRead) {
  let html = '';
  for (const ins of inspection.instruments) {
    const slot = String(ins.slot).padStart(2, '0');
    if (!ins.hasSample) {
      html += `<li class="instrument empty" data-slot="${ins.slot}" tabindex="-1"><p class="instrument-name">` +
        `<span class="slot">${slot}</span> (no sample)</p></li>`;
      continue;
    }
    const name = escapeHtml(ins.name || '(no name)');
    const loop = ins.loops ? `loops from ${number.format(ins.loopStart)} to ${number.format(ins.loopEnd)}` : 'no loop';
    const wave = samplesRead && ins.length > 0
      ? waveformSvg(ins, `The waveform of sample ${ins.slot}, ${escapeHtml(ins.name || 'without a name')}, ${loop}`) : '';
    html += `<li class="instrument" data-slot="${ins.slot}" tabindex="-1"><p class="instrument-name">` +
      `<span class="slot">${slot}</span> ${name}</p>${wave}<p class="instrument-facts">${bytesText(ins.length)} · ` +
      `volume ${ins.volume} · speed ${number.format(ins.speed)} · ` +
      `${ins.loops ? `<span class="loop">${loop}</span>` : loop}</p></li>`;
  }
  $('instruments').innerHTML = html;
  show('instruments-part', inspection.instruments.length > 0);
}

const partsRead = ['nothing', 'header', 'orders', 'instruments', 'samples', 'patterns'];

function showSong(inspection) {
  const read = partsRead.indexOf(inspection.read);
  const note = read === partsRead.length - 1 ? ''
    : read === 0 ? `Nothing of the song can be read: ${inspection.problem}.`
    : `The song as far as it can be read; ${inspection.problem}.`;
  $('song-read').textContent = note;
  show('song-read', note !== '');
  const facts = $('song-facts');
  facts.replaceChildren();
  // The order list's length as the list shows it: the patterns played, the
  // end mark apart; the header's count where the list cannot be read.
  const played = inspection.orders.filter((p) => p !== 255).length;
  const orders = inspection.orders.length ? ['patterns played', played] : ['order entries', inspection.orderCount];
  if (read >= 1) {
    for (const [term, value] of [['song name', inspection.songName || '(none)'],
      ['tracker name', inspection.trackerName || '(none)'], ['tempo', inspection.tempo],
      ['patterns', inspection.patternCount], ['instruments', inspection.instrumentCount], orders]) {
      const row = element('div');
      row.append(element('dt', null, term), element('dd', null, String(value)));
      facts.append(row);
    }
  }
  // One line of text in columns of three, as vopdump prints it, rather than
  // an element per entry: the list is on the first screen, and a song has
  // up to 128 entries.
  const entry = (p) => String(p).padStart(3, '\u00a0');
  $('orders').innerHTML = inspection.orders.map((p) => (p === 255 ? `<span class="end">${entry('--')}</span>` : entry(p)))
    .join(' ');
  show('orders-part', inspection.orders.length > 0);
  showGlance(inspection, read >= 4);
}

// The grid of vopdump's pattern view, as the program prints it: its column
// heads, then one line per row (row number, then one column per channel).
// The fields of every cell (note, instrument, volume, command and info) sit
// in the same columns of every line, so one text colours them by column
// (see .grid-rows): a few elements instead of one per field, which is most
// of what the browser would otherwise spend showing a pattern.
// The column heads number the channels from 1, as instruments are numbered
// (vopdump counts them from 0, as the file does), each head keeping its width.
const channelsFromOne = (head) => head.replace(/channel (\d+)( *)/g, (all, n, spaces) =>
  `channel ${Number(n) + 1}`.padEnd(all.length));
function patternGrid(text) {
  const lines = text.split('\n');
  const head = element('pre', 'grid-head', channelsFromOne(lines[1]));
  const rows = element('pre', 'grid-rows', lines.slice(2).filter((line) => line !== '').join('\n'));
  const beats = element('div', 'grid-beats');
  beats.append(rows);
  const fragment = document.createDocumentFragment();
  fragment.append(head, beats);
  return fragment;
}

let shownPatternText = '';
$('pattern-text-part').addEventListener('toggle', () => {
  if ($('pattern-text-part').open) $('pattern-text').textContent = shownPatternText;
});

// Pattern n of the file under Inspect, from its text when it is at hand.
function showPattern(n, given) {
  let text = given;
  if (text === undefined) {
    const view = converter.inspectPattern(inspected.bytes, inspected.name, n);
    text = view.out + view.err;
  }
  const lines = text.split('\n');
  const box = $('pattern-grid');
  shownPatternText = text;
  $('pattern-text').textContent = '';
  $('pattern-text-part').open = false;
  $('pattern-title').textContent = lines[0];
  box.setAttribute('aria-label', `Pattern ${n}`);
  box.replaceChildren(lines.length > 3 && lines[1].startsWith('row') ? patternGrid(text) : '');
  show('pattern-grid', box.childElementCount > 0);
}

// The inspection in two steps: first what the first screen shows (the
// check, the song's facts, the first samples, the order list), then, once
// that has been painted, the rest below it (the instruments, the block map,
// a pattern), hidden until then.
function showInspection(bytes, name) {
  const inspection = converter.inspect(bytes, name);
  for (const id of ['instruments-part', 'map-part', 'pattern-part', 'summary-part']) show(id, false);
  const errors = inspection.problems.filter((p) => !p.warning).length;
  const verdict = $('check-verdict');
  verdict.className = 'verdict';
  $('inspect-title').textContent = `Inspect ${name}`;
  if (errors) {
    verdict.textContent = `Damaged: the check finds ${plural(inspection.problems.length, 'problem')}; ` +
      `${inspection.problems.length > 1 ? 'their blocks are' : 'its block is'} marked in the block map.`;
    verdict.classList.add('bad');
  } else {
    verdict.textContent = inspection.problems.length
      ? `Well formed; the check warns of ${plural(inspection.problems.length, 'thing')}:`
      : 'Well formed: the check finds no problem.';
    verdict.classList.add('good');
  }
  const problems = $('problems');
  problems.replaceChildren(...inspection.problems.map((p) => element('li', p.warning ? 'warning' : 'error', p.line)));
  show('problems', inspection.problems.length > 0);
  showSong(inspection);
  show('inspect', true);
  inspected = { bytes, name };
  return inspection;
}

function showInspectionRest(inspection) {
  const { bytes } = inspected;
  const wellFormed = !inspection.problems.some((p) => !p.warning);
  showInstruments(inspection, partsRead.indexOf(inspection.read) >= 4);
  const choice = $('pattern-choice');
  const options = [];
  if (wellFormed) {
    for (const block of inspection.blocks) {
      const m = /^pattern (\d+)$/.exec(block.what);
      if (m) options.push(new Option(`pattern ${m[1]} (${bytesText(block.bytes)})`, m[1]));
    }
  }
  choice.replaceChildren(...options);
  show('pattern-part', options.length > 0);
  if (options.length) showPattern(0, inspection.firstPattern);
  showMap(inspection.blocks, bytes.length);
  // vopdump's own text, made when first opened.
  $('summary').textContent = '';
  $('summary-part').open = false;
  show('summary-part', wellFormed);
}

let showing = 0; // counts the entries shown, so that a later one ends the work of an earlier

// Shows an entry in steps, each painted before the next is built: its
// verdict, sizes, download and warnings; then the rest of the first screen,
// after which firstScreen() is called; then everything below it, after which
// body[data-views=all] is set. Resolves to false when another entry came
// first.
async function showEntry(entry, firstScreen) {
  const turn = ++showing;
  delete document.body.dataset.views;
  showResult(entry);
  showSizes(entry);
  show('inspect', false);
  for (const item of document.querySelectorAll('#file-list > li')) {
    item.classList.toggle('current', item.entry === entry);
    item.querySelector('.show').setAttribute('aria-pressed', String(item.entry === entry));
  }
  timing.verdict = performance.now();
  await nextPaint();
  if (turn !== showing) return false;
  timing.painted = performance.now();
  takeOutputs();
  const vop = entry.vop ?? (entry.kind === 'vop' ? entry.bytes : null);
  const inspection = vop ? showInspection(vop, entry.vop ? entry.outputName : entry.name) : null;
  // Laid out now, while the main thread waits for the next frame, rather
  // than in that frame, which then only paints.
  void document.body.offsetHeight;
  await nextPaint();
  if (turn !== showing) return false;
  timing.done = performance.now();
  firstScreen();
  // The rest in a task of its own, so that what waits for the first screen
  // (the state's observers) runs before it is built.
  await nextTask();
  if (turn !== showing) return false;
  if (inspection) showInspectionRest(inspection);
  await nextPaint();
  if (turn !== showing) return false;
  timing.all = performance.now();
  document.body.dataset.views = 'all';
  showTimings();
  return true;
}

// ---- Many files: the list, each one's download, and the zip. ----

function showList() {
  const list = $('file-list');
  show('files', entries.length > 1);
  // One file is shown by its result alone.
  if (entries.length === 1) {
    list.replaceChildren();
    return;
  }
  const items = entries.map((entry) => {
    const item = element('li', entry.outputName || entry.vorName ? 'file good' : entry.kind === 'vop' ? 'file' : 'file bad');
    item.entry = entry;
    item.append(element('span', 'file-name', entry.name), element('span', 'outcome', entry.outcome));
    const actions = element('span', 'actions');
    const open = element('button', 'show', 'Show');
    open.type = 'button';
    open.setAttribute('aria-label', `Show ${entry.name}`);
    open.addEventListener('click', () => showChosen(entry));
    actions.append(open);
    for (const [key, name] of [['vop', entry.outputName], ['vor', entry.vorName]]) {
      if (!name) continue;
      const link = element('a', 'download', `Download ${name}`);
      offer(link, () => (takeOutputs(), entry[key]), name);
      actions.append(link);
    }
    item.append(actions);
    return item;
  });
  list.replaceChildren(...items);
  const converted = entries.filter((e) => e.outputName).length;
  const back = entries.filter((e) => e.vorName).length;
  // The list's summary is the verdict of several files; a new element each
  // time, as for one file's verdict.
  const summary = $('files-summary').cloneNode(false);
  summary.setAttribute('elementtiming', 'verdict');
  $('files-summary').replaceWith(summary);
  summary.textContent = `${plural(entries.length, 'file')}: ${number.format(converted)} converted, ` +
    `${number.format(back)} turned back into ${back === 1 ? 'a VOR song' : 'VOR songs'}, ` +
    `${number.format(entries.length - converted - back)} refused.`;
  $('zip').disabled = converted + back === 0;
}

$('zip').addEventListener('click', () => {
  const files = {};
  takeOutputs();
  for (const entry of entries) {
    if (entry.vop) files[entry.outputName] = entry.vop;
    if (entry.vor) files[entry.vorName] = entry.vor;
  }
  const zip = fflate.zipSync(files, { level: 6 });
  const link = element('a');
  link.href = downloadUrl(zip);
  link.download = 'vop-files.zip';
  document.body.append(link);
  link.click();
  link.remove();
});

// Resolves once what the page has changed has been painted: after the next
// frame's rendering, not before it.
const nextPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
// Resolves in a task of its own, once the tasks queued before it have run.
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// When the steps of the last batch ended, for the developers' line at the
// foot of the page.
const timing = {};
function showTimings() {
  const since = (t) => `${Math.round(t - timing.started)} ms`;
  $('timings-text').textContent = `From the files chosen: read in ${since(timing.read)}, converted and the ` +
    `verdict built in ${since(timing.verdict)}, the verdict painted by ${since(timing.painted)}, the first ` +
    `screen by ${since(timing.done)}, everything by ${since(timing.all)}.`;
  show('timings', true);
}


async function handle(files) {
  if (!converter || files.length === 0) return;
  timing.started = performance.now();
  const label = files.length === 1 ? files[0].name : plural(files.length, 'file');
  setState('busy', `Working on ${label}…`);
  // Once songs are given, the offer of one gives way to their results, and
  // the introduction and the chooser make room for them.
  show('example-part', false);
  document.body.classList.add('has-results');
  try {
    const contents = await Promise.all(files.map((f) => f.arrayBuffer()));
    timing.read = performance.now();
    for (const url of urls.splice(0)) URL.revokeObjectURL(url);
    const taken = new Set();
    converter.forget();
    entries = files.map((f, k) => processFile(f.name, new Uint8Array(contents[k]), taken));
    showList();
    // The state says "done" once the first screen has been painted; the
    // status line, read out by screen readers, says what became of the files.
    const outcome = files.length === 1 ? `${label}: ${entries[0].outcome}.` : $('files-summary').textContent;
    await showEntry(entries[0], () => setState('done', outcome));
  } catch (error) {
    setState('failed', `${label}: something went wrong in the page: ${error}`);
  }
}

// Show, in the list of files: that file's result brought forward, in the
// same two steps.
async function showChosen(entry) {
  setState('busy', `Showing ${entry.name}…`);
  try {
    timing.started = timing.read = performance.now();
    await showEntry(entry, () => setState('done', `${entry.name}: ${entry.outcome}.`));
  } catch (error) {
    setState('failed', `${entry.name}: something went wrong in the page: ${error}`);
  }
}

$('file').addEventListener('change', (event) => {
  handle([...event.target.files]);
  event.target.value = '';
});
$('summary-part').addEventListener('toggle', () => {
  if ($('summary-part').open && $('summary').textContent === '') {
    $('summary').textContent = converter.inspectSummary(inspected.bytes, inspected.name).out;
  }
});
$('pattern-choice').addEventListener('change', (event) => showPattern(Number(event.target.value)));

// Files dropped anywhere on the page; without this the browser would open them.
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  $('drop').classList.add('over');
});
document.addEventListener('dragleave', () => $('drop').classList.remove('over'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  $('drop').classList.remove('over');
  handle([...event.dataTransfer.files]);
});

// The example song's bytes, from the script the build writes.
const exampleBytes = () => Uint8Array.from(exampleSong.hex.match(/../g) ?? [], (pair) => parseInt(pair, 16));

$('example').addEventListener('click', () => handle([new File([exampleBytes()], exampleSong.name)]));

// Runs the module's code over the example song, both ways and inspected, a
// few times while the page starts: the browser compiles each function of
// the module when it is first called, and compiles it again into faster code
// once it has run a while. Otherwise the first file would pay for both, its
// calls taking several times as long. Nothing of it is shown.
function warmUp() {
  const song = exampleBytes();
  for (let round = 0; round < 4; ++round) {
    const result = converter.take(song, exampleSong.name);
    const vop = converter.output(result.kept);
    converter.forget();
    if (!result.converted) return;
    converter.inspect(vop, result.outputName);
    converter.take(vop, result.outputName);
    converter.output(0);
    converter.forget();
  }
}

// Shows the example song's result and inspection once while the page
// starts, laid out in the same task and hidden again before any frame can
// paint them: the browser's first layout of each kind of text and picture
// (and the first run of the code that builds them) costs several times
// what later ones do, and would otherwise fall on the first file.
function warmUpViews() {
  const song = exampleBytes();
  entries = [processFile(exampleSong.name, song, new Set())];
  const [entry] = entries;
  showResult(entry);
  showSizes(entry);
  takeOutputs();
  if (entry.vop) showInspectionRest(showInspection(entry.vop, entry.outputName));
  void document.body.offsetHeight;
  show('result', false);
  show('inspect', false);
  entries = [];
  inspected = null;
}

// A module that fails while it warms up fails like one that does not load.
createVor2vop().then((module) => {
  converter = module;
  converter.prepare();
  warmUp();
  warmUpViews();
  $('file').disabled = false;
  $('example').disabled = false;
  setState('ready', 'Ready: choose files, or drop them on the page.');
}).catch((error) => {
  converter = null;
  setState('failed', `The converter could not start: ${error}`);
});
