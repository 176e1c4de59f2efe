// Page tests of the web build in the machine's Chromium (puppeteer-core), on a phone
// viewport (390x844 at scale 3, touch):
//   node web/test/run.js WEB_DIR NATIVE_BINARY RENDER_SCRIPT
// The automation script in the page against the native pictures; the page at the phone's
// pixels against the native game at that size; real touches through a
// 4x4 game; the store across a reload and a browser restart; an offline start; two tabs that
// each win a game.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { sleep, serve, launch, phonePage, started, dump, waitScene, touch, tapText } = require("./page");

const [webDir, nativeBin, renderScript] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "cellwright-web-"));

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

// The board as numbers (0 empty), row by row from the top, and its cells in that order.
function board(d) {
  const cells = d.nodes.filter((n) => n.class === "GridNode")
    .sort((a, b) => (b.rect[1] - a.rect[1]) || (a.rect[0] - b.rect[0]));
  const byParent = new Map();
  for (const n of d.nodes) {
    if (!byParent.has(n.parent)) byParent.set(n.parent, []);
    byParent.get(n.parent).push(n);
  }
  const textOf = (id) => {
    for (const n of byParent.get(id) || []) {
      if (n.visible && /^[1-9]$/.test(n.text || "")) return Number(n.text);
      const inner = textOf(n.id);
      if (inner) return inner;
    }
    return 0;
  };
  return { cells, numbers: cells.map((c) => textOf(c.id)) };
}

// A 4x4 sudoku (2x2 boxes) solved by trying numbers in order.
function solve4(numbers) {
  const g = [...numbers];
  const fits = (i, v) => {
    const r = Math.floor(i / 4), c = i % 4;
    for (let k = 0; k < 4; k++) {
      if (g[r * 4 + k] === v || g[k * 4 + c] === v) return false;
    }
    const br = r - (r % 2), bc = c - (c % 2);
    for (let y = br; y < br + 2; y++) for (let x = bc; x < bc + 2; x++) if (g[y * 4 + x] === v) return false;
    return true;
  };
  const walk = (i) => {
    if (i === 16) return true;
    if (g[i]) return walk(i + 1);
    for (let v = 1; v <= 4; v++) {
      if (fits(i, v)) { g[i] = v; if (walk(i + 1)) return true; g[i] = 0; }
    }
    return false;
  };
  if (!walk(0)) throw new Error("the 4x4 board has no answer: " + numbers.join(""));
  return g;
}

// Opens the 4x4 level `level` from the main menu, or the saved game when one is offered.
async function open4x4(page, level) {
  await tapText(page, "4×4");
  await sleep(300);
  const asked = await dump(page);
  if (asked.scene === "MenuScene" && asked.nodes.some((n) => n.visible && n.text === "Continue")) {
    await tapText(page, "Continue");
  } else {
    await waitScene(page, "LevelScene");
    await tapText(page, String(level));
  }
  await waitScene(page, "GameScene");
  await sleep(300);
}

// Writes the answer's number into the open cells (touched, then typed), `count` of them or
// all, which wins the game; returns the board as it was before.
async function fillAnswer(page, count = 16) {
  const { cells, numbers } = board(await dump(page));
  if (cells.length !== 16) throw new Error(`a 4x4 board of ${cells.length} cells`);
  const answer = solve4(numbers);
  for (let i = 0; i < 16 && count > 0; i++) {
    if (numbers[i]) continue;
    await touch(page, cells[i]);
    await page.keyboard.press(String(answer[i]));
    await sleep(100);
    count--;
  }
  return numbers;
}

async function waitWin(page) {
  await page.waitForFunction(() => {
    const d = cellwrightDump();
    return d && d.nodes.some((n) => n.visible && n.class === "GameOverPanel");
  }, { timeout: 20000 });
}

// The number beside "Games won" on the statistics screen's 4x4 tab.
async function shownWins(page) {
  await tapText(page, "4×4");
  await sleep(300);
  const d = await dump(page);
  const shown = d.nodes.filter((n) => n.visible && n.text);
  const label = shown.find((n) => n.text === "Games won");
  if (!label) throw new Error("no Games won on " + d.scene + ": " + shown.map((n) => n.text).join("|"));
  const mid = (n) => n.rect[1] + n.rect[3] / 2;
  const value = shown.filter((n) => n !== label && Math.abs(mid(n) - mid(label)) < 10 && n.rect[0] > label.rect[0])[0];
  return value ? value.text : "(none)";
}

