// The page-side halves of the web host's C functions (linked with
// --js-library): the lasting storage (WebStorage.cpp) and the end of a run
// (WebMain.cpp).
mergeInto(LibraryManager.library, {
  // Mounts IndexedDB at `folder` and reads it in; _vx_storage_ready(1) when
  // it lasts, (0) when the browser refused it and the folder lives in memory.
  // The page's vexarisStorageProblem (shell.html) shows the notice, once.
  vx_storage_mount__deps: ["$FS"],
  vx_storage_mount: function (folder) {
    var path = UTF8ToString(folder);
    var state = Module.vexarisStorageState = { lasting: false, busy: false, again: false, told: false };
    state.problem = function (what) {
      state.lasting = false;
      if (state.told) return;
      state.told = true;
      if (Module.vexarisStorageProblem) Module.vexarisStorageProblem(what);
    };
    var done = function (lasting) { _vx_storage_ready(lasting ? 1 : 0); };
    try {
      FS.mkdirTree(path);
      if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      state.problem("refused");
      done(false);
      return;
    }
    FS.syncfs(true, function (error) {
      if (error) {
        state.problem("refused");
        done(false);
        return;
      }
      state.lasting = true;
      done(true);
    });
  },

  // Copies the folder's changes out; one asked for during a copy runs after it.
  vx_storage_flush__deps: ["$FS"],
  vx_storage_flush: function () {
    var state = Module.vexarisStorageState;
    if (!state || !state.lasting) return;
    if (state.busy) {
      state.again = true;
      return;
    }
    var run = function () {
      state.busy = true;
      state.again = false;
      FS.syncfs(false, function (error) {
        state.busy = false;
        if (error) {
          state.problem("full");
          return;
        }
        if (state.again) run();
      });
    };
    run();
  },

  // SDL2's audio calls dynCall from its page code; this build of emscripten
  // only links it in when something asks for it.
  vx_web_runtime__deps: ["$dynCall"],
  vx_web_runtime: function () {},

  // The page hears of a run's end: vexarisFinished(status, summary, frame times).
  vx_web_finished: function (status, summary, times) {
    if (Module.vexarisFinished) Module.vexarisFinished(status, UTF8ToString(summary), UTF8ToString(times));
  },
});
