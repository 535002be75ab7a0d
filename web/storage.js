// The saved-data folder of the page: /data in the game's file system, kept in IndexedDB. One
// tab plays the saved data at a time (it holds a Web Lock while the game runs); the folder is
// read once that tab holds it, before the game starts, entry by entry; then each file the game
// writes, renames or deletes under it goes to IndexedDB at once. web/page.js calls mount() before
// the game runs and reads saved(); the messages go through window.slidepaintPage.showMessage.
//
// Sections: [Messages] [Reading the folder] [Writing through] [One tab at a time] [Mounting]
(function () {
  'use strict';

  var DataFolder = '/data';
  // The database as the emscripten IndexedDB file system keeps it, so saves of earlier builds read.
  var DatabaseVersion = 21;
  var StoreName = 'FILE_DATA';
  // Entries that cannot be loaded are kept under this prefix (never loaded), the newest few only.
  var SetAsidePrefix = 'unreadable:';
  var SetAsideKept = 5;
  // Pictures the player took: handed to the share sheet or the downloads, never saved data.
  var Picture = /\.(jpe?g|png)$/i;
  var LockName = 'slidepaint-saved-data';
  var TakeOverFlag = 'slidepaint-play-here';
  var AnswerWaitMs = 5000; // how long a tab that asked to play waits before it says the other is silent
  var ClaimWaitMs = 300; // without Web Locks: how long a starting tab waits for a playing one to answer

  var storage = {
    usable: true, loading: true, db: null, changed: {}, retry: {}, queued: false, inFlight: 0, waiting: [],
    failing: false, stopped: false,
  };

  // ---- [Messages] ---------------------------------------------------------------------------

  function show(text, options) {
    if (window.slidepaintPage && window.slidepaintPage.showMessage) window.slidepaintPage.showMessage(text, options);
    else console.warn('[warn] ' + text);
  }

  function hide(kind) {
    if (window.slidepaintPage && window.slidepaintPage.hideMessage) window.slidepaintPage.hideMessage(kind);
  }

  function refuseStorage(text) {
    storage.usable = false;
    show(text || 'This browser refused its storage (private browsing?): progress ends with the page. Open the ' +
      'game in a normal window to keep it.', { kind: 'storage-refused' });
  }

  // ---- [Reading the folder] -----------------------------------------------------------------

  function openDatabase(done) {
    var request;
    try {
      request = indexedDB.open(DataFolder, DatabaseVersion);
    } catch (error) {
      return done(error);
    }
    request.onupgradeneeded = function () {
      var transaction = request.transaction;
      var store = request.result.objectStoreNames.contains(StoreName) ? transaction.objectStore(StoreName)
        : request.result.createObjectStore(StoreName);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () { done(null, request.result); };
    request.onerror = function (event) { event.preventDefault(); done(request.error || new Error('IndexedDB did not open')); };
    request.onblocked = function () { console.warn('[warn] saved data: waiting for another tab to let go of the storage'); };
  }

  // Whether a key names the folder or a plain path in it: no empty, "." or ".." parts, which
  // would lead out of it (onto the game's own files) or name one file twice.
  function inTheFolder(path) {
    if (path === DataFolder) return true;
    if (path.indexOf(DataFolder + '/') !== 0) return false;
    return path.substring(DataFolder.length + 1).split('/').every(function (part) {
      return part !== '' && part !== '.' && part !== '..';
    });
  }

  // Why an entry under /data cannot be loaded, or '' when it can.
  function entryProblem(path, entry) {
    if (!entry || typeof entry !== 'object') return 'it is no file entry';
    if (typeof entry.mode !== 'number' || !isFinite(entry.mode)) return 'it has no mode';
    if (FS.isDir(entry.mode)) return '';
    if (path === DataFolder) return 'the folder\u2019s own entry is not a folder';
    if (!FS.isFile(entry.mode)) return 'it is neither a file nor a folder';
    if (!ArrayBuffer.isView(entry.contents) && !(entry.contents instanceof ArrayBuffer)) return 'it has no contents';
    return '';
  }

  function bytesOf(contents) {
    return contents instanceof ArrayBuffer ? new Uint8Array(contents)
      : new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
  }

  function timeOf(entry) {
    var time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : Number(entry.timestamp);
    return isFinite(time) ? time : Date.now();
  }

  // Lays one entry into the file system as the storage keeps it; throws when it cannot.
  function layOut(path, entry) {
    if (FS.isDir(entry.mode)) {
      FS.mkdirTree(path);
    } else {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytesOf(entry.contents));
    }
    FS.chmod(path, entry.mode);
    FS.utime(path, timeOf(entry), timeOf(entry));
  }

  // Reads the folder from the storage in one transaction. Keys are listed first: pictures left
  // by earlier builds are deleted unread, entries outside the folder (which could replace the
  // game's own files) and entries that cannot be laid out are set aside, and the rest is
  // loaded, folders before the files in them. `done(error, setAsideInFolder)`.
  function readFolder(db, done) {
    var transaction;
    try {
      transaction = db.transaction([StoreName], 'readwrite');
    } catch (error) {
      return done(error);
    }
    var store = transaction.objectStore(StoreName);
    var setAside = [], setAsideInFolder = 0, finished = false;
    var finish = function (error) {
      if (finished) return;
      finished = true;
      done(error, setAsideInFolder);
    };
    var stamp = new Date().toISOString();
    var putAside = function (key, entry, problem) {
      var name = SetAsidePrefix + stamp + ' ' + String(key);
      console.warn('[warn] saved data: the entry ' + JSON.stringify(String(key)) + ' cannot be loaded (' + problem +
        '); it is kept aside as ' + JSON.stringify(name) + ' and the rest is loaded');
      store.put({ setAside: new Date(), key: key, entry: entry, problem: problem }, name);
      store.delete(key);
      setAside.push(name);
    };
    transaction.oncomplete = function () { finish(null); };
    transaction.onerror = function (event) { event.preventDefault(); finish(transaction.error || new Error('the read failed')); };
    transaction.onabort = function () { finish(transaction.error || new Error('the read was abandoned')); };

    store.getAllKeys().onsuccess = function (event) {
      var inFolder = [], entries = {}, pending = 0;
      var layOutAll = function () {
        // A parent folder's path is shorter than anything in it.
        inFolder.sort(function (a, b) { return a.length - b.length || (a < b ? -1 : 1); });
        inFolder.forEach(function (path) {
          var entry = entries[path];
          var problem = entryProblem(path, entry);
          if (!problem) {
            try {
              layOut(path, entry);
            } catch (error) {
              problem = 'it does not fit the folder (' + (error.errno ? 'error ' + error.errno : error.message || error) + ')';
            }
          }
          if (problem) {
            putAside(path, entry, problem);
            setAsideInFolder++;
          }
        });
        // The oldest set-aside entries go once there are more than a few.
        setAside.sort();
        setAside.slice(0, Math.max(0, setAside.length - SetAsideKept)).forEach(function (name) { store.delete(name); });
      };
      var read = function (key, then) {
        pending++;
        store.get(key).onsuccess = function (got) {
          then(got.target.result);
          if (--pending === 0) layOutAll();
        };
      };
      event.target.result.forEach(function (key) {
        if (typeof key === 'string' && key.indexOf(SetAsidePrefix) === 0) return setAside.push(key);
        var path = typeof key === 'string' ? key : '';
        if (!inTheFolder(path)) {
          read(key, function (entry) { putAside(key, entry, 'it lies outside ' + DataFolder); });
        } else if (Picture.test(path)) {
          store.delete(key);
        } else {
          inFolder.push(path);
          read(key, function (entry) { entries[path] = entry; });
        }
      });
      if (pending === 0) layOutAll();
    };
  }

  // ---- [Writing through] --------------------------------------------------------------------
  // Each file the game writes, renames or deletes under the folder is written to IndexedDB at
  // once, after the call that changed it, in one transaction started in that same task: a record
  // written at a win is in the storage a moment later, whatever happens to the page next, and a
  // save made as the page is hidden or closed is handed to the browser before the page goes.

  function settleWaiting() {
    if (storage.queued || storage.inFlight > 0) return;
    var waiting = storage.waiting;
    storage.waiting = [];
    waiting.forEach(function (resolve) { resolve(); });
  }

  function writeFailed(error, paths) {
    // What was not written goes with the next write, so room made later keeps it after all.
    paths.forEach(function (path) { storage.retry[path] = true; });
    storage.failing = true;
    var text = String(error && (error.name || '') + ' ' + (error.message || error)).trim();
    console.warn('[warn] saved data: a write to the storage failed (' + text + ')');
    if (/quota/i.test(text)) {
      show('The browser\u2019s storage is full: your latest progress was not kept. Free space in the ' +
        'browser\u2019s settings and the next save keeps it.', { kind: 'storage-write' });
    } else {
      show('Your latest progress could not be kept (' + text + '). The next save tries again.', { kind: 'storage-write' });
    }
  }

  function storedEntry(path) {
    var stat = null;
    try { stat = FS.stat(path); } catch (missing) { /* deleted or renamed away */ }
    if (stat && FS.isFile(stat.mode)) return { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
    if (stat && FS.isDir(stat.mode)) return { timestamp: stat.mtime, mode: stat.mode };
    return null;
  }

  // Writes the changed paths: a file or folder that exists is stored as the file system holds
  // it, one that is gone is removed.
  function writeChanges() {
    storage.queued = false;
    var changed = Object.assign(storage.retry, storage.changed);
    storage.changed = {};
    storage.retry = {};
    var paths = Object.keys(changed);
    if (!storage.usable || !storage.db || paths.length === 0) return settleWaiting();
    storage.inFlight++;
    var finished = false;
    var finish = function (error) {
      if (finished) return;
      finished = true;
      storage.inFlight--;
      if (error) {
        writeFailed(error, paths);
      } else if (storage.failing) {
        storage.failing = false;
        hide('storage-write');
      }
      settleWaiting();
    };
    try {
      var transaction = storage.db.transaction([StoreName], 'readwrite');
      transaction.oncomplete = function () { finish(null); };
      transaction.onerror = function (event) { event.preventDefault(); finish(transaction.error || event.target.error); };
      transaction.onabort = function () { finish(transaction.error || new Error('the write was abandoned')); };
      var store = transaction.objectStore(StoreName);
      paths.forEach(function (path) {
        var entry = storedEntry(path);
        if (entry) store.put(entry, path);
        else store.delete(path);
      });
      if (transaction.commit) transaction.commit();
    } catch (error) {
      finish(error);
    }
  }

  function savedDataChanged(path) {
    if (!storage.usable || storage.loading || typeof path !== 'string' || path.indexOf(DataFolder + '/') !== 0) return;
    if (Picture.test(path)) return;
    storage.changed[path] = true;
    if (storage.queued) return;
    storage.queued = true;
    Promise.resolve().then(writeChanges);
  }

  // The file system's writes, renames and deletions are followed here (the C library reaches
  // them through these calls).
  function watchWrites() {
    var write = FS.write, rename = FS.rename, unlink = FS.unlink, mkdir = FS.mkdir, rmdir = FS.rmdir;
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
    FS.rmdir = function (path) {
      rmdir.apply(FS, arguments);
      savedDataChanged(path);
    };
  }

  function saved() {
    return new Promise(function (resolve) {
      storage.waiting.push(resolve);
      settleWaiting();
    });
  }

  // ---- [One tab at a time] ------------------------------------------------------------------
  // The tab that plays holds the folder. Another tab of the site waits with a message and a
  // button: its button asks the playing tab (over a BroadcastChannel) to save and stop, which
  // then lets go; the waiting tab reads the folder only once it holds it, so it starts from what
  // the other tab saved last. A tab that waits also starts by itself when the playing tab closes.
  // Where the browser offers Web Locks (https and this machine), the folder is a lock and the
  // browser keeps the queue; elsewhere (a phone on the local network over plain http) the tabs
  // ask each other over the channel: "who plays?", "I play", "play here", "free".

  function holdTheFolder(whenHeld) {
    if (typeof BroadcastChannel === 'undefined') {
      console.warn('[warn] saved data: this browser cannot tell its tabs apart; two tabs of the game would ' +
        'each keep their own progress');
      return whenHeld();
    }
    var channel = new BroadcastChannel(LockName);
    var locks = navigator.locks;
    var holding = false, queued = null, probe = null; // probe: a claim waiting for an answer

    var hold = function () {
      holding = true;
      queued = null;
      hide('other-tab');
      whenHeld();
      if (!locks) {
        storage.release = function () { channel.postMessage('free'); };
        return null;
      }
      return new Promise(function (release) { storage.release = release; });
    };
    // Waits for the folder: in the lock's queue, or until the playing tab says it is free.
    var queue = function () {
      if (!locks) return;
      queued = new AbortController();
      locks.request(LockName, { signal: queued.signal }, hold).catch(function (error) {
        if (error.name !== 'AbortError') console.warn('[warn] saved data: ' + error.message);
      });
    };
    var askForTurn = function () {
      show('Waiting for the game in the other tab to save and stop\u2026', { kind: 'other-tab', dismissable: false });
      channel.postMessage('play-here');
      // A tab the browser has frozen does not answer; closing it lets go of the game too.
      setTimeout(function () {
        if (holding) return;
        show('The game in the other tab does not answer: close that tab and the game starts here.', {
          kind: 'other-tab', dismissable: false, action: { label: 'Play here', run: askForTurn },
        });
      }, AnswerWaitMs);
    };
    var waitForTurn = function () {
      show('The game is open in another tab.', {
        kind: 'other-tab', dismissable: false, action: { label: 'Play here', run: askForTurn },
      });
      queue();
    };
    var handOver = function () {
      if (storage.stopped) return;
      storage.stopped = true;
      var ready = (window.slidepaint && window.slidepaint.ready) || Promise.resolve();
      ready.then(function () {
        Module._slidepaint_hand_over();
        return saved();
      }).then(function () {
        storage.usable = false;
        holding = false;
        storage.release();
        show('The game now plays in another tab, with your progress.', {
          kind: 'other-tab', dismissable: false, action: { label: 'Play here', run: function () {
            sessionStorage.setItem(TakeOverFlag, '1');
            location.reload();
          } },
        });
      });
    };
    // Without locks: asks whether a tab plays, and takes the folder when none answers.
    var claim = function (whenAnswered) {
      channel.postMessage('who-plays');
      probe = {
        answered: whenAnswered,
        timer: setTimeout(function () {
          probe = null;
          hold();
        }, ClaimWaitMs),
      };
    };
    channel.onmessage = function (event) {
      switch (event.data) {
      case 'play-here':
        if (holding) return handOver();
        // Another waiting tab asked: it goes first, this one waits behind it.
        if (queued) {
          queued.abort();
          queue();
        }
        return;
      case 'who-plays':
        if (holding) channel.postMessage('i-play');
        return;
      case 'i-play':
        if (!probe) return;
        clearTimeout(probe.timer);
        var answered = probe.answered;
        probe = null;
        return answered();
      case 'free':
        if (!locks && !holding && !storage.stopped) claim(waitForTurn);
        return;
      }
    };
    if (!locks) window.addEventListener('pagehide', function () { if (holding) channel.postMessage('free'); });

    // A tab that handed the game over and was asked to play here again asks at once.
    var playHere = sessionStorage.getItem(TakeOverFlag) !== null;
    sessionStorage.removeItem(TakeOverFlag);
    var otherPlays = function () {
      waitForTurn();
      if (playHere) askForTurn();
    };
    if (!locks) return claim(otherPlays);
    locks.request(LockName, { ifAvailable: true }, function (lock) {
      if (lock) return hold();
      otherPlays();
      return null;
    }).catch(function (error) {
      console.warn('[warn] saved data: ' + error.message);
      if (!holding) whenHeld();
    });
  }

  // ---- [Mounting] ---------------------------------------------------------------------------

  // Makes the folder and fills it from the storage before the game starts (a run dependency
  // of the page's module). Storage that cannot be opened at all leaves the folder in memory.
  // `onRead`, when given, is called once the folder has been filled (or given up on).
  function mount(onRead) {
    FS.mkdir(DataFolder);
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      storage.loading = false;
      return refuseStorage('This browser keeps no saved data here (private browsing?): progress ends with the page. ' +
        'Open the game in a normal window to keep it.');
    }
    watchWrites();
    addRunDependency('saved-data');
    var loaded = function (error, setAsideInFolder) {
      storage.loading = false;
      if (error) {
        console.warn('[warn] saved data: the storage could not be read (' + (error.name || error.message || error) + ')');
        refuseStorage();
      } else if (setAsideInFolder > 0) {
        show('Part of your saved data could not be read; a copy was kept and the game goes on with the rest.',
          { kind: 'storage-set-aside' });
      }
      if (onRead) onRead();
      removeRunDependency('saved-data');
    };
    holdTheFolder(function () {
      openDatabase(function (error, db) {
        if (error) return loaded(error);
        storage.db = db;
        readFolder(db, loaded);
      });
    });
  }

  window.slidepaintStorage = { mount: mount, saved: saved };
})();
