// Page tests of the web build in the machine's Chromium (puppeteer-core), on a phone
// viewport (390x844 at scale 3, touch):
//   node web/test/run.js WEB_DIR NATIVE_BINARY RENDER_SCRIPT
// The automation script in the page against the native pictures; real touches through a
// 4x4 game; the store across a reload and a browser restart; an offline start; two tabs.
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

const [webDir, nativeBin, renderScript] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "cellwright-web-"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".txt": "text/plain", ".data": "application/octet-stream" };

// build/web at /, the tests' own files at /tests/.
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    let file = url.pathname === "/" ? "/index.html" : url.pathname;
    const root = file.startsWith("/tests/") ? work : webDir;
    if (file.startsWith("/tests/")) file = file.slice(6);
    const full = path.join(root, path.normalize(file));
    if (!full.startsWith(root) || !fs.existsSync(full) || fs.statSync(full).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(full)] || "application/octet-stream",
      "Cache-Control": "no-cache" });
    fs.createReadStream(full).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function launch(profile) {
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--no-first-run",
    "--no-default-browser-check"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
    userDataDir: profile, protocolTimeout: 180000 });
}

async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  page.on("pageerror", (e) => console.log("  page error: " + e.message));
  return page;
}

async function started(page, base) {
  await page.goto(base + "/index.html");
  await page.waitForFunction("window.cellwrightStarted", { timeout: 60000 });
  await sleep(300);
}

// The CSS point of a dumped node's centre (design units: 1125 wide, origin bottom-left).
function centre(node) {
  const k = 390 / 1125;
  const [x, y, w, h] = node.rect;
  return [(x + w / 2) * k, 844 - (y + h / 2) * k];
}
async function dump(page) { return page.evaluate("cellwrightDump()"); }
async function waitScene(page, scene) {
  try {
    await page.waitForFunction((s) => { const d = cellwrightDump(); return d && d.scene === s; },
      { timeout: 20000 }, scene);
  } catch (e) {
    const d = await dump(page);
    throw new Error(`no ${scene}: the page shows ${d && d.scene} (` +
      (d ? d.nodes.filter((n) => n.visible && n.text).map((n) => n.text).join("|") : "") + ")");
  }
}
async function touch(page, node) {
  const [x, y] = centre(node);
  await page.touchscreen.tap(x, y);
  await sleep(250);
}
async function tapText(page, text) {
  const d = await dump(page);
  const node = d.nodes.filter((n) => n.visible && n.text === text).pop();
  if (!node) throw new Error(`no visible "${text}" on ${d.scene}`);
  await touch(page, node);
}
// The texts shown inside the first cell of the board.
function cellTexts(d) {
  const cell = d.nodes.find((n) => n.class === "GridNode");
  const inside = new Set([cell.id]);
  const texts = [];
  for (const n of d.nodes) {
    if (inside.has(n.parent)) { inside.add(n.id); if (n.visible && n.text) texts.push(n.text); }
  }
  return { cell, texts };
}

