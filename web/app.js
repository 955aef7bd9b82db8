'use strict';
// Moves files between the page and the module (vor2vop.js): the module
// converts and inspects, this script shows its texts as they are and offers
// the converted file for download.

const $ = (id) => document.getElementById(id);
let converter = null;
let downloadUrl = null;
let inspected = null; // { bytes, name } of the file under Inspect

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

// The texts a program run gives, each under its stream; a stream with
// nothing to say is not shown.
function showStreams(out, err) {
  $('convert-out').textContent = out;
  $('convert-err').textContent = err;
  show('convert-out-part', out !== '');
  show('convert-err-part', err !== '');
}

function showConversion(conversion, name) {
  const lines = (kind) => conversion.messages.filter((m) => (m.kind === 'progress') === kind).map((m) => m.line);
  const warnings = conversion.messages.filter((m) => m.kind === 'warning').length;
  showStreams(lines(true).join(''), lines(false).join(''));
  if (conversion.converted) {
    $('convert-verdict').textContent = `${name} converted into ${conversion.outputName}` +
      (warnings ? `, with ${warnings} warning${warnings > 1 ? 's' : ''}.` : '.');
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([conversion.vop], { type: 'application/octet-stream' }));
    const link = $('download');
    link.href = downloadUrl;
    link.download = conversion.outputName;
    link.textContent = `Download ${conversion.outputName} (${conversion.vop.length} bytes)`;
  } else {
    $('convert-verdict').textContent =
      `${name} is neither a VOR song that vor2vop converts nor a VOP file. What vor2vop says of it:`;
  }
  show('download-part', conversion.converted);
  show('convert', true);
}

function showVopFile(name) {
  $('convert-verdict').textContent = `${name} is a VOP file: there is nothing to convert, and it is inspected below.`;
  showStreams('', '');
  show('download-part', false);
  show('convert', true);
}

function kindOf(what) {
  return 'k-' + what.replace(/ \d+$/, '').replace(/ /g, '-');
}

function segment(block, total) {
  const s = element('span', 'segment ' + kindOf(block.what));
  s.style.left = `${(100 * 16 * block.paragraph) / total}%`;
  s.style.width = `${(100 * block.bytes) / total}%`;
  return s;
}

function showMap(blocks, total) {
  const bar = $('map-bar');
  const list = $('map');
  bar.replaceChildren();
  list.replaceChildren();
  for (const block of blocks) {
    bar.append(segment(block, total));
    const item = element('li', 'block');
    item.append(element('span', 'what', block.what), element('span', 'para', `paragraph ${block.paragraph}`),
      element('span', 'size', `${block.bytes} bytes`));
    const track = element('span', 'track');
    track.append(segment(block, total));
    item.append(track);
    list.append(item);
  }
  show('map-part', blocks.length > 0);
}

function showPattern(n) {
  const view = converter.inspectPattern(inspected.bytes, inspected.name, n);
  $('pattern').textContent = view.out + view.err;
}

function showInspection(bytes, name, blocks) {
  inspected = { bytes, name };
  const check = converter.inspect(bytes, name);
  $('inspect-title').textContent = `Inspect ${name}`;
  $('check-verdict').textContent = check.status === 0
    ? (check.err ? 'Well formed; the check warns:' : 'Well formed: the check finds no problem.')
    : 'Not well formed; the check finds:';
  $('check').textContent = check.err;
  show('check', check.err !== '');
  $('summary').textContent = check.out;
  show('summary-part', check.out !== '');

  const choice = $('pattern-choice');
  choice.replaceChildren();
  for (const block of blocks) {
    const number = /^pattern (\d+)$/.exec(block.what);
    if (number) choice.append(new Option(`pattern ${number[1]} (${block.bytes} bytes)`, number[1]));
  }
  const viewable = check.status === 0 && choice.options.length > 0;
  show('pattern-part', viewable);
  if (viewable) showPattern(0);
  showMap(blocks, bytes.length);
  show('inspect', true);
}

const nextPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

async function handle(file) {
  if (!converter || !file) return;
  const started = performance.now();
  setState('busy', `Working on ${file.name}…`);
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const conversion = converter.convert(bytes, file.name);
    let outcome;
    if (conversion.converted) {
      showConversion(conversion, file.name);
      showInspection(conversion.vop, conversion.outputName, converter.blockMap(conversion.vop));
      outcome = 'converted and inspected';
    } else {
      const blocks = converter.blockMap(bytes);
      if (blocks.length > 0) {
        showVopFile(file.name);
        outcome = 'inspected';
      } else {
        showConversion(conversion, file.name);
        outcome = 'not converted';
      }
      showInspection(bytes, file.name, blocks);
    }
    await nextPaint();
    setState('done', `${file.name}: ${outcome} in ${Math.round(performance.now() - started)} ms.`);
  } catch (error) {
    setState('failed', `${file.name}: something went wrong in the page: ${error}`);
  }
}

$('file').addEventListener('change', (event) => {
  handle(event.target.files[0]);
  event.target.value = '';
});
$('pattern-choice').addEventListener('change', (event) => showPattern(Number(event.target.value)));

// A file dropped anywhere on the page; without this the browser would open it.
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  $('drop').classList.add('over');
});
document.addEventListener('dragleave', () => $('drop').classList.remove('over'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  $('drop').classList.remove('over');
  handle(event.dataTransfer.files[0]);
});

createVor2vop().then(
  (module) => {
    converter = module;
    $('file').disabled = false;
    setState('ready', 'Ready: choose a file, or drop one on the page.');
  },
  (error) => setState('failed', `The converter could not start: ${error}`));
