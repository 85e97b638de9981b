// The page around the program: the menu of programs, the screen's size, the keyboard,
// mouse, MIDI and serial keys, the closing screen and the file list. The program and
// its machine are in fistlab.js; fistlabGlue (hosts/web/glue.js) is their side.
'use strict';

// PC scan codes of the keys the programs read, by KeyboardEvent.code.
const scanCodes = {
  Escape: 1, Minus: 12, Equal: 13, Backspace: 14, Tab: 15, BracketLeft: 26, BracketRight: 27, Enter: 28,
  NumpadEnter: 28, Semicolon: 39, Quote: 40, Backquote: 41, Backslash: 43, Comma: 51, Period: 52, Slash: 53,
  NumpadMultiply: 55, Space: 57, NumpadSubtract: 74, NumpadAdd: 78, IntlBackslash: 86,
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80, PageDown: 81,
  Insert: 82, Delete: 83,
};
'QWERTYUIOP'.split('').forEach((letter, i) => (scanCodes['Key' + letter] = 16 + i));
'ASDFGHJKL'.split('').forEach((letter, i) => (scanCodes['Key' + letter] = 30 + i));
'ZXCVBNM'.split('').forEach((letter, i) => (scanCodes['Key' + letter] = 44 + i));
'1234567890'.split('').forEach((digit, i) => (scanCodes['Digit' + digit] = 2 + i));
for (let n = 1; n <= 10; ++n) scanCodes['F' + n] = 58 + n;
// Keys that type no character: the character the BIOS gives them.
const controlCharacters = { Enter: 13, NumpadEnter: 13, Escape: 27, Backspace: 8, Tab: 9 };
const cursorKeys = ['Home', 'ArrowUp', 'PageUp', 'ArrowLeft', 'ArrowRight', 'End', 'ArrowDown', 'PageDown',
  'Insert', 'Delete'];
const handKeys = ['Space', 'ControlLeft', 'ControlRight', 'BracketLeft', 'BracketRight'];
// Code page 437 for the characters of the upper half a keyboard may type.
const cp437Upper = 'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»';

