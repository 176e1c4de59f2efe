// What the page tests and the page measurements share: a local server for the build, the
// machine's Chromium on a phone viewport, and the game's node dump to find and touch things.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const puppeteer = require("puppeteer-core");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".txt": "text/plain", ".data": "application/octet-stream" };

// webDir at /, extraDir (when given) at /tests/.
function serve(webDir, extraDir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    let file = url.pathname === "/" ? "/index.html" : url.pathname;
    const extra = extraDir && file.startsWith("/tests/");
    const root = extra ? extraDir : webDir;
    if (extra) file = file.slice(6);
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

async function started(page, base, query = "") {
  await page.goto(base + "/index.html" + query);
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
async function waitScene(page, scene, timeout = 20000) {
  try {
    await page.waitForFunction((s) => { const d = cellwrightDump(); return d && d.scene === s; },
      { timeout }, scene);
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

module.exports = { sleep, serve, launch, phonePage, started, centre, dump, waitScene, touch, tapText };
