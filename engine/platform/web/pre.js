// Runs before main: the data folder lives in the browser's IndexedDB. It is mounted and read
// back before the game reads its preferences, and written back after each save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var root = '/persistent';
  FS.mkdir(root);
  var syncing = false, again = false;
  function writeBack() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('tallgrass: the browser did not keep the data folder: ' + error);
      Module['ccall']('tallgrass_storage_synced', null, ['number'], [error ? 0 : 1]);
      if (again) { again = false; writeBack(); }
    });
  }
  Module['tallgrassSyncStorage'] = writeBack;
  try {
    if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
    FS.mount(IDBFS, {}, root);
  } catch (error) {
    // Private windows and old browsers: the game plays, and says it can't save.
    console.warn('tallgrass: no browser storage, progress is kept only until the page closes: ' + error);
    Module['tallgrassSyncStorage'] = function () {
      Module['ccall']('tallgrass_storage_synced', null, ['number'], [0]);
    };
    return;
  }
  addRunDependency('tallgrass-storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn('tallgrass: the browser\'s storage could not be read: ' + error);
    removeRunDependency('tallgrass-storage');
  });
});

// What the game tells the page: a 'tallgrass' event on the window for each signal (the page's
// cues and its tests listen), a file to download, fullscreen asked for and read back.
Module['tallgrassSignal'] = function (name, value) {
  if (typeof window === 'undefined' || typeof CustomEvent !== 'function') return;
  // The value is also under the name each signal's listeners read: a screen's name, a file.
  var detail = {signal: name, value: value, name: value, file: value};
  window.dispatchEvent(new CustomEvent('tallgrass', {detail: detail}));
};
Module['tallgrassOffer'] = function (path, name) {
  if (typeof window !== 'undefined' && typeof window.tallgrassDownload === 'function')
    window.tallgrassDownload(path, name);
};
Module['tallgrassFullscreen'] = function (on) {
  if (typeof window !== 'undefined' && typeof window.tallgrassFullscreen === 'function')
    window.tallgrassFullscreen(on);
};
Module['tallgrassIsFullscreen'] = function () {
  return typeof document !== 'undefined' && !!(document.fullscreenElement || document.webkitFullscreenElement);
};
