// The page around the game: it lays the resources into the game's file system, has the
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

  var readyResolve;
  var ready = new Promise(function (resolve) { readyResolve = resolve; });

  window.slidepaintPage = {
    showMessage: showMessage,
    hideMessage: hideMessage,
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
    preRun: [window.slidepaintStorage.mount, loadResources],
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