// The largest difference of a channel between two PNG pictures (base64), 999 when their
// sizes differ; the page decodes them. With `limit`: the share of pixels differing more.
function worstDifference(page, a, b, limit) {
  return page.evaluate(async (a, b, limit) => {
    const load = async (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const img = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const x = await load(a), y = await load(b);
    if (x.width !== y.width || x.height !== y.height) return limit === undefined ? 999 : 1;
    let m = 0;
    let over = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 4; k++) d = Math.max(d, Math.abs(x.data[i + k] - y.data[i + k]));
      m = Math.max(m, d);
      if (d > limit) over++;
    }
    return limit === undefined ? m : over / (x.data.length / 4);
  }, a, b, limit);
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
      const worst = await worstDifference(page, web, nat);
      if (worst > 8) throw new Error(`${name}: a pixel differs by ${worst}/255`);
    }
  } finally { await browser.close(); }
});

test("the page fills the phone's screen at its device pixels, as the native game draws it", async (base) => {
  const native = path.join(work, "native-phone");
  fs.mkdirSync(native);
  fs.writeFileSync(path.join(native, "menu.txt"), "expect scene MenuScene\nwait 0.3\nscreenshot menu.png\n");
  execFileSync(nativeBin, ["--headless", "--script", "menu.txt", "--data-dir", path.join(native, "data"),
    "--lang", "en", "--size", "1170x2532"], { cwd: native, stdio: "ignore" });
  const browser = await launch(path.join(work, "profile-phone"));
  try {
    const page = await phonePage(browser);
    await started(page, base);
    const nat = fs.readFileSync(path.join(native, "menu.png")).toString("base64");
    // WebGL samples a scaled icon's edge a little differently; a frame in a corner or
    // scaled up from the CSS size differs in far more than a few pixels.
    await sleep(500);
    const share = await worstDifference(page, await page.screenshot({ encoding: "base64" }), nat, 8);
    if (share > 0.002) {
      throw new Error(`${(share * 100).toFixed(2)}% of the page's pixels differ from the native 1170x2532 menu`);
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

test("a second tab takes over; both tabs' wins are kept", async (base) => {
  const browser = await launch(path.join(work, "profile-tabs"));
  try {
    // The first tab wins a game, then leaves another with one number written.
    const first = await phonePage(browser);
    await started(first, base);
    await open4x4(first, 1);
    await fillAnswer(first);
    await waitWin(first);
    await sleep(300);
    await tapText(first, "Home");
    await waitScene(first, "MenuScene");
    await open4x4(first, 2);
    const before = await fillAnswer(first, 1);
    const written = board(await dump(first)).numbers;
    if (written.join() === before.join()) throw new Error("no number written in the first tab");

    // The second tab asks, takes over, and finds that game as the first left it.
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
    await open4x4(second, 2);
    const kept = board(await dump(second)).numbers;
    if (kept.join() !== written.join()) throw new Error(`the second tab shows ${kept}, not ${written}`);
    await fillAnswer(second);
    await waitWin(second);
    await sleep(600);  // the store write and its copy to IndexedDB

    // The first tab takes the game back (a reload) and shows both wins.
    await first.bringToFront();
    await first.evaluate(() => document.querySelector("#note button").click());
    await first.waitForFunction("window.cellwrightStarted", { timeout: 60000 });
    await second.waitForFunction(() => /another tab/.test(document.getElementById("note").textContent),
      { timeout: 10000 });
    await sleep(300);
    await tapText(first, "Statistics");
    await waitScene(first, "StatisticsScene");
    await sleep(300);
    const wins = await shownWins(first);
    if (wins !== "2") throw new Error(`the statistics show ${wins} 4x4 games won, not 2`);
  } finally { await browser.close(); }
});

(async () => {
  const server = await serve(webDir, work);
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
