// The page in Debian's headless Chromium: the demos' screens against the headless
// machine's captures, keying from the protocol, a recording kept over a reload and
// downloaded, the MIDI and serial keys through fakes, a recording's report against the
// desktop's, and no console error throughout. FISTLAB_WEB_DIR is the built page,
// FISTLAB_RUN the headless machine's fistlab-run, FISTLAB_REPORT the desktop's fistlab-report.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Chromium, strokeOf } = require('./chromium.js');
const { serve } = require('../../hosts/web/page_server.js');
const { readPalettePng, writePalettePng, palette } = require('./png.js');

const source = path.resolve(__dirname, '../..');
const webDir = process.env.FISTLAB_WEB_DIR || path.join(source, 'build/web');
const fistlabRun = process.env.FISTLAB_RUN || path.join(source, 'build/release/programs/fistlab-run');
const fistlabReport = process.env.FISTLAB_REPORT || path.join(source, 'build/release/programs/fistlab-report');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'fistlab-web-test-'));
// The disk space the headless machine reports, so that the listings match.
const headlessBytesFree = 1048576;
// One tick of the recorders' fast clock, and a length measured to within one tick once
// the recording has rounded it to whole milliseconds.
const tickMs = (2386 * 1000) / 1193180;
const oneTickStoredMs = tickMs + 0.5;

let server;
let browser;
let page;
let url;

// A WAV file of 16-bit samples at 48 kHz, for the microphone Chromium fakes (it plays
// the file over and over): `sampleAt(i)` from -1 to 1.
function writeWav(file, seconds, sampleAt) {
  const rate = 48000;
  const data = Buffer.alloc(Math.round(rate * seconds) * 2);
  for (let i = 0; i < data.length / 2; ++i) data.writeInt16LE(Math.round(32767 * sampleAt(i / rate)), i * 2);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  fs.writeFileSync(file, Buffer.concat([header, data]));
}

test.before(async () => {
  server = await serve(webDir);
  url = 'http://127.0.0.1:' + server.address().port + '/';
  const wav = path.join(scratch, 'silence.wav');
  writeWav(wav, 1, () => 0);
  browser = await Chromium.launch(['--use-file-for-fake-audio-capture=' + wav]);
  page = await browser.newPage(url);
  await page.waitFor('typeof page !== "undefined" && page.ready', 30000, 'the page to be ready');
  await page.evaluate('fistlabGlue.bytesFree = ' + headlessBytesFree);
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (!process.env.FISTLAB_WEB_KEEP) fs.rmSync(scratch, { recursive: true, force: true });
});

function demoReplies(program) {
  const file = path.join(source, 'kit/demo', program + '.replies');
  const text = fs.readFileSync(file, 'utf8');
  return text.endsWith('\n') ? text.slice(0, -1).split('\n') : text.split('\n');
}

// The headless machine's captures of a program answered by the replies alone.
function headlessCaptures(program, replies, microphone) {
  const dir = path.join(scratch, program);
  fs.cpSync(path.join(source, 'kit'), path.join(dir, 'disk'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'replies'), replies.map((reply) => reply + '\n').join(''));
  const args = [program, '--dir', path.join(dir, 'disk'), '--replies', path.join(dir, 'replies'), '--screens',
    path.join(dir, 'screens'), '--max-seconds', '60', '--microphone', microphone];
  try {
    execFileSync(fistlabRun, args, { stdio: 'ignore' });
  } catch (failure) {
    if (failure.status !== 3) throw failure; // 3: the replies ran out, as they should
  }
  return fs.readdirSync(path.join(dir, 'screens')).filter((name) => name.endsWith('.png')).sort()
    .map((name) => path.join(dir, 'screens', name));
}

async function canvasPicture() {
  const packed = await page.evaluate(`(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const palette = ${JSON.stringify(palette)};
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) {
      const index = palette.indexOf((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
      text += index < 0 ? 'x' : index.toString(16);
    }
    return { width: canvas.width, height: canvas.height, text };
  })()`);
  const pixels = Uint8Array.from(packed.text, (c) => (c === 'x' ? 255 : parseInt(c, 16)));
  return { width: packed.width, height: packed.height, pixels };
}

function samePicture(a, b) {
  return a.width === b.width && a.height === b.height && a.pixels.every((pixel, i) => pixel === b.pixels[i]);
}

