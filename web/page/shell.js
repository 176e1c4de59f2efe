// Starts the game in the page: the player's folder from IndexedDB (one tab at a time), the
// page's options as arguments, the folder written back after every store write, and the
// browser's own gestures kept off the game. ?script=NAME runs an automation script instead
// (headless, on a folder in memory): window.cellwrightReadFile(path) reads what it wrote
// (base64 or null), window.cellwrightDone is its exit code.
(function () {
  "use strict";
  // Marks of the start-up (performance.getEntriesByType("mark")): cw-shell, cw-wasm (compiled
  // and instantiated), cw-runtime, cw-store (the folder read), cw-main, cw-first-frame.
  performance.mark("cw-shell");
  if (WebAssembly.instantiateStreaming) {
    const streaming = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = (source, imports) =>
      streaming(source, imports).then((r) => { performance.mark("cw-wasm"); return r; });
  }
  const DATA = "/data";
  const LOCK = "cellwright-game";
  const TAKE_BACK = "cellwright-take-back";
  const SYNC_DELAY_MS = 200;
  const params = new URLSearchParams(location.search);
  const script = params.get("script");
  const canvas = document.getElementById("canvas");
  const note = document.getElementById("note");
  let started = false;
  let yielded = false;
  let releaseLock = null;

  function showNote(text, button, onClick, seconds) {
    note.textContent = text;
    if (button) {
      const b = document.createElement("button");
      b.textContent = button;
      b.onclick = onClick;
      note.appendChild(document.createElement("br"));
      note.appendChild(b);
    }
    note.style.display = "block";
    if (seconds) {
      setTimeout(() => { note.style.display = "none"; }, seconds * 1000);
    }
  }

  // --- the folder in IndexedDB: loaded before main, written back coalesced
  let syncTimer = 0;
  let syncing = false;
  let syncAgain = false;
  function syncNow() {
    if (syncTimer) { clearTimeout(syncTimer); syncTimer = 0; }
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    try {
      Module.FS.syncfs(false, (err) => {
        syncing = false;
        if (err) {
          console.error("cellwright: progress not written to IndexedDB: " + err);
          showNote("Progress could not be saved in this browser (storage full or refused).", null, null, 4);
        }
        if (syncAgain) { syncAgain = false; syncNow(); }
      });
    } catch (e) {
      syncing = false;
      console.error("cellwright: IndexedDB write failed: " + e);
      showNote("Progress could not be saved in this browser (storage full or refused).", null, null, 4);
    }
  }
  function syncSoon() {
    if (!syncTimer) { syncTimer = setTimeout(() => { syncTimer = 0; syncNow(); }, SYNC_DELAY_MS); }
  }

  function args() {
    const out = [];
    if (params.get("size")) { out.push("--size", params.get("size")); }
    if (params.get("lang")) { out.push("--lang", params.get("lang")); }
    if (params.get("renderer") === "software") { out.push("--software"); }
    if (script) { out.push("--script", "/script.txt"); }
    return out;
  }

  function mountData(loaded) {
    const done = () => { performance.mark("cw-store"); loaded(); };
    const FS = Module.FS;
    FS.mkdir(DATA);
    if (script) { done(); return; }  // a script's folder stays in memory
    try {
      FS.mount(Module.IDBFS, {}, DATA);
      FS.syncfs(true, (err) => {
        if (err) {
          console.error("cellwright: IndexedDB not readable: " + err);
          showNote("Saved progress could not be read in this browser; playing without it.", null, null, 4);
        }
        done();
      });
    } catch (e) {
      console.error("cellwright: IndexedDB not available: " + e);
      done();
    }
  }

  // --- one tab plays; another asks it to yield
  const channel = "BroadcastChannel" in self ? new BroadcastChannel(LOCK) : null;
  if (channel) {
    channel.onmessage = (e) => {
      if (e.data === "take-over" && started && !yielded) {
        yielded = true;
        Module._cw_web_yield();
        syncNow();
        const free = () => { if (syncing || syncTimer) { setTimeout(free, 50); return; } if (releaseLock) releaseLock(); };
        free();
        // Playing here again takes the game back: the page starts anew and asks at once.
        showNote("Cellwright is now open in another tab.", "Play here", () => {
          try { sessionStorage.setItem(TAKE_BACK, "1"); } catch (err) { /* asked again */ }
          location.reload();
        });
      }
    };
  }
  function withLock(start) {
    if (!navigator.locks) { start(); return; }
    let takeBack = false;
    try { takeBack = sessionStorage.getItem(TAKE_BACK) === "1"; sessionStorage.removeItem(TAKE_BACK); } catch (err) { /* no storage */ }
    navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
      if (!lock) {
        const takeOver = () => {
          note.style.display = "none";
          if (channel) channel.postMessage("take-over");
          navigator.locks.request(LOCK, () => new Promise((resolve) => { releaseLock = resolve; start(); }));
        };
        if (takeBack) takeOver();
        else showNote("Cellwright is open in another tab.", "Play here", takeOver);
        return null;
      }
      return new Promise((resolve) => { releaseLock = resolve; start(); });
    });
  }

  window.cellwrightDump = function () {
    return started ? JSON.parse(Module.UTF8ToString(Module._cw_web_dump())) : null;
  };

  window.cellwrightReadFile = function (path) {
    try {
      const bytes = Module.FS.readFile(path);
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return btoa(text);
    } catch (e) {
      return null;
    }
  };

  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    arguments: [],
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    cellwrightStoreWritten: syncSoon,
    cellwrightStarted: () => {
      started = true;
      window.cellwrightStarted = performance.now();
      // The browser's back goes to the game first; on the main menu it leaves the page.
      history.pushState({ cellwright: true }, "");
      window.addEventListener("popstate", () => {
        if (!yielded && Module._cw_web_back()) history.pushState({ cellwright: true }, "");
        else history.back();
      });
    },
    preRun: [],
    // The file system exists before the program is compiled: the folder is read meanwhile.
    preInit: [() => { fsReady = true; readFolder(); makeGLContext(); }],
    onRuntimeInitialized: function () {
      performance.mark("cw-runtime");
      programReady = true;
      runMain();
    },
  };

  // Making the WebGL context takes a good part of the start: it is made while the program
  // compiles, with the attributes SDL's renderer asks, which then gets this one.
  function makeGLContext() {
    if (script || params.get("renderer") === "software") return;
    try {
      canvas.getContext("webgl", { alpha: true, depth: true, stencil: true, antialias: false });
    } catch (e) { /* SDL asks again and falls back */ }
  }

  // main() runs once the program is ready and the player's folder is read; the folder is
  // read as soon as this tab may (it holds the lock) and the file system exists.
  let fsReady = false;
  let mayRead = false;
  let reading = false;
  let folderRead = false;
  let programReady = false;
  function readFolder() {
    if (!fsReady || !mayRead || reading) return;
    reading = true;
    mountData(() => { folderRead = true; runMain(); });
  }
  function runMain() {
    if (!programReady || !folderRead) return;
    if (script) {
      fetch(script).then((r) => { if (!r.ok) throw new Error(r.status); return r.text(); })
        .then((text) => { Module.FS.writeFile("/script.txt", text); Module.callMain(args()); })
        .catch((e) => { console.error("cellwright: no script " + script + ": " + e); window.cellwrightDone = 2; });
    } else {
      performance.mark("cw-main");
      Module.callMain(args());
    }
  }
  const mayStart = () => { mayRead = true; readFolder(); };
  if (script) { mayStart(); } else { withLock(mayStart); }

  // --- the page hidden or closed: everything written at once
  document.addEventListener("visibilitychange", () => {
    if (!started || yielded) return;
    if (document.visibilityState === "hidden") { Module._cw_web_hidden(); syncNow(); }
    else { Module._cw_web_shown(); }
  });
  window.addEventListener("pagehide", () => {
    if (started && !yielded) { Module._cw_web_hidden(); syncNow(); }
  });

  // --- the browser's gestures stay off the game; text pasted reaches its clipboard
  const stop = (e) => e.preventDefault();
  for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick", "selectstart", "contextmenu"]) {
    document.addEventListener(type, stop, { passive: false });
  }
  document.addEventListener("wheel", (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });
  document.addEventListener("paste", (e) => {
    const text = e.clipboardData ? e.clipboardData.getData("text") : "";
    if (started && text) Module.ccall("cw_web_paste", null, ["string"], [text]);
  });
  canvas.addEventListener("pointerdown", () => {
    canvas.focus();
    // The clipboard is read for the game's paste only where the player has allowed it.
    if (started && navigator.permissions && navigator.clipboard && navigator.clipboard.readText) {
      navigator.permissions.query({ name: "clipboard-read" }).then((p) => {
        if (p.state !== "granted") return;
        return navigator.clipboard.readText().then((text) => {
          if (text) Module.ccall("cw_web_paste", null, ["string"], [text]);
        });
      }).catch(() => {});
    }
  });

  if (!script && "serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("cellwright: no offline copy: " + e));
  }

  const program = document.createElement("script");
  program.src = "cellwright.js";
  document.body.appendChild(program);
})();
