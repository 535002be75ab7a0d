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
    firstFrame: function (drawn) {
      window.slidepaint.firstFrameMs = performance.now();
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

  // ---- Saved data in IndexedDB ---------------------------------------------------------------
  // The folder is read whole before the game starts. Each file the game then writes, renames or
  // deletes under it is written to IndexedDB at once, after the frame that wrote it, in one
  // transaction started in that same task: a save made as the page is hidden or closed is
  // handed to the browser before the page goes.
  var storage = { usable: true, loading: true, changed: {}, queued: false, inFlight: 0, waiting: [] };

  function settleWaiting() {
    if (storage.queued || storage.inFlight > 0) return;
    var waiting = storage.waiting;
    storage.waiting = [];
    waiting.forEach(function (resolve) { resolve(); });
  }

  function storageFailed(error) {
    var text = String(error && (error.name || '') + ' ' + (error.message || error));
    var full = /quota/i.test(text);
    showMessage(full ? 'The browser\u2019s storage is full: the latest progress could not be kept. ' +
                       'What was saved before is still there.'
                     : 'The latest progress could not be kept in this browser\u2019s storage (' + text.trim() + ').');
  }

  // Writes the changed paths: a file that still exists is stored as IDBFS stores it, one that
  // is gone is removed.
  function writeChanges() {
    storage.queued = false;
    var paths = Object.keys(storage.changed);
    storage.changed = {};
    var db = IDBFS.dbs[DataFolder];
    if (!db || paths.length === 0) return settleWaiting();
    storage.inFlight++;
    var finished = false;
    var finish = function (error) {
      if (finished) return;
      finished = true;
      storage.inFlight--;
      if (error) storageFailed(error);
      settleWaiting();
    };
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.oncomplete = function () { finish(null); };
      transaction.onerror = function (event) { event.preventDefault(); finish(transaction.error || event.target.error); };
      transaction.onabort = function () { finish(transaction.error || new Error('the write was abandoned')); };
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      paths.forEach(function (path) {
        var stat = null;
        try { stat = FS.stat(path); } catch (missing) { /* deleted or renamed away */ }
        if (stat && FS.isFile(stat.mode)) {
          store.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
        } else if (stat && FS.isDir(stat.mode)) {
          store.put({ timestamp: stat.mtime, mode: stat.mode }, path);
        } else {
          store.delete(path);
        }
      });
      if (transaction.commit) transaction.commit();
    } catch (error) {
      finish(error);
    }
  }

  function savedDataChanged(path) {
    if (!storage.usable || storage.loading || typeof path !== 'string' || path.indexOf(DataFolder + '/') !== 0) return;
    storage.changed[path] = true;
    if (storage.queued) return;
    storage.queued = true;
    Promise.resolve().then(writeChanges);
  }

  // The file system's writes, renames and deletions are followed here (the C library reaches
  // them through these calls).
  function watchWrites() {
    var write = FS.write, rename = FS.rename, unlink = FS.unlink, mkdir = FS.mkdir;
    FS.write = function (stream) {
      var written = write.apply(FS, arguments);
      savedDataChanged(stream && stream.path);
      return written;
    };
    FS.rename = function (from, to) {
      rename.apply(FS, arguments);
      savedDataChanged(from);
      savedDataChanged(to);
    };
    FS.unlink = function (path) {
      unlink.apply(FS, arguments);
      savedDataChanged(path);
    };
    FS.mkdir = function (path) {
      var made = mkdir.apply(FS, arguments);
      savedDataChanged(path);
      return made;
    };
  }

  function refuseStorage(text) {
    storage.usable = false;
    showMessage(text || 'This browser refused its storage (private mode?): you can play, but progress ends with the page.');
  }

  function mountSavedData() {
    FS.mkdir(DataFolder);
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      return refuseStorage('This browser keeps no saved data here (private mode?): you can play, but progress ends with the page.');
    }
    try {
      FS.mount(IDBFS, {}, DataFolder);
    } catch (error) {
      return refuseStorage();
    }
    watchWrites();
    addRunDependency('saved-data');
    var loaded = function (error) {
      storage.loading = false;
      if (error) refuseStorage();
      removeRunDependency('saved-data');
    };
    try {
      FS.syncfs(true, loaded);
    } catch (error) {
      loaded(error);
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
        storage.waiting.push(resolve);
        settleWaiting();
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

  // Closing the tab or reloading pauses the game as a phone's home button does, so the save
  // on pause happens (browsers usually say "hidden" first; then this does nothing).
  window.addEventListener('pagehide', function () {
    if (window.Module && Module._slidepaint_set_paused && Module.calledRun) Module._slidepaint_set_paused(1);
  });

  // ---- Offline: the service worker keeps every file of this build ----------------------------
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('[warn] offline play is not available: ' + error.message);
      });
    });
  }
})();