// Names of files the programs read, as uploads may bring them: the recordings, the
// settings, the send texts and the texts a recording's report is scored against.
const uploadNames = [/^[AI]M-[A-Z0-9_$~!#%&'()@^`{}-]{1,5}\.DAT$/, /^[AI]M-UNITS\.DTA$/, /^PRESET\.DTA$/,
  /^[AI]M-[A-Z0-9_$~!#%&'()@^`{}-]{1,5}\.TXT$/];

// The recordings a report is made of.
const recordingName = uploadNames[0];

const page = {
  programs: [],
  running: null,
  closing: null, // what the closing screen shows, while it does
  scale: 0, // 0: the largest that fits
  ready: false,
  readyAtMs: 0,
  reports: new Map(), // the Blob URL of each recording's last report, kept while its tab may reload
};

var Module = {
  async onRuntimeInitialized() {
    await fistlabGlue.seedFolder();
    page.programs = fistlabGlue.programs();
    fistlabGlue.canvas = document.getElementById('screen');
    fistlabGlue.onResize = fitScreen;
    fistlabGlue.onTellUser = (line) => setStatus(line);
    buildMenu();
    showFiles();
    fitScreen();
    setStatus('Choose a program.');
    page.ready = true;
    page.readyAtMs = performance.now();
  },
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
};

function setStatus(text) {
  document.getElementById('status').textContent = text;
}

function buildMenu() {
  const menu = document.getElementById('menu');
  for (const program of page.programs) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = program.title;
    button.title = program.summary;
    button.dataset.program = program.name;
    button.addEventListener('click', () => start(program.name));
    menu.appendChild(button);
  }
}

// Starts a program; `firstReply` is typed at its first question (the recording an
// analyzer is started on from a recorder's closing screen).
async function start(name, firstReply) {
  if (page.running) return;
  const program = page.programs.find((entry) => entry.name === name);
  if (!program) return;
  page.running = program;
  document.querySelectorAll('#menu button, #files .report').forEach((button) => (button.disabled = true));
  hideClosing();
  await fistlabGlue.startAudio().catch(() => setStatus('no sound output: the sidetone is silent'));
  if (program.microphone) await fistlabGlue.openMicrophone();
  setStatus(program.title + ' is running.');
  document.getElementById('screen').focus();
  fistlabGlue.onReplyWanted = (count) => {
    if (count !== 1 || !firstReply) return;
    for (const character of firstReply) fistlabGlue.typeKey(character.charCodeAt(0), 0, false, performance.now());
    fistlabGlue.typeKey(13, 28, false, performance.now());
  };
  const closing = await fistlabGlue.run(name);
  fistlabGlue.onReplyWanted = () => {};
  page.running = null;
  document.querySelectorAll('#menu button').forEach((button) => (button.disabled = false));
  showClosing(program, closing);
  setStatus('Choose a program.');
  showFiles();
}

// What the window's closing screen says, and its choices: Enter, R and Esc.
function showClosing(program, closing) {
  const text = document.getElementById('closing-text');
  text.textContent = '';
  for (const line of closing.lines) text.appendChild(document.createElement('p')).textContent = line;
  const enter = document.getElementById('closing-enter');
  enter.hidden = !closing.enterOffer;
  enter.textContent = 'Enter: ' + closing.enterOffer;
  enter.onclick = () => start(closing.analyzer, closing.recording);
  const again = document.getElementById('closing-again');
  again.hidden = !closing.againOffer;
  again.textContent = 'R: ' + closing.againOffer;
  again.onclick = () => start(program.name);
  document.getElementById('closing').hidden = false;
  page.closing = closing;
  (closing.enterOffer ? enter : document.getElementById('closing-close')).focus();
}

function hideClosing() {
  document.getElementById('closing').hidden = true;
  page.closing = null;
}

document.getElementById('closing-close').addEventListener('click', hideClosing);
document.addEventListener('keydown', (event) => {
  if (page.running || !page.closing) return;
  const button = { Enter: 'closing-enter', KeyR: 'closing-again', Escape: 'closing-close' }[event.code];
  if (!button || document.getElementById(button).hidden) return;
  event.preventDefault();
  document.getElementById(button).click();
});

// The screen at a whole multiple of its size, so every pixel stays sharp.
function largestScale() {
  const canvas = document.getElementById('screen');
  const fullscreen = document.fullscreenElement === canvas;
  // Beside the screen, the keys and files panel keeps its room on a wide window.
  const panelWidth = window.innerWidth >= 1200 ? 420 : 0;
  const width = fullscreen ? screen.width : window.innerWidth - 40 - panelWidth;
  const height = fullscreen ? screen.height : window.innerHeight - 120;
  return Math.max(1, Math.min(Math.floor(width / canvas.width), Math.floor(height / canvas.height)));
}

function fitScreen() {
  const canvas = document.getElementById('screen');
  const largest = largestScale();
  const scale = document.fullscreenElement === canvas || page.scale === 0 ? largest : Math.min(page.scale, largest);
  canvas.style.width = canvas.width * scale + 'px';
  canvas.style.height = canvas.height * scale + 'px';
}
window.addEventListener('resize', fitScreen);
document.addEventListener('fullscreenchange', fitScreen);

function nextSize() {
  const largest = largestScale();
  const current = page.scale === 0 ? largest : Math.min(page.scale, largest);
  page.scale = current >= largest ? 1 : current + 1;
  fitScreen();
}

function toggleFullscreen() {
  const canvas = document.getElementById('screen');
  if (document.fullscreenElement) document.exitFullscreen();
  else canvas.requestFullscreen().catch((failure) => setStatus('no full screen: ' + failure.message));
}

function characterOf(event) {
  if (event.key.length !== 1) return null;
  const code = event.key.charCodeAt(0);
  if (code >= 0x20 && code < 0x7f) return code;
  const upper = cp437Upper.indexOf(event.key);
  return upper >= 0 ? 128 + upper : null;
}

document.addEventListener('keydown', (event) => {
  if (!page.running) return;
  if (event.code === 'F11') {
    event.preventDefault();
    if (!event.repeat) nextSize();
    return;
  }
  if (event.altKey && event.code === 'Enter') {
    event.preventDefault();
    if (!event.repeat) toggleFullscreen();
    return;
  }
  if (event.ctrlKey && (event.code === 'KeyC' || event.code === 'Pause' || event.key === 'Cancel')) {
    event.preventDefault();
    fistlabGlue.requestBreak();
    return;
  }
  const scan = scanCodes[event.code] || 0;
  const handKey = handKeys.includes(event.code);
  if (handKey && !event.repeat) fistlabGlue.setHandInput('keyboard', event.code, true, event.timeStamp);
  if (event.code in controlCharacters) {
    fistlabGlue.typeKey(controlCharacters[event.code], scan, false, event.timeStamp);
  } else if (/^F([1-9]|10)$/.test(event.code) || cursorKeys.includes(event.code)) {
    fistlabGlue.typeKey(0, scan, false, event.timeStamp);
  } else {
    const character = characterOf(event);
    if (character !== null) fistlabGlue.typeKey(character, scan, handKey, event.timeStamp);
    else if (!handKey) return;
  }
  event.preventDefault();
});

document.addEventListener('keyup', (event) => {
  if (handKeys.includes(event.code)) {
    fistlabGlue.setHandInput('keyboard', event.code, false, event.timeStamp);
    if (page.running) event.preventDefault();
  }
});

// The left mouse button on the screen is a hand key too.
const screenCanvas = document.getElementById('screen');
screenCanvas.addEventListener('pointerdown', (event) => {
  if (event.button === 0 && page.running) fistlabGlue.setHandInput('mouse', 'left', true, event.timeStamp);
});
for (const type of ['pointerup', 'pointercancel']) {
  screenCanvas.addEventListener(type, (event) => {
    if (event.button === 0) fistlabGlue.setHandInput('mouse', 'left', false, event.timeStamp);
  });
}
screenCanvas.addEventListener('contextmenu', (event) => event.preventDefault());

function addKeySource(text) {
  const line = document.getElementById('key-sources');
  line.textContent = (line.textContent ? line.textContent + '; ' : '') + text;
}

// A MIDI key adapter: any note held, or a controller above its middle, closes the key.
document.getElementById('midi-key').addEventListener('click', async () => {
  if (!navigator.requestMIDIAccess) return setStatus('this browser has no Web MIDI');
  try {
    const access = await navigator.requestMIDIAccess();
    const listen = (input) => {
      input.onmidimessage = (event) => {
        const [status, number, value] = event.data;
        const kind = status & 0xf0;
        const input_name = input.id + ':' + (status & 0x0f) + ':' + number;
        if (kind === 0x90 || kind === 0x80) {
          fistlabGlue.setHandInput('midi', 'note ' + input_name, kind === 0x90 && value > 0, event.timeStamp);
        } else if (kind === 0xb0) {
          fistlabGlue.setHandInput('midi', 'control ' + input_name, value >= 64, event.timeStamp);
        }
      };
    };
    const names = [];
    access.inputs.forEach((input) => {
      listen(input);
      names.push(input.name);
    });
    access.onstatechange = (event) => {
      if (event.port.type === 'input' && event.port.state === 'connected') listen(event.port);
    };
    addKeySource('MIDI: ' + (names.length ? names.join(', ') : 'no input yet'));
  } catch (failure) {
    setStatus('no MIDI key: ' + failure.message);
  }
});

// A serial key adapter: the key closes one of the modem's input lines.
const serialLines = { cts: 'clearToSend', dsr: 'dataSetReady', dcd: 'dataCarrierDetect' };
document.getElementById('serial-key').addEventListener('click', async () => {
  if (!navigator.serial) return setStatus('this browser has no Web Serial');
  const line = document.getElementById('serial-line').value;
  try {
    const port = await navigator.serial.requestPort();
    await port.open({ baudRate: 9600 });
    // DTR and RTS feed the key's contacts on the usual adapters.
    await port.setSignals({ dataTerminalReady: true, requestToSend: true });
    addKeySource('serial ' + line.toUpperCase());
    const name = 'port ' + Math.random();
    for (;;) {
      const before = performance.now();
      const signals = await port.getSignals();
      const after = performance.now();
      fistlabGlue.setHandInput('serial', name, signals[serialLines[line]], (before + after) / 2);
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
  } catch (failure) {
    fistlabGlue.setHandInput('serial', 'lost', false, performance.now());
    setStatus('the serial key stopped: ' + failure.message);
  }
});

// A keyed tone heard through the microphone, found by the desktop's tone detector.
document.getElementById('audio-key').addEventListener('click', async () => {
  const text = document.getElementById('audio-key-hz').value;
  const toneHz = text === '' ? 0 : Number(text);
  if (!(toneHz === 0 || (toneHz >= 300 && toneHz <= 1500))) {
    return setStatus('the audio key\'s pitch is a number of Hz from 300 to 1500, or left empty to find it');
  }
  if (!(await fistlabGlue.openMicrophone())) return;
  fistlabGlue.audioKey = { toneHz };
  addKeySource(toneHz ? 'audio key at ' + toneHz + ' Hz' : 'audio key, its pitch looked for');
});

function showFiles() {
  const body = document.querySelector('#files tbody');
  body.textContent = '';
  for (const file of fistlabGlue.files()) {
    const row = body.insertRow();
    row.insertCell().textContent = file.name;
    row.insertCell().textContent = file.size;
    const download = document.createElement('button');
    download.type = 'button';
    download.textContent = 'Download';
    download.addEventListener('click', () => downloadFile(file.name));
    const actions = row.insertCell();
    actions.appendChild(download);
    if (recordingName.test(file.name)) {
      const report = document.createElement('button');
      report.type = 'button';
      report.className = 'report';
      report.textContent = 'Report';
      report.title = 'Open the report of ' + file.name + ' in a new tab';
      report.disabled = page.running !== null;
      report.addEventListener('click', () => openReport(file.name));
      actions.appendChild(report);
    }
  }
}

// The report of a recording in a tab of its own: the tab opens at once (a tab opened
// later, once the report is made, would be a pop-up the browser may block) and shows
// the page when it is made, from the same code as fistlab-report's --html.
function openReport(name) {
  if (page.running) return;
  const tab = window.open('', '_blank');
  if (!tab) return setStatus('the browser did not open a tab for the report of ' + name);
  tab.document.title = 'fistlab report: ' + name;
  tab.document.body.textContent = 'Making the report of ' + name + '…';
  setStatus('Making the report of ' + name + '…');
  // The tab shows its line before the report takes the page's thread.
  setTimeout(() => {
    const failed = (why) => {
      tab.document.body.textContent = 'No report: ' + why;
      setStatus('No report: ' + why);
    };
    let made;
    try {
      made = fistlabGlue.report(name);
    } catch (failure) {
      return failed(name + ': ' + failure.message);
    }
    if (!made.html) return failed(made.said);
    if (page.reports.has(name)) URL.revokeObjectURL(page.reports.get(name));
    const url = URL.createObjectURL(new Blob([made.html], { type: 'text/html' }));
    page.reports.set(name, url);
    tab.location.replace(url);
    setStatus(made.said || 'The report of ' + name + ' is open in a new tab.');
  }, 50);
}

function downloadFile(name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([fistlabGlue.readFile(name)], { type: 'application/octet-stream' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

document.getElementById('upload').addEventListener('change', async (event) => {
  for (const file of event.target.files) {
    const name = file.name.toUpperCase();
    if (!uploadNames.some((pattern) => pattern.test(name))) {
      setStatus(file.name + ': not a file the programs read (AM-*.DAT, IM-*.DAT, *-UNITS.DTA, PRESET.DTA, AM-*.TXT, IM-*.TXT)');
      continue;
    }
    if (fistlabGlue.hasFile(name) && !confirm('Replace ' + name + ' with the file uploaded?')) continue;
    await fistlabGlue.writeFile(name, new Uint8Array(await file.arrayBuffer()));
    setStatus(name + ' uploaded.');
  }
  event.target.value = '';
  showFiles();
});

// Offline once loaded: the service worker keeps the page's files.
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('service_worker.js').catch((failure) =>
    console.warn('the page will not load offline: ' + failure.message));
}

// Leaving the page ends the program at once, with no chance to save or keep what it
// holds: the browser asks first while one runs.
window.addEventListener('beforeunload', (event) => {
  if (!page.running) return;
  event.preventDefault();
  event.returnValue = '';
});