// Opens the first 4x4 level by touch and writes `number` into its first cell when empty.
async function playFirstCell(page, number) {
  await tapText(page, "4×4");
  await sleep(300);
  const asked = await dump(page);
  if (asked.scene === "MenuScene" && asked.nodes.some((n) => n.visible && n.text === "Continue")) {
    await tapText(page, "Continue");  // the saved game
  } else {
    await waitScene(page, "LevelScene");
    await tapText(page, "1");
  }
  await waitScene(page, "GameScene");
  await sleep(300);
  const d = await dump(page);
  const { cell, texts } = cellTexts(d);
  if (texts.length === 0) {
    await touch(page, cell);
    // The number pad is the lowest label showing the number.
    const pad = d.nodes.filter((n) => n.visible && n.text === String(number))
      .sort((a, b) => a.rect[1] - b.rect[1])[0];
    await touch(page, pad);
  }
  return cellTexts(await dump(page)).texts;
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test("the screenshots script in the page gives the native pictures", async (base) => {
  const text = fs.readFileSync(renderScript, "utf8");
  const script = text.split("<<SCRIPT\n")[1].split("\nSCRIPT")[0].replace(/\$\w+\//g, "");
  fs.writeFileSync(path.join(work, "screens.txt"), script);
  const names = [...script.matchAll(/^screenshot (\S+)/gm)].map((m) => m[1]);
  const native = path.join(work, "native");
  fs.mkdirSync(native);
  execFileSync(nativeBin, ["--headless", "--script", path.join(work, "screens.txt"), "--data-dir",
    path.join(work, "native-data"), "--lang", "en", "--size", "540x1170"], { cwd: native, stdio: "ignore" });
  const browser = await launch(path.join(work, "profile-shots"));
  try {
    const page = await browser.newPage();
    await page.goto(base + "/index.html?script=tests/screens.txt&lang=en&size=540x1170");
    await page.waitForFunction("window.cellwrightDone !== undefined", { timeout: 240000 });
    const code = await page.evaluate("window.cellwrightDone");
    if (code !== 0) throw new Error("the script ended with " + code);
    for (const name of names) {
      const web = await page.evaluate((p) => window.cellwrightReadFile(p), name);
      if (!web) throw new Error(name + " not written in the page");
      const nat = fs.readFileSync(path.join(native, name)).toString("base64");
      const worst = await page.evaluate(async (a, b) => {
        const load = async (b64) => {
          const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
          const img = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
          const c = new OffscreenCanvas(img.width, img.height);
          const g = c.getContext("2d");
          g.drawImage(img, 0, 0);
          return g.getImageData(0, 0, img.width, img.height);
        };
        const x = await load(a), y = await load(b);
        if (x.width !== y.width || x.height !== y.height) return 999;
        let m = 0;
        for (let i = 0; i < x.data.length; i++) m = Math.max(m, Math.abs(x.data[i] - y.data[i]));
        return m;
      }, web, nat);
      if (worst > 8) throw new Error(`${name}: a pixel differs by ${worst}/255`);
    }
  } finally { await browser.close(); }
});

test("touches play a 4x4 level; the game survives a reload and a browser restart", async (base) => {
  const profile = path.join(work, "profile-touch");
  let browser = await launch(profile);
  let page = await phonePage(browser);
  await started(page, base);
  const entered = await playFirstCell(page, 1);
  if (entered.length !== 1) throw new Error("the tapped number is not in the cell: " + entered);
  await sleep(600);  // the store write and its copy to IndexedDB
  await page.reload();
  await page.waitForFunction("window.cellwrightStarted", { timeout: 60000 });
  await sleep(300);
  let kept = await playFirstCell(page, 2);
  if (kept.join() !== entered.join()) throw new Error(`after a reload: ${kept} instead of ${entered}`);
  await browser.close();
  browser = await launch(profile);
  page = await phonePage(browser);
  await started(page, base);
  kept = await playFirstCell(page, 3);
  await browser.close();
  if (kept.join() !== entered.join()) throw new Error(`after a restart: ${kept} instead of ${entered}`);
});

test("the page installs as an app and starts offline after a first load", async (base, server) => {
  const browser = await launch(path.join(work, "profile-offline"));
  try {
    const page = await phonePage(browser);
    await started(page, base);
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.ready;
      const keys = await caches.keys();
      return r.active && keys.length > 0 && (await (await caches.open(keys[0])).keys()).length >= 9;
    }, { timeout: 60000 });
    const cdp = await page.target().createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    if (installabilityErrors.length) {
      throw new Error("not installable: " + JSON.stringify(installabilityErrors));
    }
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction("window.cellwrightStarted", { timeout: 60000 });
    await tapText(page, "4×4");
    await waitScene(page, "LevelScene");
  } finally { await browser.close(); }
});

test("the browser's back goes back in the game", async (base) => {
  const browser = await launch(path.join(work, "profile-back"));
  try {
    const page = await phonePage(browser);
    await started(page, base);
    await tapText(page, "4×4");
    await waitScene(page, "LevelScene");
    await page.evaluate(() => history.back());
    await waitScene(page, "MenuScene");
  } finally { await browser.close(); }
});

test("a second tab takes over and the first keeps what it played", async (base) => {
  const browser = await launch(path.join(work, "profile-tabs"));
  try {
    const first = await phonePage(browser);
    await started(first, base);
    const entered = await playFirstCell(first, 1);
    const second = await phonePage(browser);
    await second.goto(base + "/index.html");
    await second.waitForFunction(() => document.getElementById("note").style.display === "block" &&
      /another tab/.test(document.getElementById("note").textContent), { timeout: 30000 });
    if (await second.evaluate("!!window.cellwrightStarted")) throw new Error("both tabs run the game");
    await second.evaluate(() => document.querySelector("#note button").click());
    await second.waitForFunction("window.cellwrightStarted", { timeout: 60000 });
    await first.waitForFunction(() => /another tab/.test(document.getElementById("note").textContent),
      { timeout: 10000 });
    await sleep(300);
    const kept = await playFirstCell(second, 2);
    if (kept.join() !== entered.join()) throw new Error(`the second tab shows ${kept}, not ${entered}`);
  } finally { await browser.close(); }
});

(async () => {
  const server = await serve();
  const base = "http://127.0.0.1:" + server.address().port;
  let failed = 0;
  const only = process.env.CW_WEB_TEST;
  for (const t of tests) {
    if (only && !t.name.includes(only)) continue;
    const start = Date.now();
    try {
      await t.fn(base, server);
      console.log(`ok   ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name}: ${e.message}`);
    }
  }
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(failed ? 1 : 0);
})();
