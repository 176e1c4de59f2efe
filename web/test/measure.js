// Figures of the web build in the machine's Chromium (headless, software GL), printed, not
// asserted:
//   node web/test/measure.js WEB_DIR [startup|frames|redraw]... [--runs N] [--software]
//     [--scale N] [--profile FILE]
// startup: from the page's start to its first frame, in phases, on a fresh profile each run
//   (nothing cached), from a local server.
// frames:  a 12x12 level with every note in every open cell, then the selection walked
//   one cell per frame: the time of each frame's callback and the gaps between frames
//   (--profile FILE: the page's CPU profile of that walk, for Chromium's DevTools).
// redraw:  the same board with a note toggled every frame for 5 s: the intervals between frame
//   callbacks and between the game's frames presented (from a trace), against the browser's
//   pace with the game idle and with a bare canvas of the same size cleared every frame.
// --scale N: the device pixel ratio (3 unless given).
// --software: the page drawn by the software renderer instead of WebGL.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { sleep, serve, launch, phonePage, started, dump, waitScene, tapText } = require("./page");

const argv = process.argv.slice(2);
const webDir = path.resolve(argv[0] || "build/web");
const runsAt = argv.indexOf("--runs");
const runs = runsAt >= 0 ? Number(argv[runsAt + 1]) : 5;
const profileAt = argv.indexOf("--profile");
const profileOut = profileAt >= 0 ? argv[profileAt + 1] : "";
const scaleAt = argv.indexOf("--scale");
const scale = scaleAt >= 0 ? Number(argv[scaleAt + 1]) : 3;
const query = argv.includes("--software") ? "?renderer=software" : "";
const wanted = argv.slice(1).filter((a, i, all) => !a.startsWith("--") && !["--runs", "--profile", "--scale"].includes(all[i - 1]));
const parts = wanted.length ? wanted : ["startup", "frames"];
const work = fs.mkdtempSync(path.join(os.tmpdir(), "cellwright-measure-"));

// The phone's page, at another device pixel ratio when asked.
async function openPage(browser) {
  const page = await phonePage(browser);
  if (scale !== 3) {
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  }
  return page;
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };
const ms = (x) => (x === undefined ? "-" : x.toFixed(0)).padStart(6);

// Milliseconds from the page's start (performance.timeOrigin).
const PHASES = [
  ["js", "cellwright.js downloaded"],
  ["data", "cellwright.data downloaded"],
  ["wasmLoad", "cellwright.wasm downloaded"],
  ["cw-wasm", "wasm compiled and instantiated"],
  ["cw-runtime", "runtime ready (assets in place)"],
  ["cw-store", "player's folder read from IndexedDB"],
  ["cw-main", "main() called"],
  ["started", "main() returned (game launched)"],
  ["cw-first-frame", "first frame drawn"],
];

async function startupRun(base, i) {
  const browser = await launch(path.join(work, "profile-start-" + i));
  try {
    const page = await openPage(browser);
    await page.goto(base + "/index.html" + query);
    await page.waitForFunction(() => performance.getEntriesByName("cw-first-frame").length > 0,
      { timeout: 60000 });
    return await page.evaluate(() => {
      const t = {};
      for (const m of performance.getEntriesByType("mark")) t[m.name] = m.startTime;
      for (const r of performance.getEntriesByType("resource")) {
        const name = r.name.split("/").pop();
        if (name === "cellwright.js") t.js = r.responseEnd;
        if (name === "cellwright.data") t.data = r.responseEnd;
        if (name === "cellwright.wasm") t.wasmLoad = r.responseEnd;
      }
      t.started = window.cellwrightStarted;
      return t;
    });
  } finally { await browser.close(); }
}

async function startup(base) {
  console.log(`first frame, ${runs} runs on a fresh profile (ms from the page's start)`);
  const rows = [];
  for (let i = 0; i < runs; i++) rows.push(await startupRun(base, i));
  console.log("  " + "phase".padEnd(40) + rows.map((_, i) => ("run " + (i + 1)).padStart(6)).join("") + "median".padStart(8));
  for (const [key, label] of PHASES) {
    const xs = rows.map((r) => r[key]);
    const known = xs.filter((x) => x !== undefined);
    console.log("  " + label.padEnd(40) + xs.map(ms).join("") + "  " + ms(known.length ? median(known) : undefined));
  }
}