// The canvas shows the capture, within the time a frame and the cursor's blink take;
// on a mismatch the canvas is written beside the capture.
async function expectScreen(capture) {
  const expected = readPalettePng(fs.readFileSync(capture));
  const until = Date.now() + 3000;
  let actual;
  do {
    actual = await canvasPicture();
    if (samePicture(actual, expected)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  } while (Date.now() < until);
  const written = capture.replace(/\.png$/, '.page.png');
  fs.writeFileSync(written, writePalettePng(actual));
  assert.fail('the page shows ' + written + ', the headless machine ' + capture);
}

async function typeReply(text) {
  for (const character of text) await page.press(strokeOf(character));
  await page.press(strokeOf('Enter'));
}

async function runEnded() {
  await page.waitFor('!page.running', 20000, 'the program to end');
}

test('every demo shows on the page what the headless machine captured', async (t) => {
  const programs = await page.evaluate('page.programs.map((program) => program.name)');
  assert.ok(programs.length >= 6);
  for (const program of programs) {
    await t.test(program, async () => {
      const replies = demoReplies(program);
      const captures = headlessCaptures(program, replies, 'silence');
      assert.ok(captures.length >= 2, 'the headless machine captured ' + captures.length + ' screens');
      await page.evaluate(`start(${JSON.stringify(program)}), 0`);
      // Each capture but the last was taken as the program asked for a reply.
      for (let i = 0; i < captures.length - 1; ++i) {
        await page.waitFor('fistlabGlue.replyCount >= ' + (i + 1), 20000, 'reply ' + (i + 1) + ' of ' + program);
        await expectScreen(captures[i]);
        if (i < replies.length) await typeReply(replies[i]);
      }
      await page.press({ key: 'c', code: 'KeyC', keyCode: 67, modifiers: 2 });
      await runEnded();
      assert.match(await page.evaluate('document.getElementById("closing-text").textContent'), / was broken off\.$/);
    });
  }
  assert.deepStrictEqual(page.errors, []);
});

// Marks and spaces of "PARIS " repeated, in dots, key down first.
function parisDots(words) {
  const letters = ['.--.', '.-', '.-.', '..', '...'];
  const dots = [];
  for (let w = 0; w < words; ++w) {
    letters.forEach((letter, l) => {
      [...letter].forEach((element, e) => {
        dots.push(element === '.' ? 1 : 3);
        const lastOfLetter = e + 1 === letter.length;
        const lastOfWord = lastOfLetter && l + 1 === letters.length;
        if (!(lastOfWord && w + 1 === words)) dots.push(lastOfWord ? 7 : lastOfLetter ? 3 : 1);
      });
    });
  }
  return dots;
}

// The values of a saved recording: the count and the speeds on the first two lines,
// then the durations, a closing space and the closing 0.
function recordingValues(bytes) {
  const lines = Buffer.from(bytes).toString('latin1').split('\r\n');
  return lines.slice(2).join(',').split(',').map((value) => value.trim()).filter((value) => value !== '')
    .map(Number);
}

const space = strokeOf('Space');

// Keys the durations (ms, key down first) with the space bar from now on, each event
// dispatched at its time and carrying it; returns the durations as dispatched.
async function keyWithSpaceBar(durations) {
  const startMs = Date.now() + 300;
  let atMs = startMs;
  for (let i = 0; i <= durations.length; ++i) {
    while (Date.now() < atMs) await new Promise((resolve) => setTimeout(resolve, Math.min(4, atMs - Date.now())));
    await page.key(i % 2 === 0 ? 'keyDown' : 'keyUp', { ...space, timestamp: atMs / 1000 });
    atMs += i < durations.length ? durations[i] : 0;
  }
}

// Answers the recorder's questions after the keying, ended by Esc half a second after the
// last mark as in the demos: no playback, save, under the name.
async function saveRecording(name) {
  const asked = await page.evaluate('fistlabGlue.replyCount');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.press(strokeOf('Escape'));
  for (const [i, reply] of ['N', 'Y', name].entries()) {
    await page.waitFor('fistlabGlue.replyCount >= ' + (asked + i + 1), 20000, 'the recorder to ask');
    await typeReply(reply);
  }
  await runEnded();
}

async function startRecorder(program, speed) {
  await page.evaluate(`start(${JSON.stringify(program)}), 0`);
  await page.waitFor('fistlabGlue.replyCount >= 1', 20000, program + ' to ask the speed');
  await typeReply(speed);
  await new Promise((resolve) => setTimeout(resolve, 500));
}

test('keying at 25 WPM is stored within one tick, kept over a reload and downloaded as saved', async () => {
  const dotMs = 1200 / 25;
  const durations = parisDots(3).map((dots) => dots * dotMs);
  await startRecorder('quenlow', '25');
  await keyWithSpaceBar(durations);
  await saveRecording('IM-WEB.DAT');
  const saved = Buffer.from(Object.values(await page.evaluate('Array.from(fistlabGlue.readFile("IM-WEB.DAT"))')));
  const values = recordingValues(saved);
  // The recording starts at the first mark; a closing space and the closing 0 end it.
  assert.strictEqual(values.length, durations.length + 2, 'values stored: ' + values.join(' '));
  values.slice(0, durations.length).forEach((value, i) => {
    const expected = i % 2 === 0 ? durations[i] : -durations[i];
    assert.ok(Math.abs(value - expected) <= oneTickStoredMs, `value ${i}: ${value} stored for ${expected}`);
  });

  // The closing screen says what the window's says, and Enter analyses the recording.
  assert.strictEqual(await page.evaluate('document.getElementById("closing-text").textContent'),
    'Saved IM-WEB.DAT in /fistlab');
  assert.strictEqual(await page.evaluate('document.getElementById("closing-enter").textContent'),
    'Enter: analyse IM-WEB.DAT in Varnost');
  await page.press(strokeOf('Enter'));
  await page.waitFor('page.running && page.running.name === "varnost" && fistlabGlue.replyCount >= 2', 20000,
    'Varnost to load the recording');
  await page.press({ key: 'c', code: 'KeyC', keyCode: 67, modifiers: 2 });
  await runEnded();

  await page.reload();
  await page.waitFor('typeof page !== "undefined" && page.ready', 30000, 'the page to be ready again');
  await page.evaluate('fistlabGlue.bytesFree = ' + headlessBytesFree);
  assert.deepStrictEqual(await download('IM-WEB.DAT', path.join(scratch, 'downloads')), saved);
  assert.deepStrictEqual(page.errors, []);
});

// Web MIDI and Web Serial as a test machine has them: fakes the page cannot tell apart.
const fakeAdapters = `(() => {
  const input = { id: 'fake-midi', name: 'Fake MIDI key', onmidimessage: null };
  window.fakeMidiInput = input;
  navigator.requestMIDIAccess = async () => ({ inputs: new Map([[input.id, input]]), onstatechange: null });
  window.fakeSerialSignals = { clearToSend: false, dataSetReady: false, dataCarrierDetect: false };
  const port = {
    open: async () => {},
    setSignals: async () => {},
    getSignals: async () => ({ ...window.fakeSerialSignals }),
  };
  Object.defineProperty(navigator, 'serial', { value: { requestPort: async () => port } });
})()`;

// Two marks from the MIDI key, then two from the serial key's CTS line, each 150 ms
// with 150 ms between; the times each change was made, from the page's clock.
const keyThroughAdapters = `(async () => {
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const times = [];
  const midi = (down) => {
    const timeStamp = performance.now();
    times.push(timeStamp);
    fakeMidiInput.onmidimessage({ data: down ? [0x90, 60, 100] : [0x80, 60, 0], timeStamp });
  };
  const cts = (down) => {
    times.push(performance.now());
    fakeSerialSignals.clearToSend = down;
  };
  for (const change of [midi, midi, cts, cts]) {
    change(true);
    await wait(150);
    change(false);
    await wait(150);
  }
  return times;
})()`;

test('a MIDI key and a serial key adapter key the recorder', async () => {
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: fakeAdapters });
  await page.reload();
  await page.waitFor('typeof page !== "undefined" && page.ready', 30000, 'the page to be ready again');
  await page.evaluate('document.getElementById("serial-line").value = "cts"');
  await page.evaluate('document.getElementById("midi-key").click(), document.getElementById("serial-key").click(), 0');
  await page.waitFor('document.getElementById("key-sources").textContent.includes("serial CTS")', 5000, 'the keys');
  assert.match(await page.evaluate('document.getElementById("key-sources").textContent'), /MIDI: Fake MIDI key/);
  await startRecorder('quenlow', '20');
  const times = await page.evaluate(keyThroughAdapters);
  await saveRecording('IM-KEYS.DAT');
  const values = recordingValues(await page.evaluate('fistlabGlue.readFile("IM-KEYS.DAT")').then(Object.values));
  assert.strictEqual(values.length, 7 + 2, 'values stored: ' + values.join(' '));
  // The serial lines are polled, so a serial change is placed to within a poll.
  const serialPollMs = 8;
  for (let i = 0; i < 7; ++i) {
    const keyed = times[i + 1] - times[i];
    const slack = oneTickStoredMs + (i >= 3 ? serialPollMs : 0);
    assert.ok(Math.abs(Math.abs(values[i]) - keyed) <= slack, `value ${i}: ${values[i]} stored for ${keyed} ms`);
    assert.strictEqual(Math.sign(values[i]), i % 2 === 0 ? 1 : -1);
  }
  assert.deepStrictEqual(page.errors, []);
});

