// The page around the game in the browser: the command line from the page's address, the canvas
// laid out as a portrait screen, the loading bar, the save folder kept in the browser's
// IndexedDB, and the sound unlocked by the first touch. Runs before the game starts.

(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var statusText = document.getElementById('status');
  var fill = document.getElementById('fill');
  var stage = document.getElementById('stage');

  // The command line. "?watch=greedy" plays autoplay runs in place of the game ("&runs=N" of
  // them), with the page's own progress; "?sim=greedy" runs them headless as fast as the page
  // can, from a fresh progress that is not kept (their result lines go to the console);
  // "&seed=N" fixes the random seed. The game's own option parser checks every value.
  var query = new URLSearchParams(window.location.search);
  var args = ['play', '--data-dir', '/saves'];
  if (query.has('watch')) {
    args = ['watch', '--policy', query.get('watch') || 'greedy', '--runs', query.get('runs') || '1', '--events',
      '--window', '540x960', '--data-dir', '/saves'];
  } else if (query.has('sim')) {
    args = ['sim', '--policy', query.get('sim') || 'greedy', '--runs', query.get('runs') || '1'];
  }
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  args.push('--assets-root', '/assets');

  // Portrait: the full height of the stage, as wide as the screen up to 9:16, centred (bars at
  // the sides on wide screens). The game draws at this size times the device pixel ratio.
  function layout() {
    var style = window.getComputedStyle(stage);
    var width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    var height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    width = Math.max(1, Math.floor(Math.min(width, height * 9 / 16)));
    height = Math.max(1, Math.floor(height));
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  }
  layout();
  window.addEventListener('resize', layout);

  function showStatus(text, fraction) {
    statusText.textContent = text;
    fill.style.width = Math.round(100 * Math.max(0, Math.min(1, fraction))) + '%';
  }

  // The save folder: memory, filled from IndexedDB before the game starts and copied back after
  // every save (Module.persistDataFolder, called by the game). One copy runs at a time, in one
  // database transaction; a save during a copy is taken by one more copy after it.
  var copying = false;
  var copyAgain = false;
  function persistDataFolder() {
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error('Encore: the progress could not be stored in the browser: ' + error);
      if (copyAgain) {
        copyAgain = false;
        persistDataFolder();
      }
    });
  }

  // The sound starts suspended until the player touches the page.
  function unlockSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
    document.addEventListener(name, unlockSound, true);
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    loading.classList.add('failed');
    loading.style.display = '';
    showStatus('The graphics were lost: reload the page', 0);
  });

  Module.arguments = args;
  Module.canvas = canvas;
  Module.persistDataFolder = persistDataFolder;
  /** True while progress is still being copied to the browser's storage. */
  Module.storingProgress = function () { return copying || copyAgain; };
  Module.setStatus = function (text) {
    // "Downloading data... (loaded/total)" while the data arrives.
    var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (parts) showStatus('Loading', Number(parts[1]) / Number(parts[2]));
    else if (text) showStatus('Starting', 1);
  };
  // The data loader has added its own steps already: ours go beside them.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/saves');
    FS.mount(IDBFS, {}, '/saves');
    addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) console.error('Encore: the stored progress could not be read: ' + error);
      removeRunDependency('saves');
    });
  });
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    loading.style.display = 'none';
  });
  Module.onAbort = function (what) {
    loading.classList.add('failed');
    loading.style.display = '';
    showStatus('Encore stopped: ' + what, 0);
  };
})();
