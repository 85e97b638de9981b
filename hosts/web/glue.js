// The page's side of the web host (hosts/web/browser.cpp calls it): the input queues the
// page's listeners fill, the canvas, the speaker and microphone on Web Audio, and the
// program's folder in IndexedDB. Loaded ahead of the compiled program, in its scope.
var fistlabGlue = (function () {
  'use strict';
  const folder = '/fistlab';
  const kitFolder = '/kit'; // where fistlab.data puts the kit
  const pitInputHz = 1193180;
  // Sound is scheduled this far after the machine made it, so a change is never late.
  const outputDelaySeconds = 0.02;

  const glue = {
    folder,
    running: false,
    replyCount: 0,
    typed: [],
    handChanges: [],
    breakWanted: false,
    wakers: [],
    canvas: null,
    audio: null,
    speakerGain: null,
    speakerTone: null,
    microphone: null,
    bytesFree: 0,
    // The audio key: null for none, else { toneHz } (0 to look for the pitch).
    audioKey: null,
    audioKeyBlocks: [],
    onReplyWanted: () => {},
    onTellUser: () => {},
    // Each source of the hand key holds its own closed inputs; the key is down while
    // any source holds one.
    handSources: new Map(),
    handDown: false,
  };

  const channel = new MessageChannel();
  const yielded = [];
  channel.port1.onmessage = () => yielded.shift()();

  glue.yieldOnce = () =>
    new Promise((resolve) => {
      yielded.push(resolve);
      channel.port2.postMessage(0);
    });

  glue.sleepUntil = (atMs, wakeOnInput) =>
    new Promise((resolve) => {
      let done = false;
      const wake = () => {
        if (done) return;
        done = true;
        clearTimeout(timer);
        resolve();
      };
      const timer = setTimeout(wake, Math.max(0, atMs - performance.now()));
      if (wakeOnInput) glue.wakers.push(wake);
    });

  function wakeSleepers() {
    const wakers = glue.wakers;
    glue.wakers = [];
    for (const wake of wakers) wake();
  }

  glue.typeKey = (character, scanCode, handKey, atMs) => {
    glue.typed.push({ packed: character | (scanCode << 8) | (handKey ? 0x10000 : 0), atMs });
    wakeSleepers();
  };
  glue.takeTypedKey = () => (glue.typed.length ? glue.typed.shift() : null);

  glue.requestBreak = () => {
    glue.breakWanted = true;
    wakeSleepers();
  };
  glue.takeBreak = () => {
    const wanted = glue.breakWanted;
    glue.breakWanted = false;
    return wanted;
  };

  // One input of a source closed or opened at a time of performance.now().
  glue.setHandInput = (source, input, down, atMs) => {
    let held = glue.handSources.get(source);
    if (!held) glue.handSources.set(source, (held = new Set()));
    if (down) held.add(input);
    else held.delete(input);
    let anyDown = false;
    for (const inputs of glue.handSources.values()) anyDown = anyDown || inputs.size > 0;
    if (anyDown === glue.handDown) return;
    glue.handDown = anyDown;
    glue.handChanges.push({ atMs, down: anyDown });
  };
  glue.takeHandKeyChange = () => (glue.handChanges.length ? glue.handChanges.shift() : null);

  glue.show = (rgba, width, height) => {
    const canvas = glue.canvas;
    if (!canvas) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      glue.onResize();
    }
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
  };
  glue.onResize = () => {};

  glue.startAudio = () => {
    if (glue.audio) return glue.audio.resume();
    const audio = new AudioContext({ latencyHint: 'interactive' });
    glue.audio = audio;
    glue.speakerGain = audio.createGain();
    glue.speakerGain.gain.value = 0;
    glue.speakerTone = audio.createOscillator();
    glue.speakerTone.type = 'square';
    glue.speakerTone.connect(glue.speakerGain).connect(audio.destination);
    glue.speakerTone.start();
    return audio.resume();
  };

  function audioTimeOf(atMs) {
    const audio = glue.audio;
    const stamp = audio.getOutputTimestamp();
    const contextTime = stamp.performanceTime
      ? stamp.contextTime + (atMs - stamp.performanceTime) / 1000
      : audio.currentTime + (atMs - performance.now()) / 1000;
    return Math.max(audio.currentTime, contextTime + outputDelaySeconds);
  }

  glue.speaker = (atMs, sounding, divisor) => {
    if (!glue.audio) return;
    const at = audioTimeOf(atMs);
    const hz = Math.min(pitInputHz / divisor, glue.audio.sampleRate / 2);
    glue.speakerTone.frequency.setValueAtTime(hz, at);
    glue.speakerGain.gain.setValueAtTime(sounding ? 0.15 : 0, at);
  };

  // The microphone's samples come from a worklet on the audio thread, every block of
  // them posted to the page: a page thread that is late takes them late, but loses none
  // (a script processor's blocks are dropped while the thread is busy, and a length
  // across the gap would come out short).
  const microphoneBlockFrames = 512;
  const microphoneWorklet = `registerProcessor('fistlab-microphone', class extends AudioWorkletProcessor {
    constructor() { super(); this.block = new Float32Array(${microphoneBlockFrames}); this.filled = 0; }
    process(inputs) {
      const input = inputs[0] && inputs[0][0];
      for (let i = 0; i < 128; ++i) {
        this.block[this.filled++] = input ? input[i] : 0;
        if (this.filled === this.block.length) {
          this.port.postMessage(this.block, [this.block.buffer]);
          this.block = new Float32Array(${microphoneBlockFrames});
          this.filled = 0;
        }
      }
      return true;
    }
  });`;

  // The microphone: its samples kept for two seconds, each dated on performance.now().
  glue.openMicrophone = async () => {
    if (glue.microphone) return true;
    try {
      await glue.startAudio();
      const stream = await navigator.mediaDevices.getUserMedia({
        audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false },
      });
      const audio = glue.audio;
      const source = audio.createMediaStreamSource(stream);
      const module = URL.createObjectURL(new Blob([microphoneWorklet], { type: 'text/javascript' }));
      try {
        await audio.audioWorklet.addModule(module);
      } finally {
        URL.revokeObjectURL(module);
      }
      const processor = new AudioWorkletNode(audio, 'fistlab-microphone', { numberOfInputs: 1, numberOfOutputs: 1 });
      const ring = new Float32Array(Math.ceil(audio.sampleRate * 2));
      const microphone = { ring, count: 0, lastMs: 0, rate: audio.sampleRate };
      processor.port.onmessage = (event) => {
        const samples = event.data;
        for (let i = 0; i < samples.length; ++i) ring[(microphone.count + i) % ring.length] = samples[i];
        microphone.count += samples.length;
        microphone.lastMs = performance.now();
        if (glue.audioKey && glue.running) glue.audioKeyBlocks.push({ samples, lastMs: microphone.lastMs });
      };
      const silent = audio.createGain();
      silent.gain.value = 0;
      source.connect(processor).connect(silent).connect(audio.destination);
      glue.microphone = microphone;
      return true;
    } catch (failure) {
      glue.onTellUser('no microphone: ' + failure.message);
      return false;
    }
  };
  glue.hasMicrophone = () => glue.microphone !== null;
  glue.microphoneSample = (atMs) => {
    const microphone = glue.microphone;
    if (!microphone || microphone.count === 0) return 128;
    const behind = Math.round(((microphone.lastMs - atMs) * microphone.rate) / 1000);
    const newest = microphone.count - 1;
    const oldest = Math.max(0, microphone.count - microphone.ring.length);
    const index = Math.min(newest, Math.max(oldest, newest - behind));
    const value = Math.round(128 + 127 * microphone.ring[index % microphone.ring.length]);
    return Math.min(255, Math.max(0, value));
  };

  glue.audioKeyToneHz = () => (glue.audioKey ? glue.audioKey.toneHz : -1);
  glue.takeAudioKeyBlock = () => (glue.audioKeyBlocks.length ? glue.audioKeyBlocks.shift() : null);

  glue.replyWanted = () => {
    glue.replyCount += 1;
    glue.onReplyWanted(glue.replyCount);
  };
  glue.tellUser = (line) => {
    glue.onTellUser(line);
    glue.persist();
  };

  // The folder in IndexedDB: read in before the program starts, written back after
  // every file the program names and at its end.
  let persisting = Promise.resolve();
  glue.persist = () => {
    persisting = persisting.then(
      () => new Promise((resolve) => FS.syncfs(false, (error) => {
        if (error) glue.onTellUser('the browser did not keep the files: ' + error);
        resolve();
      })),
    );
    return persisting;
  };

  glue.programs = () =>
    UTF8ToString(Module._fistlab_programs())
      .split('\n')
      .filter((line) => line)
      .map((line) => {
        const [name, title, summary, sound] = line.split('\t');
        return { name, title, summary, microphone: sound === 'microphone' };
      });

  // Runs a program; resolves with what its closing screen says ({ lines, enterOffer,
  // againOffer, analyzer, recording }).
  glue.run = async (name) => {
    glue.running = true;
    glue.replyCount = 0;
    glue.typed = [];
    glue.audioKeyBlocks = [];
    glue.breakWanted = false;
    try {
      const bytesFree = glue.bytesFree || (await storageFree());
      const closing = await Module.ccall('fistlab_run', 'string', ['string', 'string', 'number'],
        [name, folder, bytesFree], { async: true });
      const lines = closing.split('\n');
      const [, enterOffer, againOffer, analyzer, recording] = lines.pop().split('\t');
      return { lines, enterOffer, againOffer, analyzer, recording };
    } finally {
      glue.running = false;
      await glue.persist();
    }
  };
  // What the browser still grants the page's storage; a set bytesFree stands instead.
  async function storageFree() {
    try {
      const estimate = await navigator.storage.estimate();
      return Math.max(1, estimate.quota - estimate.usage);
    } catch (failure) {
      return 1;
    }
  }

  glue.files = () =>
    FS.readdir(folder)
      .filter((name) => FS.isFile(FS.stat(folder + '/' + name).mode))
      .sort()
      .map((name) => ({ name, size: FS.stat(folder + '/' + name).size }));
  glue.readFile = (name) => FS.readFile(folder + '/' + name);
  glue.hasFile = (name) => FS.analyzePath(folder + '/' + name).exists;
  glue.writeFile = (name, bytes) => {
    FS.writeFile(folder + '/' + name, bytes);
    return glue.persist();
  };

  // The report page of a recording of the folder, as fistlab-report --html makes it from
  // the settings and text beside it: { html, its bytes or null when none could be made,
  // said, what the report said (why not, or its warnings) }. Made while no program runs.
  glue.report = (name) => {
    const page = '/tmp/' + name + '.html';
    const text = Module.ccall('fistlab_report', 'string', ['string', 'string', 'string'],
      [folder + '/' + name, page, kitFolder]);
    // Each line names the file as the folder's, which is the page's own.
    const said = text.slice(text.indexOf('\n') + 1).replace(/^fistlab-report: /gm, '')
      .split(folder + '/').join('').trim();
    if (!FS.analyzePath(page).exists) return { html: null, said };
    const html = FS.readFile(page);
    FS.unlink(page);
    return { html, said };
  };

  // The kit the page ships fills in every file the folder lacks: a file the user has,
  // from the kit or uploaded or recorded, is never replaced.
  glue.seedFolder = () => {
    for (const name of FS.readdir(kitFolder)) {
      const from = kitFolder + '/' + name;
      if (name.startsWith('.') || !FS.isFile(FS.stat(from).mode) || glue.hasFile(name)) continue;
      FS.writeFile(folder + '/' + name, FS.readFile(from));
    }
    return glue.persist();
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('fistlab-folder');
    FS.syncfs(true, (error) => {
      if (error) glue.onTellUser('the browser could not read the files it kept: ' + error);
      removeRunDependency('fistlab-folder');
    });
  });
  return glue;
})();
