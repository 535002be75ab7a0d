// The page around the game: it lays the resources into the game's file system, mounts the
// saved-data folder on IndexedDB (read before the first scene, written back after every save),
// starts the sound on the first touch, registers the offline service worker, shows the
// player what goes wrong, and offers window.slidepaint to scripts:
//   slidepaint.command(line) -> Promise of the text the runner command printed
//   slidepaint.ready         -> Promise, settled once the first frame is drawn
//   slidepaint.saved()       -> Promise, settled once every save so far is in IndexedDB
(function () {
  'use strict';

  var DataFolder = '/data';
  var ResourceFolder = '/Assets/Resources';
  var messageBox = document.getElementById('message');

  function showMessage(text) {
    console.warn('[warn] ' + text);
    messageBox.textContent = text;
    messageBox.hidden = false;
  }

  var readyResolve;
  var ready = new Promise(function (resolve) { readyResolve = resolve; });

  window.slidepaintPage = {
    showMessage: showMessage,
    firstFrame: function () {
      window.slidepaint.firstFrameMs = performance.now();
      var loading = document.getElementById('loading');
      if (loading) loading.remove();
      readyResolve();
    },
  };

  // ---- Options from the address: ?scene=Game&pref=key=value ----------------------------------
  function launchArguments() {
    var args = [];
    var query = new URLSearchParams(location.search);
    if (query.get('scene')) args.push('--scene', query.get('scene'));
    query.getAll('pref').forEach(function (assignment) { args.push('--pref', assignment); });
    return args;
  }

  // ---- Saved data in IndexedDB ---------------------------------------------------------------
  var storage = { usable: true, syncing: false, again: false, waiting: [] };

  function settleWaiting() {
    var waiting = storage.waiting;
    storage.waiting = [];
    waiting.forEach(function (resolve) { resolve(); });
  }

  function syncNow() {
    if (!storage.usable) return settleWaiting();
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    FS.syncfs(false, function (error) {
      storage.syncing = false;
      if (error) {
        var full = error && (error.name === 'QuotaExceededError' || /quota/i.test(String(error.message || error)));
        showMessage(full ? 'The browser\u2019s storage is full: the latest progress could not be kept. ' +
                           'What was saved before is still there.'
                         : 'The latest progress could not be kept in this browser\u2019s storage.');
      }
      if (storage.again) { storage.again = false; syncNow(); } else settleWaiting();
    });
  }

  var syncQueued = false;
  // Every write under the data folder asks for one write-back after the current frame.
  function savedDataChanged(path) {
    if (!storage.usable || typeof path !== 'string' || path.indexOf(DataFolder + '/') !== 0) return;
    if (syncQueued) return;
    syncQueued = true;
    Promise.resolve().then(function () { syncQueued = false; syncNow(); });
  }

  // The file system's writes, renames and deletions are followed here (the C library reaches
  // them through these calls), so each save is written back to IndexedDB.
  function watchWrites() {
    var write = FS.write, rename = FS.rename, unlink = FS.unlink;
    FS.write = function (stream) {
      var written = write.apply(FS, arguments);
      savedDataChanged(stream && stream.path);
      return written;
    };
    FS.rename = function (from, to) {
      rename.apply(FS, arguments);
      savedDataChanged(to);
    };
    FS.unlink = function (path) {
      unlink.apply(FS, arguments);
      savedDataChanged(path);
    };
  }

  function mountSavedData() {
    FS.mkdir(DataFolder);
    try {
      FS.mount(IDBFS, {}, DataFolder);
    } catch (error) {
      storage.usable = false;
    }
    if (!storage.usable || typeof indexedDB === 'undefined' || !indexedDB) {
      storage.usable = false;
      showMessage('This browser keeps no saved data here (private mode?): you can play, but progress ends with the page.');
      return;
    }
    watchWrites();
    addRunDependency('saved-data');
    try {
      FS.syncfs(true, function (error) {
        if (error) {
          storage.usable = false;
          showMessage('This browser refused its storage (private mode?): you can play, but progress ends with the page.');
        }
        removeRunDependency('saved-data');
      });
    } catch (error) {
      storage.usable = false;
      showMessage('This browser refused its storage (private mode?): you can play, but progress ends with the page.');
      removeRunDependency('saved-data');
    }
  }

  // ---- Resources -----------------------------------------------------------------------------
  function writeResource(name, bytes) {
    var path = ResourceFolder + '/' + name;
    FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
    FS.writeFile(path, new Uint8Array(bytes));
  }

  function loadResources() {
    addRunDependency('resources');
    fetch('resources.json').then(function (response) {
      if (!response.ok) throw new Error('resources.json: ' + response.status);
      return response.json();
    }).then(function (names) {
      return Promise.all(names.map(function (name) {
        return fetch('Assets/Resources/' + name).then(function (response) {
          if (!response.ok) throw new Error(String(response.status));
          return response.arrayBuffer();
        }).then(function (bytes) { writeResource(name, bytes); }, function (error) {
          // The game goes on without it; what needs it says so when it looks for it.
          console.warn('[warn] the resource ' + name + ' could not be loaded (' + error.message + ')');
        });
      }));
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

  function startSound() {
    audioContexts().forEach(function (context) {
      if (context.state === 'running') return;
      context.resume().then(function () {
        if (context.state !== 'running') console.warn('[warn] sound: the browser keeps the sound off; the game goes on silently');
      }, function (error) {
        console.warn('[warn] sound: the browser refused to start the sound (' + error.message + '); the game goes on silently');
      });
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
    saved: function () {
      return new Promise(function (resolve) {
        if (!storage.syncing && !syncQueued) return resolve();
        storage.waiting.push(resolve);
      });
    },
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
    print: function (text) { console.log(text); },
    printErr: printError,
    onAbort: function (what) { showMessage('The game stopped: ' + what + '. Reload the page to play again.'); },
  };

  // ---- Offline: the service worker keeps every file of this build ----------------------------
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('[warn] offline play is not available: ' + error.message);
      });
    });
  }
})();
