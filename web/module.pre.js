// Runs inside the program's module before main (emcc --pre-js), in a browser only: under Node the
// data folder is the host's.
//
// - The data folder (/data: settings store, saved files, analytics log) is IndexedDB's: mounted and
//   read back before main starts, so the game reads the stored progress at once. The program
//   copies it back after each commit of its settings (WebStorageSync); here it is also copied when
//   the page is hidden or left, after the game has paused and committed.
// - Sound starts at the first touch (browsers keep it off until then).
// - Module.boxingTestState(mode) is what the page's test reads (boxing_test_state).
if (typeof document !== 'undefined') {
  Module.boxingStorage = { running: false, again: false, ready: false };
  Module.preRun = [].concat(Module.preRun || [], () => {
    FS.mkdirTree('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('boxing-data');
    FS.syncfs(true, (err) => {
      if (err) console.error('boxing: reading the data folder from IndexedDB failed; starting fresh', err);
      Module.boxingStorage.ready = true;
      removeRunDependency('boxing-data');
    });
  });

  const hidden = (isHidden) => {
    if (Module.calledRun && Module._boxing_page_hidden) Module._boxing_page_hidden(isHidden ? 1 : 0);
  };
  document.addEventListener('visibilitychange', () => hidden(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => hidden(true));
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) hidden(false);
  });

  // Browsers start sound suspended until the player touches the page: the first touch, click or
  // key resumes SDL's audio context.
  const resumeSound = () => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  };
  for (const type of ['touchend', 'mouseup', 'keydown']) document.addEventListener(type, resumeSound, { capture: true });

  Module.boxingTestState = (mode) =>
    Module.calledRun ? JSON.parse(UTF8ToString(Module._boxing_test_state(mode | 0))) : {};
}