// A 750 Hz tone keyed 150 ms on, 150 ms off, over and over; its file lasts longer than
// the test listens, as the fake microphone's turn from its end to its start is not seamless.
const keyedToneMs = 150;
const keyedTone = (t) => ((t * 1000) % (2 * keyedToneMs) < keyedToneMs ? 0.5 * Math.sin(2 * Math.PI * 750 * t) : 0);

test('the audio key hears a keyed tone through the microphone as the hand key', async () => {
  const wav = path.join(scratch, 'keyed.wav');
  writeWav(wav, 15, keyedTone);
  const listening = await Chromium.launch(['--use-file-for-fake-audio-capture=' + wav]);
  const saved = page;
  try {
    page = await listening.newPage(url);
    await page.waitFor('typeof page !== "undefined" && page.ready', 30000, 'the page to be ready');
    await page.evaluate('document.getElementById("audio-key-hz").value = "750"');
    await page.evaluate('document.getElementById("audio-key").click(), 0');
    await page.waitFor('document.getElementById("key-sources").textContent.includes("audio key at 750 Hz")', 10000,
      'the audio key');
    await startRecorder('quenlow', '20');
    // The detector settles on the tone over its first seconds.
    await new Promise((resolve) => setTimeout(resolve, 7000));
    await saveRecording('IM-TONE.DAT');
    const values = recordingValues(await page.evaluate('fistlabGlue.readFile("IM-TONE.DAT")').then(Object.values));
    // Every whole mark and space heard is the tone's to within a tick and the detector's
    // millisecond: each change reaches the machine a fixed time after the tone changed,
    // however late the page's thread took its samples. The first ones come while the
    // detector settles, the closing ones are cut by the end.
    const heard = values.slice(4, -3);
    assert.ok(heard.length >= 10, 'values stored: ' + values.join(' '));
    for (const value of heard) {
      assert.ok(Math.abs(Math.abs(value) - keyedToneMs) <= oneTickStoredMs + 1, 'values: ' + values.join(' '));
    }
    assert.deepStrictEqual(page.errors, []);
  } finally {
    page = saved;
    await listening.close();
  }
});

