"use strict";
// The page's load: the program and what its first screen needs are fetched at once under one
// progress bar (the program compiled as it arrives); the tune only after the first frame, so it
// never delays it. build.js gives each file's size.
var Module = window.Module || {};
(() => {
  const { sizes, version } = window.zorBuild;
  const of = (url) => `${url}?v=${version}`;
  // Each file's address on the site and its place in the game's file system: the effects
  // beside the program, the fonts where the game's font table looks on the page. To play with
  // the original IPA fonts, add them here at their packages' paths (fonts/README.txt).
  const early = [
    ["media/snd.wav", "/snd.wav"], ["media/boo.wav", "/boo.wav"],
    ["media/music1.mid", "/music1.mid"],
    ["fonts/zorubaton-gothic.ttf", "/fonts/zorubaton-gothic.ttf"],
    ["fonts/zorubaton-pgothic.ttf", "/fonts/zorubaton-pgothic.ttf"],
    ["fonts/zorubaton-mincho.ttf", "/fonts/zorubaton-mincho.ttf"],
  ];
  const late = [["media/music1.ogg", "/music1.ogg"]];
  const total = ["zorubaton.wasm", ...early.map(([url]) => url)]
    .reduce((sum, url) => sum + (sizes[url] || 0), 0);
  let arrived = 0;

  function progress() {
    const bar = document.getElementById("progress");
    if (!bar) return;
    bar.value = Math.min(1, arrived / total);
    document.getElementById("progress-text").textContent =
      zorTexts.text("loadingPercent", Math.min(100, Math.floor(100 * arrived / total)));
  }

  function failed(url, error) {
    Module.zorLoadFailed?.(zorTexts.text("cannotLoad", url, error.message || error));
  }

  // The response's body as a stream that moves the progress bar as it arrives.
  async function counted(url, type) {
    const response = await fetch(of(url));
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const reader = response.body.getReader();
    const body = new ReadableStream({
      async pull(into) {
        const { done, value } = await reader.read();
        if (done) { into.close(); return; }
        arrived += value.length;
        progress();
        into.enqueue(value);
      },
    });
    return new Response(body, { headers: { "Content-Type": type } });
  }

  const wasm = counted("zorubaton.wasm", "application/wasm");
  const files = Promise.all(early.map(async ([url, path]) => {
    try {
      const response = await counted(url, "application/octet-stream");
      return [path, new Uint8Array(await response.arrayBuffer())];
    } catch (error) {
      failed(url, error);
      throw error;
    }
  }));

  Module.instantiateWasm = (imports, done) => {
    wasm.then((response) => WebAssembly.instantiateStreaming(response, imports))
      .then((made) => done(made.instance, made.module))
      .catch((error) => failed("zorubaton.wasm", error));
    return {};
  };
  Module.preRun = [...(Module.preRun || []), () => {
    addRunDependency("files");
    files.then((list) => {
      for (const [path, bytes] of list) {
        FS.mkdirTree(path.slice(0, path.lastIndexOf("/")) || "/");
        FS.writeFile(path, bytes);
      }
      removeRunDependency("files");
    }, () => {});
  }];

  // Called at the first frame: the rest comes now, into the file system as each arrives, and
  // the service worker that keeps the site for a load with the network gone.
  let lateStarted = false;
  Module.zorFetchLate = () => {
    if (lateStarted) return;
    lateStarted = true;
    navigator.serviceWorker?.register("sw.js").catch((error) => {
      console.log(`the page is not kept for offline play: ${error.message || error}`);
    });
    for (const [url, path] of late) {
      fetch(of(url)).then((response) => {
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        return response.arrayBuffer();
      }).then((bytes) => {
        FS.writeFile(path, new Uint8Array(bytes));
        window.zorLateArrived = (window.zorLateArrived || 0) + 1;
      }, (error) => failed(url, error));
    }
  };
})();
