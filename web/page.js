// The page around the game: loads tallgrass.wasm and tallgrass.data with a progress bar, sizes the
// canvas, routes the program's output, and shows a readable panel when the game cannot start or
// ends with an error. The game talks back through `tallgrass` events on window.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const kMaxLines = 500;
  const kMaxSignals = 2000;

  // What the page saw, for whoever looks (the browser tests among them).
  const page = (window.tallgrassPage = {
    args: [],
    signals: [],
    output: [],
    firstFrameMs: null,
    fps: null,
    runtimeStartMs: null,
    exitMs: null,
    exitStatus: null,
    problem: null,
  });

  // `?args=--autoplay --role seeker` gives the program its command line; none plays the game.
  function commandLine() {
    const text = new URLSearchParams(location.search).get('args');
    return text ? text.split(/\s+/).filter((a) => a.length > 0) : [];
  }

  // The drawing buffer follows the canvas's CSS box at the device's pixel ratio, so the game
  // draws sharp on a phone and reads the new size on its next frame.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(box.width * ratio));
    const h = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }

  function keep(line) {
    page.output.push(line);
    if (page.output.length > kMaxLines) page.output.splice(0, page.output.length - kMaxLines);
  }

  // --- Loading bar ---------------------------------------------------------------------------

  const downloads = { wasm: { loaded: 0, total: 0 }, data: { loaded: 0, total: 0 } };

  function setLoading(percent, text) {
    $('loading-fill').style.width = `${Math.max(0, Math.min(100, percent))}%`;
    $('loading-text').textContent = text;
  }

  function showDownloadProgress() {
    let loaded = 0, total = 0;
    for (const d of Object.values(downloads)) {
      loaded += d.loaded;
      total += Math.max(d.total, d.loaded);
    }
    // Known sizes give a true percentage; a host that compresses on the fly hides them.
    const percent = total > 0 ? Math.floor((100 * loaded) / total) : 0;
    setLoading(percent, percent < 100 ? `Loading… ${percent}%` : 'Starting…');
  }

  function hideLoading() {
    $('loading').classList.add('done');
  }

  // --- The panel for what went wrong ---------------------------------------------------------

  function showMessage(title, text, opts = {}) {
    hideLoading();
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    const out = $('message-output');
    const lines = opts.withOutput ? page.output.join('\n').trim() : '';
    out.textContent = lines;
    out.hidden = lines.length === 0;
    const button = $('message-reload');
    button.textContent = opts.buttonText || 'Reload';
    button.onclick = opts.onButton || (() => location.reload());
    $('message').hidden = false;
  }

  function fail(title, text, opts = {}) {
    if (page.problem) return;
    page.problem = { title, text };
    showMessage(title, text, opts);
  }

  // --- Downloads: both start at once; the wasm compiles as it arrives ------------------------

  async function fetchCounted(url, entry) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    const length = Number(response.headers.get('Content-Length')) || 0;
    entry.total = response.headers.get('Content-Encoding') ? 0 : length;
    if (!response.body) {
      const bytes = await response.arrayBuffer();
      entry.loaded = bytes.byteLength;
      showDownloadProgress();
      return new Response(bytes, { headers: response.headers });
    }
    const counted = response.body.pipeThrough(
      new TransformStream({
        transform(chunk, controller) {
          entry.loaded += chunk.byteLength;
          showDownloadProgress();
          controller.enqueue(chunk);
        },
      })
    );
    return new Response(counted, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }

  function compileWasm() {
    return fetchCounted('tallgrass.wasm', downloads.wasm).then((response) => {
      if (WebAssembly.compileStreaming && /application\/wasm/.test(response.headers.get('Content-Type')))
        return WebAssembly.compileStreaming(response);
      // A host that serves .wasm under another type: compile from the bytes.
      return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
  }

  function start() {
    page.args = commandLine();
    const wasm = compileWasm();
    const data = fetchCounted('tallgrass.data', downloads.data).then((r) => r.arrayBuffer());
    let dataBuffer = null;

    window.Module = {
      canvas,
      arguments: page.args,
      print(line) {
        keep(line);
        console.log(line);
      },
      // The program's ordinary stderr (warnings, the usage) is not a page error.
      printErr(line) {
        keep(line);
        console.warn(line);
      },
      setStatus(text) {
        if (text && !page.runtimeStartMs) $('loading-text').textContent = text.replace(/\.\.\.$/, '…');
      },
      instantiateWasm(imports, success) {
        wasm
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => success(instance, module)))
          .catch((e) =>
            fail('Tallgrass could not start', `The game's code did not load (${e.message || e}). Reload to try again.`)
          );
        return {};
      },
      getPreloadedPackage() {
        const b = dataBuffer;
        dataBuffer = null;
        return b;
      },
      onRuntimeInitialized() {
        page.runtimeStartMs = performance.now();
        setLoading(100, 'Starting…');
      },
      onExit(status) {
        page.exitStatus = status;
        page.exitMs = performance.now();
        if (page.problem) return;
        if (status !== 0)
          showMessage('Tallgrass stopped', `The game ended with exit status ${status}.`, { withOutput: true });
        // A run given a command line (a headless match) has its say; a player's Quit just ends.
        else
          showMessage('Tallgrass has ended', 'Reload to play again.', {
            withOutput: page.args.length > 0,
            buttonText: 'Play again',
          });
      },
      onAbort(what) {
        fail('Tallgrass stopped', `The game stopped on an internal error: ${what}`, { withOutput: true });
      },
    };

    data
      .then((bytes) => {
        if (page.problem) return;
        dataBuffer = bytes;
        const script = document.createElement('script');
        script.src = 'tallgrass.js';
        script.onerror = () =>
          fail('Tallgrass could not start', "The game's script did not load. Check the connection and reload.");
        document.body.appendChild(script);
      })
      .catch((e) =>
        fail('Tallgrass could not start', `The game's files did not load (${e.message || e}). Check the connection and reload.`)
      );
    wasm.catch((e) =>
      fail('Tallgrass could not start', `The game's code did not load (${e.message || e}). Reload to try again.`)
    );
  }

  // --- What the game calls -------------------------------------------------------------------

  // A photo the game wrote to its in-memory files becomes a download.
  window.tallgrassDownload = function (path, name) {
    try {
      const fs = window.FS || (window.Module && window.Module.FS);
      const bytes = fs.readFile(path);
      const file = name || String(path).split('/').pop();
      const type = /\.png$/i.test(file) ? 'image/png' : 'application/octet-stream';
      const url = URL.createObjectURL(new Blob([bytes], { type }));
      const a = document.createElement('a');
      a.href = url;
      a.download = file;
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      return true;
    } catch (e) {
      console.warn(`tallgrass: the photo ${path} could not be downloaded: ${e.message || e}`);
      return false;
    }
  };

  // Browsers may refuse fullscreen (no recent touch, an iPhone): the game goes on as it was.
  window.tallgrassFullscreen = function (on) {
    const d = document, el = d.documentElement;
    const quiet = (p) => p && p.catch && p.catch(() => {});
    try {
      if (on) {
        const request = el.requestFullscreen || el.webkitRequestFullscreen;
        if (request) quiet(request.call(el, { navigationUI: 'hide' }));
      } else if (d.fullscreenElement || d.webkitFullscreenElement) {
        quiet((d.exitFullscreen || d.webkitExitFullscreen).call(d));
      }
    } catch (e) {
      // refused: nothing to undo
    }
  };

  window.addEventListener('tallgrass', (event) => {
    const detail = event.detail || {};
    const firstFrame = detail.signal === 'first-frame';
    if (firstFrame && detail.ms === undefined) detail.ms = performance.now();  // since the page began
    page.signals.push(Object.assign({ at: performance.now() }, detail));
    if (page.signals.length > kMaxSignals) page.signals.splice(0, page.signals.length - kMaxSignals);
    if (detail.signal === 'ready') setLoading(100, 'Starting…');
    if (firstFrame && page.firstFrameMs === null) {
      page.firstFrameMs = detail.ms;
      hideLoading();
    }
    if (detail.signal === 'fps') page.fps = Number(detail.value);
  });

  window.addEventListener('error', (event) => {
    if (page.runtimeStartMs !== null && page.exitStatus === null)
      fail('Tallgrass stopped', `The game stopped on an error: ${event.message}`, { withOutput: true });
  });

  // --- Before anything loads -----------------------------------------------------------------

  function hasWebGL2() {
    try {
      const gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return false;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  function hasIndexedDB() {
    try {
      return typeof window.indexedDB === 'object' && window.indexedDB !== null;
    } catch (e) {
      return false;  // some browsers throw on access when storage is blocked
    }
  }

  fitCanvas();
  if (window.ResizeObserver) new ResizeObserver(fitCanvas).observe(canvas);
  window.addEventListener('resize', fitCanvas);
  window.addEventListener('orientationchange', fitCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitCanvas);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', () => {
      // A new build is looked for at every visit, not once a day: its worker then takes over
      // the cache at once, and the next visit plays it.
      navigator.serviceWorker
        .register('sw.js')
        .then((registration) => registration.update().catch(() => {}))
        .catch((e) => console.warn(`tallgrass: no offline copy: ${e.message || e}`));
    });
  }

  const headless = commandLine().includes('--headless');
  if (!headless && !hasWebGL2()) {
    fail(
      'Tallgrass needs WebGL 2',
      'This browser cannot draw the game: WebGL 2 is missing or switched off. ' +
        'Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.'
    );
  } else if (!hasIndexedDB()) {
    showMessage(
      'Your progress will not be kept',
      'This browser offers the page no storage (IndexedDB is unavailable, as in some private modes): ' +
        'the game plays, but your Level and settings are lost when the page closes.',
      {
        buttonText: 'Play anyway',
        onButton: () => {
          $('message').hidden = true;
          $('loading').classList.remove('done');
          start();
        },
      }
    );
  } else {
    start();
  }
})();
