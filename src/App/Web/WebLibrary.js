// The page calls of the browser layer (declared in WebLibrary.h). The page itself (web/page.js)
// may define window.slidepaintPage with showMessage() and firstFrame(); without it the calls
// still work and only log.
mergeInto(LibraryManager.library, {
  slidepaint_vibrate: function (milliseconds) {
    if (typeof navigator !== 'undefined' && navigator.vibrate) {
      try { navigator.vibrate(milliseconds); } catch (e) { /* a page without the permission */ }
    }
  },

  slidepaint_open_address: function (address) {
    var opened = window.open(UTF8ToString(address), '_blank', 'noopener');
    return opened === null ? 0 : 1;
  },

  // What became of the picture goes back to the game: 1 shared, 2 not shared (the player closed
  // the sheet), 3 downloaded, 0 lost (it could not be read).
  slidepaint_share_file: function (pathPointer) {
    var path = UTF8ToString(pathPointer);
    var name = path.split('/').pop();
    var type = /\.jpe?g$/i.test(name) ? 'image/jpeg' : 'image/png';
    var tell = function (outcome) { Module.ccall('slidepaint_screenshot_handed_over', null, ['string', 'number'], [path, outcome]); };
    var bytes;
    try {
      bytes = FS.readFile(path);
      FS.unlink(path);
    } catch (e) {
      console.warn('[warn] share: the screenshot ' + name + ' could not be read');
      tell(0);
      return;
    }
    var file = new File([bytes], name, { type: type });
    var download = function () {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(file);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); link.remove(); }, 1000);
      tell(3);
    };
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: 'Slidepaint' }).then(function () { tell(1); }, function (error) {
        // The player closing the sheet is no failure; a refused share falls back to a download.
        if (error && error.name === 'AbortError') tell(2);
        else download();
      });
    } else {
      download();
    }
  },

  // The board's link as the page's own address with "#level=" and the text: the share sheet
  // where the browser has one (1), else the clipboard (2); 0 when neither can take it (the page
  // then shows the address, for copying by hand).
  slidepaint_share_link: function (titlePointer, textPointer) {
    var title = UTF8ToString(titlePointer);
    var address = location.href.split('#')[0] + '#level=' + UTF8ToString(textPointer);
    var show = function (text) {
      if (window.slidepaintPage && window.slidepaintPage.showMessage) window.slidepaintPage.showMessage(text);
      else console.warn('[warn] ' + text);
    };
    var byHand = function () { show('Copy this link to share the level: ' + address); };
    window.slidepaintPage = window.slidepaintPage || {};
    window.slidepaintPage.lastSharedLink = address;
    var copy = function () {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
      navigator.clipboard.writeText(address).catch(function (error) {
        console.warn('[warn] share: the clipboard refused the link (' + (error && error.message) + ')');
        byHand();
      });
      return true;
    };
    if (navigator.share) {
      navigator.share({ title: title, url: address }).catch(function (error) {
        // The player closing the sheet is no failure; a refused share falls back to the clipboard.
        if (error && error.name !== 'AbortError' && !copy()) byHand();
      });
      return 1;
    }
    if (copy()) return 2;
    byHand();
    return 0;
  },

  slidepaint_show_message: function (text) {
    var message = UTF8ToString(text);
    if (window.slidepaintPage && window.slidepaintPage.showMessage) window.slidepaintPage.showMessage(message);
    else console.warn('[warn] ' + message);
  },

  // The browser's own text prompt: the one way to the phone's keyboard from a canvas. The
  // answer is a new UTF-8 string the caller frees, or 0 when the player cancelled.
  slidepaint_prompt_text: function (title, text) {
    var answer = window.prompt(UTF8ToString(title), UTF8ToString(text));
    return answer === null ? 0 : allocateUTF8(answer);
  },

  slidepaint_first_frame: function (drawn) {
    if (window.slidepaintPage && window.slidepaintPage.firstFrame) window.slidepaintPage.firstFrame(drawn !== 0);
  },
});
