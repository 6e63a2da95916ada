// Part of the game's own script (--pre-js): the data directory in the browser's storage.
// Workers load this script too; only the page's thread has a document and mounts storage.
if (typeof document !== "undefined") {
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/bonquil");
    FS.mount(IDBFS, {}, "/bonquil");
    addRunDependency("bonquil-storage");
    FS.syncfs(true, function (err) {
      if (err) console.error("storage: the saved game could not be read: " + err);
      removeRunDependency("bonquil-storage");
    });
  });

  // One copy to the browser's storage at a time; a request meanwhile makes one more after it. A
  // file renamed between the copy's listing and its reading (an atomic save) fails the copy: it is
  // made again a moment later.
  var bonquilSyncing = false, bonquilSyncAgain = false, bonquilSyncFailures = 0;
  Module.bonquilSync = function () {
    if (bonquilSyncing) {
      bonquilSyncAgain = true;
      return;
    }
    bonquilSyncing = true;
    var started = Date.now();
    FS.syncfs(false, function (err) {
      bonquilSyncing = false;
      if (err) {
        if (++bonquilSyncFailures === 5) console.error("storage: the game could not be saved: " + err);
        setTimeout(Module.bonquilSync, 200);
        return;
      }
      bonquilSyncFailures = 0;
      Module.bonquilSyncedAt = started; // what was written before this time is kept
      if (bonquilSyncAgain) {
        bonquilSyncAgain = false;
        Module.bonquilSync();
      }
    });
  };
  // What the game calls on the page (web/page.js sets them; another page may leave them out).
  Module.bonquilFirstFrame = Module.bonquilFirstFrame || function () {};
  Module.bonquilQuit = Module.bonquilQuit || function () {};

  // A hidden page may be closed without another word: save now.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module.calledRun) Module.bonquilSync();
  });
}
