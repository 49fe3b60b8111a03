// Runs inside index.js before the game starts: the save folder kept in IndexedDB, and the
// page's read-only test interface, window.lawnguard.

// SDL's user folder is /libsdl/Lawnguard/lawnguard/; the game waits until what the page kept
// of it is read back, and the game copies it there again after each write.
Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('lawnguard-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('the saved game could not be read: ' + err);
    removeRunDependency('lawnguard-saves');
  });
});

// For tests and for people checking a build. Points and rectangles are in CSS pixels of the
// page; nothing here changes the game.
(function () {
  function ready() { return runtimeInitialized; }  // the game's functions are there
  // x, y, w, h in screen pixels from the top-left, then the screen's width and height.
  function box(ptr) {
    if (!ptr) return null;
    var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 6);
    var c = Module.canvas.getBoundingClientRect();
    var sx = c.width / f[4], sy = c.height / f[5];
    return { x: c.left + f[0] * sx, y: c.top + f[1] * sy, width: f[2] * sx, height: f[3] * sy };
  }
  function point(ptr) {
    var b = box(ptr);
    return b && { x: b.x, y: b.y };
  }
  window.lawnguard = {
    scene: function () { return ready() ? UTF8ToString(Module._lawnguard_scene()) : ''; },
    sun: function () { return ready() ? Module._lawnguard_sun() : 0; },
    level: function () { return ready() ? Module._lawnguard_level() : 0; },
    frames: function () { return ready() ? Module._lawnguard_frames() : 0; },
    paused: function () { return ready() && Module._lawnguard_paused() === 1; },
    // SVG sprites the page rasterised itself (the build's pictures count none).
    svgsRasterised: function () { return ready() ? Module._lawnguard_svgs_rasterised() : -1; },
    rect: function (path) {
      return ready() ? box(ccall('lawnguard_rect', 'number', ['string'], [path])) : null;
    },
    cell: function (row, col) { return ready() ? point(Module._lawnguard_cell(row, col)) : null; },
    card: function (k) { return ready() ? point(Module._lawnguard_card(k)) : null; },
    // The suns lying on screen, and the plant standing in a cell ('' for none).
    suns: function () {
      if (!ready()) return [];
      var most = 64, buf = Module._malloc(4 * (2 + 2 * most));
      var n = Module._lawnguard_suns(buf, most);
      var f = HEAPF32.subarray(buf >> 2, (buf >> 2) + 2 + 2 * n);
      var c = Module.canvas.getBoundingClientRect(), out = [];
      for (var i = 0; i < n; i++) {
        out.push({ x: c.left + f[2 + 2 * i] * c.width / f[0], y: c.top + f[3 + 2 * i] * c.height / f[1] });
      }
      Module._free(buf);
      return out;
    },
    plant: function (row, col) {
      return ready() ? UTF8ToString(Module._lawnguard_plant(row, col)) : '';
    },
  };
})();

// The host's answer (a watched video, …) to the scene object `object`, at the next frame.
Module.lawnguardAnswer = function (object, message) {
  ccall('lawnguard_answer', null, ['string', 'string'], [object, message]);
};
