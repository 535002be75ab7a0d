// The page around the game: it unpacks the resources into the game's file system, has the
// saved-data folder filled from IndexedDB before the first scene (web/storage.js keeps it),
// starts the sound on the first touch, registers the offline service worker, shows the
// player what goes wrong, and offers window.slidepaint to scripts:
//   slidepaint.command(line) -> Promise of the text the runner command printed
//   slidepaint.ready         -> Promise, settled once the first frame is drawn
//   slidepaint.saved()       -> Promise, settled once every save so far is in IndexedDB
(function () {
  'use strict';

  var ResourceFolder = '/Assets/Resources';
  var messageBox = document.getElementById('message');

  // ---- Messages to the player ----------------------------------------------------------------
  // One message at a time, in a band under the game: the canvas gives up the band's height, so
  // a message never lies over a control. Options: `kind` names it (hideMessage(kind) takes it
  // away; a kind the player dismissed stays away for the visit), `action` {label, run} adds a
  // button, `dismissable: false` leaves out the close button (messages that only an action
  // ends).
  var message = { kind: null, dismissed: {} };

  function placeStage() {
    var height = messageBox.hidden ? 0 : messageBox.getBoundingClientRect().height;
    document.documentElement.style.setProperty('--message-height', height + 'px');
  }
  if (typeof ResizeObserver !== 'undefined') new ResizeObserver(placeStage).observe(messageBox);

  function hideMessage(kind) {
    if (kind !== undefined && message.kind !== kind) return;
    message.kind = null;
    messageBox.hidden = true;
    messageBox.replaceChildren();
    placeStage();
  }

  function showMessage(text, options) {
    options = options || {};
    console.warn('[warn] ' + text);
    if (options.kind && message.dismissed[options.kind]) return;
    message.kind = options.kind || null;
    var line = document.createElement('span');
    line.className = 'text';
    line.textContent = text;
    messageBox.replaceChildren(line);
    if (options.action) {
      var action = document.createElement('button');
      action.type = 'button';
      action.className = 'action';
      action.textContent = options.action.label;
      action.addEventListener('click', options.action.run);
      messageBox.appendChild(action);
    }
    if (options.dismissable !== false) {
      var close = document.createElement('button');
      close.type = 'button';
      close.className = 'close';
      close.setAttribute('aria-label', 'Dismiss');
      close.textContent = '\u00d7';
      close.addEventListener('click', function () {
        if (message.kind) message.dismissed[message.kind] = true;
        hideMessage();
      });
      messageBox.appendChild(close);
    }
    messageBox.hidden = false;
    placeStage();
  }

  // When each step of the start was done, in ms of the page's clock (the page's measurements).
  var startup = { script: performance.now() };

  var readyResolve;
  var ready = new Promise(function (resolve) { readyResolve = resolve; });

  window.slidepaintPage = {
    showMessage: showMessage,
    hideMessage: hideMessage,
    firstFrame: function (drawn) {
      window.slidepaint.firstFrameMs = startup.firstFrame = performance.now();
      window.slidepaint.drawn = drawn;
      var loading = document.getElementById('loading');
      if (loading) loading.remove();
      readyResolve();
    },
  };

  // ---- Options from the address: ?scene=Game&pref=key=value&simulated-ads#level=TEXT ---------
  // The query holds the developer's options; the fragment holds a shared level's link, which
  // never reaches a server (so the offline copy serves the page for any link) and can change
  // while the page runs (a second link opened in the same tab).
  function levelInAddress() {
    var fragment = location.hash.replace(/^#/, '');
    if (!fragment) return null;
    var level = new URLSearchParams(fragment).get('level');
    return level === null ? null : level;
  }

  function launchArguments() {
    var args = [];
    var query = new URLSearchParams(location.search);
    if (query.get('scene')) args.push('--scene', query.get('scene'));
    if (query.has('simulated-ads')) args.push('--simulated-ads');
    query.getAll('pref').forEach(function (assignment) { args.push('--pref', assignment); });
    var level = levelInAddress();
    if (level !== null) args.push('--level', level);
    return args;
  }

  window.addEventListener('hashchange', function () {
    var level = levelInAddress();
    if (level === null) return;
    ready.then(function () { Module.ccall('slidepaint_open_level', null, ['string'], [level]); });
  });

  // ---- Saved data: web/storage.js, filled before the first scene ----------------------------
  function mountSavedData() {
    startup.preRun = performance.now();
    window.slidepaintStorage.mount(function () { startup.savedDataRead = performance.now(); });
  }

  // ---- Resources: one pack (web/pack-resources.js) unpacked into the game's file system ------
  var madeFolders = {};
  function writeResource(name, bytes) {
    var path = ResourceFolder + '/' + name;
    var folder = path.substring(0, path.lastIndexOf('/'));
    if (!madeFolders[folder]) {
      FS.mkdirTree(folder);
      madeFolders[folder] = true;
    }
    FS.writeFile(path, bytes, { canOwn: true });
  }

  // 16-bit PCM WAV of decoded channels, cut or padded to exactly `frames` (the original's).
  function wavFile(buffer, frames) {
    var channels = buffer.numberOfChannels, rate = buffer.sampleRate;
    var view = new DataView(new ArrayBuffer(44 + frames * channels * 2));
    var text = function (at, word) { for (var i = 0; i < 4; i++) view.setUint8(at + i, word.charCodeAt(i)); };
    text(0, 'RIFF'); view.setUint32(4, 36 + frames * channels * 2, true); text(8, 'WAVE');
    text(12, 'fmt '); view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, channels, true);
    view.setUint32(24, rate, true); view.setUint32(28, rate * channels * 2, true);
    view.setUint16(32, channels * 2, true); view.setUint16(34, 16, true);
    text(36, 'data'); view.setUint32(40, frames * channels * 2, true);
    var data = [];
    for (var c = 0; c < channels; c++) data.push(buffer.getChannelData(c));
    var length = Math.min(frames, buffer.length);
    for (var f = 0; f < length; f++) {
      for (c = 0; c < channels; c++) {
        var sample = Math.max(-1, Math.min(1, data[c][f]));
        view.setInt16(44 + (f * channels + c) * 2, Math.round(sample * 32767), true);
      }
    }
    return new Uint8Array(view.buffer);
  }

  // A packed Opus sound becomes the WAV the game reads, decoded by the browser at the original
  // rate; a browser that cannot decode it fetches the plain WAV that the build keeps beside.
  function decodeSound(entry, bytes) {
    var plain = function (why) {
      console.warn('[warn] ' + entry.decodeTo + ': ' + why + '; fetching the plain copy');
      return fetch('Assets/Resources/' + entry.decodeTo).then(function (response) {
        if (!response.ok) throw new Error(String(response.status));
        return response.arrayBuffer();
      }).then(function (wav) { return [[entry.decodeTo, new Uint8Array(wav)]]; });
    };
    var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline) return plain('this browser decodes no sound');
    var context;
    try {
      context = new Offline(entry.channels, 1, entry.rate);
    } catch (error) {
      return plain(error.message);
    }
    return new Promise(function (resolve, reject) {
      // The old form with callbacks is the one every browser has.
      context.decodeAudioData(bytes.slice().buffer, resolve, reject);
    }).then(function (buffer) {
      return [[entry.decodeTo, wavFile(buffer, entry.frames)]];
    }, function (error) {
      return plain('the browser cannot decode Opus (' + ((error && error.message) || error) + ')');
    });
  }

  // The pack's files as [name, bytes], the sounds decoded: all of it in memory, so that it can
  // be fetched and decoded while the game itself still loads and compiles.
  function unpack(buffer) {
    var bytes = new Uint8Array(buffer);
    var magic = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]);
    if (bytes.length < 8 || magic !== 'SPK1') throw new Error('resources.pack is damaged');
    var indexLength = new DataView(buffer).getUint32(4, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + indexLength)));
    var base = 8 + indexLength;
    return Promise.all(index.map(function (entry) {
      var body = bytes.subarray(base + entry.offset, base + entry.offset + entry.size);
      if (!entry.decodeTo) return [[entry.name, body]];
      return decodeSound(entry, body).catch(function (error) {
        // The game goes on without it; what needs it says so when it looks for it.
        console.warn('[warn] the resource ' + entry.decodeTo + ' could not be loaded (' + error.message + ')');
        return [];
      });
    })).then(function (lists) { return [].concat.apply([], lists); });
  }

  // Asked for as the page starts, beside the game's own download.
  var resources = fetch('resources.pack').then(function (response) {
    if (!response.ok) throw new Error('resources.pack: ' + response.status);
    return response.arrayBuffer();
  }).then(unpack).then(function (files) {
    startup.resourcesReady = performance.now();
    return files;
  });
  resources.catch(function () { /* said once the game asks for them (loadResources) */ });

  function loadResources() {
    addRunDependency('resources');
    resources.then(function (files) {
      files.forEach(function (file) { writeResource(file[0], file[1]); });
    }).catch(function (error) {
      showMessage('The game\u2019s files could not be loaded (' + error.message + '); check the connection and reload.');
    }).then(function () { removeRunDependency('resources'); });
  }

  // ---- Sound: browsers keep it off until the player touches the page -------------------------
  function audioContexts() {
    var contexts = [];
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) contexts.push(AL.contexts[id].audioCtx);
    }
    return contexts;
  }

  var soundChecked = false;
  function startSound() {
    audioContexts().forEach(function (context) {
      if (context.state === 'running') return;
      context.resume().catch(function (error) {
        console.warn('[warn] sound: the browser refused to start the sound (' + error.message + '); the game goes on silently');
      });
      // A browser may leave the request pending for good: say so once, a moment after the touch.
      if (soundChecked) return;
      soundChecked = true;
      setTimeout(function () {
        if (context.state !== 'running') console.warn('[warn] sound: the browser keeps the sound off; the game goes on silently');
      }, 1000);
    });
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, startSound, { capture: true, passive: true });
  });

  // ---- The game's console lines: errors as errors, so they stand out ------------------------
  function printError(text) {
    if (/^\[error\]/.test(text)) console.error(text);
    else if (/^\[warn\]/.test(text)) console.warn(text);
    else console.log(text);
  }

  // ---- Scripts' access to the runner's commands ----------------------------------------------
  function afterNextFrame() {
    return new Promise(function (resolve) { requestAnimationFrame(function () { requestAnimationFrame(resolve); }); });
  }

  window.slidepaint = {
    ready: ready,
    startup: startup,
    command: function (line) {
      return ready.then(function () {
        var status = Module.ccall('slidepaint_command', 'number', ['string'], [String(line)]);
        var output = UTF8ToString(Module._slidepaint_command_output());
        var errors = UTF8ToString(Module._slidepaint_command_errors());
        return afterNextFrame().then(function () {
          if (status !== 0) throw new Error(errors.trim() || 'the command failed');
          return output;
        });
      });
    },
    saved: function () { return window.slidepaintStorage.saved(); },
    // The centre of the visible control bound to a handler, in page CSS pixels, or null.
    locate: function (handler) {
      var text = Module.ccall('slidepaint_locate', 'string', ['string'], [String(handler)]);
      if (!text) return null;
      var parts = text.split(' ').map(Number);
      var box = document.getElementById('canvas').getBoundingClientRect();
      return { x: box.left + parts[0], y: box.top + parts[1] };
    },
    readFile: function (path) { return FS.readFile(path); },
    writeFile: function (path, bytes) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
    },
  };

  window.Module = {
    arguments: launchArguments(),
    canvas: document.getElementById('canvas'),
    preRun: [mountSavedData, loadResources],
    onRuntimeInitialized: function () { startup.runtimeReady = performance.now(); },
    print: function (text) { console.log(text); },
    printErr: printError,
    onAbort: function (what) { showMessage('The game stopped: ' + what + '. Reload the page to play again.'); },
  };

  // Closing the tab or reloading pauses the game as a phone's home button does, so the save
  // on pause happens (browsers usually say "hidden" first; then this does nothing).
  window.addEventListener('pagehide', function () {
    if (window.Module && Module._slidepaint_set_paused && Module.calledRun) Module._slidepaint_set_paused(1);
  });

  // ---- Offline: the service worker keeps every file of this build ----------------------------
  // It registers once the first frame is drawn: the game's files are then in the browser's
  // HTTP cache, where the installing worker finds them (checked against this build's hashes)
  // instead of downloading them a second time beside the game's own start.
  // The worker's address names the build it keeps (sw.js?build=STAMP): a browser checks a
  // worker it knows by date, and a server may date a new build the very second of the old one,
  // so a new build is told by its new address. A page served by an installed copy asks the
  // server for the latest stamp past every cache; offline it keeps the copy it has.
  function registerWorker() {
    var stamp = document.querySelector('meta[name="slidepaint-build"]');
    var own = stamp ? stamp.content : '';
    var register = function (build) {
      return navigator.serviceWorker.register('sw.js' + (build ? '?build=' + encodeURIComponent(build) : ''));
    };
    if (!navigator.serviceWorker.controller) return register(own);
    return fetch('version.txt', { cache: 'no-store' }).then(function (response) {
      return response.ok ? response.text() : own;
    }).then(function (latest) {
      // A stamp is 16 hex digits; anything else (a host's page for a missing file) is ignored.
      return register(/^[0-9a-f]{16}$/.test(latest.trim()) ? latest.trim() : own);
    }, function () { return register(own); });
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    ready.then(registerWorker).catch(function (error) {
      console.warn('[warn] offline play is not available: ' + error.message);
    });
  }
})();