async function upload(file) {
  const { root } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#upload' });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
}

async function download(name, folder) {
  fs.mkdirSync(folder, { recursive: true });
  await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await page.evaluate(`(() => {
    const row = [...document.querySelectorAll('#files tbody tr')].find((r) => r.cells[0].textContent === ${JSON.stringify(name)});
    row.querySelector('button').click();
    return 0;
  })()`);
  const file = path.join(folder, name);
  for (let waited = 0; !fs.existsSync(file) && waited < 10000; waited += 50) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return fs.readFileSync(file);
}

test('a recording of the headless machine uploads, is analysed and downloads as it was', async () => {
  const dir = path.join(scratch, 'upload');
  fs.cpSync(path.join(source, 'kit'), dir, { recursive: true });
  const demo = path.join(source, 'kit/demo/quenlow');
  execFileSync(fistlabRun, ['quenlow', '--dir', dir, '--replies', demo + '.replies', '--events', demo + '.events'],
    { stdio: 'ignore' });
  const recorded = path.join(scratch, 'IM-HEAD.DAT');
  fs.copyFileSync(path.join(dir, 'IM-REC.DAT'), recorded);
  const refused = path.join(scratch, 'notes.txt');
  fs.writeFileSync(refused, 'not a recording');

  await upload(refused);
  await page.waitFor('document.getElementById("status").textContent.startsWith("notes.txt: not a file")', 5000,
    'the upload to be refused');
  assert.ok(!(await page.evaluate('fistlabGlue.hasFile("NOTES.TXT")')));
  await upload(recorded);
  await page.waitFor('document.getElementById("status").textContent === "IM-HEAD.DAT uploaded."', 5000, 'the upload');
  await page.evaluate('start("varnost", "IM-HEAD.DAT"), 0');
  await page.waitFor('fistlabGlue.replyCount >= 2', 20000, 'Varnost to load the upload');
  // No report is made while a program runs.
  assert.ok(await page.evaluate('[...document.querySelectorAll("#files .report")].every((b) => b.disabled)'));
  await page.press({ key: 'c', code: 'KeyC', keyCode: 67, modifiers: 2 });
  await runEnded();
  assert.deepStrictEqual(await download('IM-HEAD.DAT', path.join(scratch, 'uploaded')), fs.readFileSync(recorded));
  assert.deepStrictEqual(page.errors, []);
});

