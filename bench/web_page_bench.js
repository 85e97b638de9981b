// The page's figures in Debian's headless Chromium, with every core kept busy by a
// spinning process each (as the window's benchmarks are measured):
//   node bench/web_page_bench.js [BUILD/web] [--minutes M] [--idle]
// the page ready to key from a local server, the download's size compressed, M minutes
// (default 2) of 40 WPM from the protocol stored against the dispatched times, and the
// CPU time of the page's renderer at a prompt and while keying, and the time the page
// takes to make the report of the kit's IM-12.DAT. --idle leaves the cores alone.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { Chromium, strokeOf } = require('../tests/web/chromium.js');
const { serve } = require('../hosts/web/page_server.js');

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const webDir = args.find((arg, i) => !arg.startsWith('--') && !(i > 0 && args[i - 1] === '--minutes')) ||
  path.join(__dirname, '../build/web');
const minutes = Number(option('--minutes', '2'));
const tickMs = (2386 * 1000) / 1193180;
const oneTickStoredMs = tickMs + 0.5;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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

async function rendererCpuSeconds(browser) {
  const { processInfo } = await browser.send('SystemInfo.getProcessInfo');
  return processInfo.filter((process) => process.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

async function typeReply(page, text) {
  for (const character of text) await page.press(strokeOf(character));
  await page.press(strokeOf('Enter'));
}

async function main() {
  const spinners = args.includes('--idle') ? [] :
    os.cpus().map(() => spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
  const server = await serve(webDir);
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await Chromium.launch();
  try {
    const compressed = fs.readdirSync(webDir).reduce((sum, name) =>
      sum + zlib.gzipSync(fs.readFileSync(path.join(webDir, name)), { level: 9 }).length, 0);
    console.log(`download: ${(compressed / 1e6).toFixed(2)} MB compressed (gzip -9 of every file)`);

    const page = await browser.newPage();
    const startMs = Date.now();
    await page.goto(url);
    await page.waitFor('typeof page !== "undefined" && page.ready', 30000);
    await page.evaluate('start("quenlow"), 0');
    await page.waitFor('fistlabGlue.replyCount >= 1', 30000);
    console.log(`ready to key: ${((Date.now() - startMs) / 1000).toFixed(2)} s from navigation to Quenlow's first question`);

    await sleep(2000);
    const promptCpu = await rendererCpuSeconds(browser);
    const promptStart = Date.now();
    await sleep(10000);
    const promptShare = (await rendererCpuSeconds(browser)) - promptCpu;
    console.log(`CPU at a prompt: ${((100 * promptShare) / ((Date.now() - promptStart) / 1000)).toFixed(1)} %`);

    await typeReply(page, '40');
    await sleep(1000);
    const dotMs = 1200 / 40;
    const words = Math.max(1, Math.round((minutes * 60000) / (50 * dotMs)));
    const durations = parisDots(words).map((dots) => dots * dotMs);
    const space = strokeOf('Space');
    const keyingCpu = await rendererCpuSeconds(browser);
    const keyingStart = Date.now();
    let atMs = Date.now() + 300;
    for (let i = 0; i <= durations.length; ++i) {
      while (Date.now() < atMs) await sleep(Math.min(4, atMs - Date.now()));
      await page.key(i % 2 === 0 ? 'keyDown' : 'keyUp', { ...space, timestamp: atMs / 1000 });
      atMs += i < durations.length ? durations[i] : 0;
    }
    const keyingShare = (await rendererCpuSeconds(browser)) - keyingCpu;
    console.log(`CPU while keying: ${((100 * keyingShare) / ((Date.now() - keyingStart) / 1000)).toFixed(1)} %`);

    await sleep(500);
    const asked = await page.evaluate('fistlabGlue.replyCount');
    await page.press(strokeOf('Escape'));
    for (const [i, reply] of ['N', 'Y', 'IM-BENCH.DAT'].entries()) {
      await page.waitFor('fistlabGlue.replyCount >= ' + (asked + i + 1), 60000);
      await typeReply(page, reply);
    }
    await page.waitFor('!page.running', 60000);
    const text = Buffer.from(Object.values(await page.evaluate('fistlabGlue.readFile("IM-BENCH.DAT")')))
      .toString('latin1');
    const values = text.split('\r\n').slice(2).join(',').split(',').map((v) => v.trim()).filter((v) => v)
      .map(Number).slice(0, -2);
    const compared = Math.min(values.length, durations.length);
    let within = 0;
    for (let i = 0; i < compared; ++i) {
      if (Math.abs(Math.abs(values[i]) - durations[i]) <= oneTickStoredMs) ++within;
    }
    console.log(`40 WPM for ${minutes} min: ${durations.length} elements keyed, ${values.length} stored, ` +
      `${((100 * within) / durations.length).toFixed(2)} % within one tick` +
      (values.length === durations.length ? ', none lost, merged or split' : ''));
    const reportMs = await page.evaluate(`(() => {
      const startMs = performance.now();
      if (!fistlabGlue.report('IM-12.DAT').html) return -1;
      return performance.now() - startMs;
    })()`);
    console.log(`the report of IM-12.DAT made in ${(reportMs / 1000).toFixed(2)} s`);
    console.log(`console errors: ${page.errors.length}`);
  } finally {
    for (const spinner of spinners) spinner.kill();
    await browser.close();
    server.close();
  }
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