// Every frame callback's time and the gap since the one before, while window.cwRecord is set.
function recordFrames() {
  window.cwFrames = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.cwRaf = raf;
  window.requestAnimationFrame = (cb) => raf((stamp) => {
    const begin = performance.now();
    cb(stamp);
    if (window.cwRecord) window.cwFrames.push([stamp, performance.now() - begin]);
  });
}

// The texts shown in the board's cells (numbers and notes).
function cellTextCount(d) {
  const inside = new Set(d.nodes.filter((n) => n.class === "GridNode").map((n) => n.id));
  let texts = 0;
  for (const n of d.nodes) {
    if (inside.has(n.parent)) { inside.add(n.id); if (n.visible && n.text) texts++; }
  }
  return texts;
}

// A 12x12 level with every note in every open cell; the page's node dump of it.
async function allNotesBoard(page, base) {
  await page.evaluateOnNewDocument(recordFrames);
  await started(page, base, query);
  await tapText(page, "12×12");
  await waitScene(page, "LevelScene");
  await tapText(page, "1");
  await waitScene(page, "GameScene");
  await sleep(500);
  await page.evaluate(() => document.getElementById("canvas").focus());
  // Notes mode, then every number in every cell, row by row (the selection wraps).
  await page.keyboard.press("n");
  const keys = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c"];
  for (let row = 0; row < 12; row++) {
    for (let col = 0; col < 12; col++) {
      for (const k of keys) await page.keyboard.press(k);
      await page.keyboard.press("ArrowRight");
    }
    await page.keyboard.press("ArrowDown");
  }
  await sleep(1000);
  return dump(page);
}

async function frames(base) {
  const browser = await launch(path.join(work, "profile-frames"));
  try {
    const page = await openPage(browser);
    const d = await allNotesBoard(page, base);
    const shown = d.nodes.filter((n) => n.visible && n.class).map((n) => n.class);
    // The selection walked one cell per frame, redrawing the board each time.
    const cdp = profileOut ? await page.target().createCDPSession() : null;
    if (cdp) { await cdp.send("Profiler.enable"); await cdp.send("Profiler.start"); }
    await page.evaluate(() => { window.cwRecord = true; });
    for (let i = 0; i < 144; i++) {
      await page.keyboard.press(i % 12 === 11 ? "ArrowDown" : "ArrowRight");
      await sleep(20);
    }
    await sleep(1500);  // the clock's ticks with nothing else moving
    const rec = await page.evaluate(() => { window.cwRecord = false; return window.cwFrames; });
    if (cdp) {
      const { profile } = await cdp.send("Profiler.stop");
      fs.writeFileSync(profileOut, JSON.stringify(profile));
      console.log("CPU profile of the walk written to " + profileOut);
    }
    const work = rec.map((r) => r[1]);
    const gaps = rec.slice(1).map((r, i) => r[0] - rec[i][0]).filter((g) => g < 100);
    console.log(`12x12 with every note (${cellTextCount(d)} texts in the cells, ${shown.length} nodes shown), ` +
      `${rec.length} frames while the selection moves:`);
    console.log(`  frame callback  median ${work.length ? median(work).toFixed(1) : "-"} ms, ` +
      `95% ${work.length ? quantile(work, 0.95).toFixed(1) : "-"} ms, most ${work.length ? Math.max(...work).toFixed(1) : "-"} ms`);
    console.log(`  gap between frames (back to back)  median ${gaps.length ? median(gaps).toFixed(1) : "-"} ms, ` +
      `most ${gaps.length ? Math.max(...gaps).toFixed(1) : "-"} ms; over 16.7 ms: ${work.filter((w) => w > 16.7).length}`);
  } finally { await browser.close(); }
}

// In the page, for `seconds`: every frame a key that changes the board (a note of the
// selected cell toggled), so the game draws every frame; the frame callbacks' stamps.
function driveFrames(seconds, key, code, keyCode) {
  return new Promise((resolve) => {
    const stamps = [];
    const init = { key, code, keyCode, which: keyCode, bubbles: true, cancelable: true };
    const tick = (stamp) => {
      stamps.push(stamp);
      if (key) for (const type of ["keydown", "keyup"]) window.dispatchEvent(new KeyboardEvent(type, init));
      if (stamps.length === 1 || stamp - stamps[0] < seconds * 1000) window.cwRaf(tick);
      else resolve(stamps);
    };
    window.cwRaf(tick);
  });
}