// Clicks the Report button of a file and waits for the page to say how it went.
async function clickReport(name) {
  await page.evaluate(`(() => {
    const row = [...document.querySelectorAll('#files tbody tr')].find((r) => r.cells[0].textContent === ${JSON.stringify(name)});
    row.querySelector('.report').click();
    return 0;
  })()`);
  await page.waitFor('!document.getElementById("status").textContent.startsWith("Making")', 60000, 'the report');
}

// The text IM-12.DAT was meant to send, a word sent otherwise; uploaded beside it.
const intendedText = 'CQ CQ CQ DE TEST TEST K R TNX FER CALL UR RST 599 599 NAME IS ALEX QTH BERLIN WX HR IS RAINY\n';

test('a recording\'s report opens in a new tab, the desktop\'s page byte for byte', async (t) => {
  const cases = [{ recording: 'AM-29.DAT' }, { recording: 'IM-12.DAT', text: 'IM-12.TXT' }];
  for (const { recording, text } of cases) {
    await t.test(recording + (text ? ' scored against ' + text : ''), async () => {
      const dir = path.join(scratch, 'report-' + recording);
      fs.cpSync(path.join(source, 'kit'), dir, { recursive: true });
      if (text) {
        fs.writeFileSync(path.join(dir, text), intendedText);
        await upload(path.join(dir, text));
        await page.waitFor(`document.getElementById("status").textContent === "${text} uploaded."`, 5000, 'the text');
      }
      const desktop = path.join(dir, 'desktop.html');
      execFileSync(fistlabReport, [path.join(dir, recording), '--html', desktop], { stdio: 'ignore' });

      const next = await browser.nextTab();
      await clickReport(recording);
      const tab = await next.attached;
      await tab.waitFor('location.protocol === "blob:" && document.readyState === "complete"', 10000, 'the tab');
      assert.strictEqual(await tab.evaluate('document.title'), 'fistlab report: ' + recording);
      // The tab's page is behind its own policy (no fetch), so its bytes are read from the page's URL of it.
      const url = await tab.evaluate('location.href');
      const bytes = await page.evaluate(`fetch(${JSON.stringify(url)}).then((r) => r.arrayBuffer()).then((b) => {
        const u = new Uint8Array(b);
        let s = '';
        for (let i = 0; i < u.length; i += 8192) s += String.fromCharCode(...u.subarray(i, i + 8192));
        return btoa(s);
      })`);
      const made = Buffer.from(bytes, 'base64');
      if (!made.equals(fs.readFileSync(desktop))) {
        fs.writeFileSync(path.join(dir, 'page.html'), made);
        assert.fail('the page made ' + path.join(dir, 'page.html') + ', the desktop ' + desktop);
      }
      assert.deepStrictEqual(tab.errors, []);
      await tab.send('Page.close');
    });
  }

  await t.test('a file that is no recording', async () => {
    await page.evaluate('fistlabGlue.writeFile("IM-BAD.DAT", new TextEncoder().encode("not a recording"))');
    await page.evaluate('showFiles(), 0');
    const next = await browser.nextTab();
    await clickReport('IM-BAD.DAT');
    const tab = await next.attached;
    const said = 'No report: IM-BAD.DAT: error 62, input past the end of the file ' +
      '(not a recording: it does not begin with a count)';
    assert.strictEqual(await page.evaluate('document.getElementById("status").textContent'), said);
    assert.strictEqual(await tab.evaluate('document.body.textContent'), said);
    await tab.send('Page.close');
  });
  assert.deepStrictEqual(page.errors, []);
});

test('the page loads again with its server gone, its files kept', async () => {
  await page.waitFor('navigator.serviceWorker.controller !== null', 10000, 'the service worker');
  await new Promise((resolve) => server.close(resolve));
  server = null;
  await page.reload();
  await page.waitFor('typeof page !== "undefined" && page.ready', 30000, 'the page to be ready offline');
  assert.ok(await page.evaluate('fistlabGlue.hasFile("IM-WEB.DAT")'));
  await page.evaluate('start("varnost"), 0');
  await page.waitFor('fistlabGlue.replyCount >= 1', 20000, 'Varnost to ask for a file');
  await page.press({ key: 'c', code: 'KeyC', keyCode: 67, modifiers: 2 });
  await runEnded();
  assert.deepStrictEqual(page.errors, []);
});
