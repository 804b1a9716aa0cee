"use strict";
// The settings and high scores in the browser's storage (IndexedDB, through emscripten's
// IDBFS, which names its database after the folder: the game's own), shared by every tab of
// the page. Each tab plays on its own copy of the folder; a tab's copy out and its copy in run
// one at a time across tabs (a Web Lock). When another tab has stored since this tab's folder
// was last in step, its file is copied in first and the game saves again over it by the
// desktop's rule for two copies of the game, so that no tab drops a row another one saved.
(() => {
  const folder = "/home/web_user/.config/zorubaton";
  const lockName = "zorubaton-store";
  // How many copies out every tab together has made: a tab in step knows the last one.
  const generationKey = "zorubaton-store-generation";
  const lockMs = 10000;
  const channel = "BroadcastChannel" in self ? new BroadcastChannel(lockName) : null;
  let inStep = null;  // the generation this tab's folder last matched
  let saves = 0;      // the game's saves so far
  let copied = 0;     // the saves the last copy out took
  let busy = false, again = false, merging = false;


  function generation() {
    try { return Number(localStorage.getItem(generationKey) || 0); } catch { return null; }
  }
  function nextGeneration() {
    try {
      const next = (generation() || 0) + 1;
      localStorage.setItem(generationKey, String(next));
      return next;
    } catch { return null; }
  }

  function syncfs(populate) {
    return new Promise((done, fail) => FS.syncfs(populate, (err) => (err ? fail(err) : done())));
  }

  // Runs `work` holding the lock every tab of the page shares; a lock not had in time fails.
  function locked(work) {
    if (!navigator.locks) return work();
    return navigator.locks.request(lockName, { signal: AbortSignal.timeout(lockMs) }, work)
      .catch((error) => {
        if (error.name === "TimeoutError" || error.name === "AbortError")
          throw new Error(zorTexts.text("lockTimedOut", lockMs / 1000));
        throw error;
      });
  }

  function detail(error) {
    return (error && (error.message || String(error))) || zorTexts.text("unknown");
  }

  // The other tab's file copied in; a save the game made meanwhile is made again over it.
  async function copyIn() {
    const before = saves;
    await syncfs(true);
    if (saves !== before || copied !== saves) {
      merging = true;
      try { Module._zor_merge_stored(); } finally { merging = false; }
    }
  }

  function copyOut() {
    if (busy) { again = true; return; }
    busy = true;
    locked(async () => {
      const now = generation();
      if (now === null || now !== inStep) await copyIn();
      const taking = saves;
      await syncfs(false);
      copied = taking;
      inStep = nextGeneration();
    }).then(() => {
      zorStoreSynced = copied;
      channel?.postMessage("stored");
    }, (error) => say(zorTexts.text("saveFailed", detail(error)))).finally(() => {
      busy = false;
      if (again) { again = false; copyOut(); }
    });
  }

  // Another tab stored: its file is copied in while this tab has nothing of its own to copy out.
  channel?.addEventListener("message", () => {
    if (busy || copied !== saves) return;
    locked(async () => {
      const now = generation();
      if (busy || copied !== saves || now === inStep) return;
      await copyIn();
      inStep = now;
    }).catch((error) => say(zorTexts.text("readFailed", detail(error))));
  });

  // For the page's tests: the game's saves, and how many of them have been stored.
  window.zorStoreAsked = 0;
  window.zorStoreSynced = 0;
  Module.zorStoreSaved = () => {
    if (merging) return;  // the copy out that asked for the merge takes it
    zorStoreAsked = ++saves;
    copyOut();
  };
  addEventListener("pagehide", () => { if (copied !== saves) copyOut(); });
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && copied !== saves) copyOut();
  });

  Module.preRun.push(() => {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("store");
    locked(async () => {
      await syncfs(true);
      inStep = generation();
    }).catch((error) => say(zorTexts.text("readFailed", detail(error))))
      .finally(() => removeRunDependency("store"));
  });
})();