// Presented and dropped frames of the compositor, from Chromium's frame reporter in a trace.
function presentedFrames(trace) {
  const events = JSON.parse(Buffer.from(trace).toString("utf8")).traceEvents || [];
  const states = {};
  const presented = [];
  for (const e of events) {
    if (e.name !== "PipelineReporter" || e.ph !== "b") continue;
    const r = (e.args && (e.args.frame_reporter || e.args.chrome_frame_reporter)) || {};
    const state = r.state || "unknown";
    states[state] = (states[state] || 0) + 1;
    // A main frame's update (the game's drawing) on the screen.
    if (state === "STATE_PRESENTED_ALL") presented.push(e.ts);
  }
  return { states, presented: presented.sort((x, y) => x - y) };
}

function intervals(label, gaps) {
  if (!gaps.length) { console.log(`  ${label}: none`); return; }
  console.log(`  ${label}: ${gaps.length}, median ${median(gaps).toFixed(1)} ms, ` +
    `95% ${quantile(gaps, 0.95).toFixed(1)} ms, most ${Math.max(...gaps).toFixed(1)} ms; ` +
    `over 16.7 ms (a frame missed, 18 ms and more): ${gaps.filter((g) => g >= 18).length}`);
}

// The frame rate delivered on the 12x12 board with every note while it changes every frame.
async function redraw(base) {
  const seconds = 5;
  const browser = await launch(path.join(work, "profile-redraw"));
  try {
    const page = await openPage(browser);
    await allNotesBoard(page, base);
    // The browser's own pace first: the same loop with the game idle.
    const idle = await page.evaluate(driveFrames, 2, "", "", 0);
    await page.tracing.start({ categories: ["benchmark", "cc", "viz",
      "disabled-by-default-devtools.timeline.frame"] });
    await page.evaluate(() => { window.cwFrames = []; window.cwRecord = true; });
    const stamps = await page.evaluate(driveFrames, seconds, "1", "Digit1", 49);
    const rec = await page.evaluate(() => { window.cwRecord = false; return window.cwFrames; });
    const trace = await page.tracing.stop();
    const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
    const work = rec.map((r) => r[1]);
    const gameGaps = rec.slice(1).map((r, i) => r[0] - rec[i][0]);
    console.log(`12x12 with every note, a note toggled every frame for ${seconds} s ` +
      `(${stamps.length} frames, the game drew ${rec.length}):`);
    intervals("idle board, frame callback to frame callback", idle.slice(1).map((t, i) => t - idle[i]));
    intervals("frame callback to frame callback", gaps);
    intervals("game's frame to game's frame", gameGaps);
    console.log(`  game's frame callback  median ${median(work).toFixed(1)} ms, ` +
      `95% ${quantile(work, 0.95).toFixed(1)} ms, most ${Math.max(...work).toFixed(1)} ms`);
    const { states, presented } = presentedFrames(trace);
    console.log("  compositor frames: " + (Object.keys(states).length
      ? Object.entries(states).map(([k, n]) => `${k.replace("STATE_", "").toLowerCase()} ${n}`).join(", ")
      : "none reported"));
    intervals("game's update presented to presented", presented.slice(1).map((t, i) => (t - presented[i]) / 1000));
    // The browser alone: a bare WebGL canvas of the same size cleared to a new colour every frame.
    await page.goto("about:blank");
    await page.evaluate(() => {
      window.cwRaf = window.requestAnimationFrame.bind(window);
      document.body.style.margin = "0";
      const c = document.createElement("canvas");
      c.style.cssText = "width:100vw;height:100vh;display:block";
      c.width = innerWidth * devicePixelRatio;
      c.height = innerHeight * devicePixelRatio;
      document.body.appendChild(c);
      const gl = c.getContext("webgl", { alpha: true, depth: true, stencil: true, antialias: false });
      let i = 0;
      const paint = () => { gl.clearColor((i++ % 2) * 0.5, 0.3, 0.6, 1); gl.clear(gl.COLOR_BUFFER_BIT); window.cwRaf(paint); };
      window.cwRaf(paint);
    });
    const bare = await page.evaluate(driveFrames, 3, "", "", 0);
    intervals("bare canvas cleared every frame, frame callback to frame callback",
      bare.slice(1).map((t, i) => t - bare[i]));
  } finally { await browser.close(); }
}

(async () => {
  const server = await serve(webDir);
  const base = "http://127.0.0.1:" + server.address().port;
  let status = 0;
  try {
    for (const part of parts) {
      if (part === "startup") await startup(base);
      else if (part === "frames") await frames(base);
      else if (part === "redraw") await redraw(base);
      else { console.log("unknown part " + part); status = 2; }
    }
  } catch (e) {
    console.log("measurement failed: " + e.message);
    status = 1;
  }
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(status);
})();
