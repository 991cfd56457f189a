// The page's side of the game's files (put before the game's own script). The data folder /data is
// kept in the browser's storage (IndexedDB): read before the game starts, copied back after each
// change the game reports (eng::storage::FilesChanged), when the tab is hidden and when the page
// goes. The sound's AudioContext starts only after the player's first gesture and holds while
// the tab is hidden, as the game does.
var Module = typeof Module !== 'undefined' ? Module : {};

Module.qvStorage = {
  busy: false,     // a copy is under way
  again: false,    // another change came meanwhile: copy once more when it ends
  timer: 0,
  refused: '',     // what the browser refused first; the game tells the player once
  ready: false,
  refuse: function (err) {
    var why = (err && (err.message || err.name)) || String(err);
    if (!this.refused) this.refused = why || 'refused';
    console.warn('Storage: the browser did not keep the game\'s files: ' + why);
  },
  // Copies soon; changes of the same moment make one copy.
  changed: function () {
    if (!this.ready) return;
    if (this.timer) return;
    var self = this;
    this.timer = setTimeout(function () { self.timer = 0; self.copy(); }, 20);
  },
  copy: function () {
    if (!this.ready) return;
    if (this.busy) { this.again = true; return; }
    this.busy = true;
    var self = this;
    try {
      FS.syncfs(false, function (err) {
        self.busy = false;
        if (err) self.refuse(err);
        if (self.again) { self.again = false; self.copy(); }
      });
    } catch (e) {
      this.busy = false;
      this.refuse(e);
    }
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mkdir('/cache');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    Module.qvStorage.refuse(e);
    return;
  }
  addRunDependency('qv-storage');
  var done = false;
  var finish = function (err) {
    if (done) return;
    done = true;
    if (err) Module.qvStorage.refuse(err);
    else Module.qvStorage.ready = true;
    removeRunDependency('qv-storage');
  };
  try {
    FS.syncfs(true, finish);
  } catch (e) {
    finish(e);
  }
});

(function () {
  var contexts = function () {
    try {
      if (typeof AL === 'undefined' || !AL.contexts) return [];
      return Object.keys(AL.contexts).map(function (k) { return AL.contexts[k] && AL.contexts[k].audioCtx; })
        .filter(function (c) { return !!c; });
    } catch (e) {
      return [];
    }
  };
  var resume = function () {
    if (document.hidden) return;
    contexts().forEach(function (c) { if (c.state === 'suspended') c.resume(); });
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resume, true);
  });
  var hide = function () {
    contexts().forEach(function (c) { if (c.state === 'running') c.suspend(); });
    Module.qvStorage.copy();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) hide();
    else resume();
  });
  window.addEventListener('pagehide', hide);
})();
