// Starts the game on this page: the canvas, the program's arguments and where its output goes,
// then the program (boxing.js, which fetches boxing.wasm and its assets). The data folder is
// mounted on IndexedDB by the module itself before main runs (module.pre.js).
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const query = new URLSearchParams(location.search);

  // The engine's first screen is the stage in device pixels, as the window will make it.
  const ratio = window.devicePixelRatio || 1;
  const rect = stage.getBoundingClientRect();
  const screen = Math.max(1, Math.round(rect.width * ratio)) + 'x' + Math.max(1, Math.round(rect.height * ratio));
  const args = ['--window', '--assets', '/assets', '--data-dir', '/data', '--screen', screen];
  const scene = query.get('scene');
  if (scene && /^[A-Za-z0-9_-]+$/.test(scene)) args.push('--scene', scene);

  let failed = false;
  const fail = (text) => {
    failed = true;
    status.textContent = text;
    status.style.display = '';
  };

  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      if (!failed) status.textContent = text || '';
    },
    onRuntimeInitialized: () => {
      status.style.display = 'none';
    },
    onAbort: (what) => fail('The game stopped: ' + what),
    // The GL context is lost when the phone reclaims the GPU; reloading is the way back.
    onContextLost: () => fail('The screen was lost; reload the page.'),
  };
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    fail('The screen was lost; reload the page.');
  });

  const script = document.createElement('script');
  script.src = 'boxing.js';
  script.onerror = () => fail('boxing.js is missing: build with tools/web.sh');
  document.body.appendChild(script);
})();
