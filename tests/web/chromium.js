// A small driver of Debian's headless Chromium through its DevTools protocol, over the
// pipe of --remote-debugging-pipe: a fresh profile, one page, commands and events.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class Chromium {
  static async launch(extraArgs = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'fistlab-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile, '--remote-debugging-pipe',
      '--autoplay-policy=no-user-gesture-required', '--use-fake-ui-for-media-stream',
      '--use-fake-device-for-media-stream', ...extraArgs, 'about:blank'];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const child = spawn(process.env.FISTLAB_CHROMIUM || '/usr/bin/chromium', args,
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Chromium(child, profile);
    child.stderr.on('data', (chunk) => (browser.stderr += chunk));
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = '';
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffered = '';
    child.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(buffered.slice(0, end)));
        buffered = buffered.slice(end + 1);
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) waiting.reject(new Error(waiting.method + ': ' + message.error.message));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  // A new page with its own session; console errors and exceptions are kept in `errors`.
  async newPage(url) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const page = await this.attach(targetId);
    if (url) await page.goto(url);
    return page;
  }

  // A page already open (a tab a page opened), with its own session as newPage's.
  async attach(targetId) {
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    this.listeners.push((message) => message.sessionId === sessionId && page.receive(message));
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Page.enable');
    return page;
  }

  // The next tab that a page opens, attached once it is there; call before it opens.
  async nextTab(timeoutMs = 20000) {
    const opened = new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('no tab opened')), timeoutMs);
      this.listeners.push((message) => {
        const info = message.method === 'Target.targetCreated' && message.params.targetInfo;
        if (!info || info.type !== 'page' || !info.openerId) return;
        clearTimeout(timer);
        resolve(info.targetId);
      });
    });
    await this.send('Target.setDiscoverTargets', { discover: true });
    return { attached: opened.then((targetId) => this.attach(targetId)) };
  }

  async close() {
    this.child.kill('SIGTERM');
    await this.exited;
    // Chromium's helper processes may still be writing into the profile for a moment.
    for (let tries = 0; ; ++tries) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (failure) {
        if (tries === 50) throw failure;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.errors = [];
    this.loaded = null;
  }

  receive(message) {
    const { method, params } = message;
    if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert')) {
      this.errors.push('console: ' + params.args.map((arg) => arg.value ?? arg.description).join(' '));
    } else if (method === 'Runtime.exceptionThrown') {
      const details = params.exceptionDetails;
      this.errors.push('exception: ' + ((details.exception && details.exception.description) || details.text));
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      this.errors.push('log: ' + params.entry.text + (params.entry.url ? ' ' + params.entry.url : ''));
    } else if (method === 'Page.loadEventFired' && this.loaded) {
      this.loaded();
    }
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async goto(url) {
    const loaded = new Promise((resolve) => (this.loaded = resolve));
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = new Promise((resolve) => (this.loaded = resolve));
    await this.send('Page.reload');
    await loaded;
  }

  // The value of an expression in the page, promises awaited.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true, userGesture: true });
    if (exceptionDetails) {
      throw new Error('in the page: ' + ((exceptionDetails.exception && exceptionDetails.exception.description) ||
        exceptionDetails.text));
    }
    return result.value;
  }

  // Waits until the expression is true in the page, or fails after the time.
  async waitFor(expression, timeoutMs = 20000, what = expression) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > until) throw new Error('timed out waiting for ' + what);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // One key pressed and let go, as a keyboard would send it; `timestamp` in seconds of
  // the epoch, for an event of a known time.
  async key(type, { key, code, text, keyCode, modifiers = 0, timestamp }) {
    const params = { type, key, code, windowsVirtualKeyCode: keyCode, modifiers };
    if (text !== undefined && type === 'keyDown') params.text = text;
    if (timestamp !== undefined) params.timestamp = timestamp;
    await this.send('Input.dispatchKeyEvent', params);
  }

  async press(stroke) {
    await this.key('keyDown', stroke);
    await this.key('keyUp', stroke);
  }
}

// The keyboard event of a character or a named key, for Page.press.
function strokeOf(name) {
  const named = {
    Enter: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' },
    Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
    Backspace: { key: 'Backspace', code: 'Backspace', keyCode: 8 },
    Space: { key: ' ', code: 'Space', keyCode: 32, text: ' ' },
  };
  if (named[name]) return named[name];
  if (/^F([1-9]|10)$/.test(name)) return { key: name, code: name, keyCode: 111 + Number(name.slice(1)) };
  const upper = name.toUpperCase();
  let code = '';
  if (/[A-Z]/.test(upper)) code = 'Key' + upper;
  else if (/[0-9]/.test(name)) code = 'Digit' + name;
  else code = { '.': 'Period', ',': 'Comma', '-': 'Minus', ' ': 'Space', '/': 'Slash' }[name] || '';
  return { key: name, code, keyCode: upper.charCodeAt(0), text: name };
}

module.exports = { Chromium, strokeOf };
