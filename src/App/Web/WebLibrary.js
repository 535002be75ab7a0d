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

  slidepaint_share_file: function (pathPointer) {
    var path = UTF8ToString(pathPointer);
    var name = path.split('/').pop();
    var type = /\.jpe?g$/i.test(name) ? 'image/jpeg' : 'image/png';
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) {
      console.warn('[warn] share: the screenshot ' + path + ' could not be read');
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
    };
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: 'Slidepaint' }).catch(function (error) {
        // The player closing the sheet is no failure; a refused share falls back to a download.
        if (error && error.name !== 'AbortError') download();
      });
    } else {
      download();
    }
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
