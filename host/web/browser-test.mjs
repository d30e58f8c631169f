// The web build in a real browser: Debian's headless chromium with touch
// emulation on a 390 x 844 phone, driven by puppeteer-core (never a browser
// of its own). Run by .ci/steps/web.sh:
//   node browser-test.mjs SITE_URL OUT_DIR START_REPLAY START_SUMMARY STAGE_REPLAY STAGE_SUMMARY
// SITE_URL serves build-web/web with gzip; the replays (paths under the site)
// were recorded by the native build with --verify, each with the native
// build's summary line of its playback. START must match at every state
// compared; STAGE (a whole autopilot stage) is reported: where it first
// differs, if it does. Screenshots go to OUT_DIR. Prints one line per check
// and the figures (speed is reported against its limit, not checked); exits 1
// if a check failed.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [site, outDir, startReplay, startSummary, stageReplay, stageSummary] = process.argv.slice(2);
const kFirstLoadLimitBytes = 12 * 1024 * 1024;
const kMenuLimitMs = 3000;
const kFrameLimitMs = 2;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kDesign = { width: 480, height: 800 };
const kFadeFrames = 40; // every screen's fade-in, as the headless demo waits it out

// Speed is printed against its limit, never a failure: a loaded machine
// would otherwise fail the step. Sizes and behaviour are checked.
function figure(within, what) {
  console.log(`web: figure: ${what}: ${within ? "within" : "OVER"} the limit`);
}

let failed = false;
function check(ok, what) {
  console.log(`web: ${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failed = true;
  return ok;
}

function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vexaris-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
    "--autoplay-policy=user-gesture-required", `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    userDataDir: profile, protocolTimeout: 600000 });
  return { browser, profile };
}

async function openPage(browser, query = "", before = null) {
  const page = await browser.newPage();
  await page.emulate({ viewport: kPhone, userAgent: await browser.userAgent() });
  page.on("console", (m) => {
    if (m.type() === "warn" && /vexaris:|error/i.test(m.text())) console.log(`  page: ${m.text()}`);
  });
  page.on("pageerror", (e) => console.log(`  page error: ${e.message}`));
  if (before) await page.evaluateOnNewDocument(before);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  // The first load: everything but the music fetched after it (late/).
  let bytes = 0;
  const late = new Set();
  cdp.on("Network.requestWillBeSent", (e) => { if (/\/late\//.test(e.request.url)) late.add(e.requestId); });
  cdp.on("Network.loadingFinished", (e) => { if (!late.has(e.requestId)) bytes += e.encodedDataLength; });
  await page.goto(site + query, { waitUntil: "load" });
  return { page, cdp, loaded: () => bytes };
}

const call = (page, fn, ...args) =>
  page.evaluate((f, a) => (window.vexarisReady ? Module.ccall(f, "string", a.map(() => "string"), a) : ""),
    fn, args);
const state = async (page) => JSON.parse((await call(page, "vx_web_state")) || "null");
const scene = (page) => call(page, "vx_web_scene");

async function waitFor(page, what, test, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function waitScene(page, name, timeoutMs) {
  await waitFor(page, `the screen ${name}`, async () => (await scene(page)) === name, timeoutMs);
}

async function waitFrames(page, frames) {
  const start = (await state(page)).frames;
  await waitFor(page, `${frames} frames`, async () => (await state(page)).frames >= start + frames, 60000);
}

// Design space (origin bottom-left) to the page's CSS pixels through the canvas's box.
async function toPage(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + (x / kDesign.width) * box.width, y: box.top + (1 - y / kDesign.height) * box.height, box };
}

async function tap(page, name) {
  const at = await waitFor(page, `the button ${name}`, () => call(page, "vx_web_find", name), 20000);
  const [x, y] = at.split(" ").map(Number);
  const p = await toPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

async function canvasShot(page, file) {
  const canvas = await page.$("#canvas");
  await canvas.screenshot({ path: path.join(outDir, file) });
  return fs.readFileSync(path.join(outDir, file));
}

async function firstVisitAndPlay(browser) {
  const started = Date.now();
  const { page, loaded } = await openPage(browser);
  await waitScene(page, "UIMainMenu", 20000);
  const loadingShown = await page.evaluate(() => window.vexarisLoadingSeen || 0);
  check(loadingShown > 0, `the first visit shows the loading bar (${loadingShown} steps)`);
  const menuMs = Date.now() - started;
  const menuInPage = await page.evaluate(() => performance.now());
  figure(menuInPage <= kMenuLimitMs, `the main menu in ${Math.round(menuInPage)} ms after the page opened ` +
    `(${menuMs} ms for the test; at most ${kMenuLimitMs})`);
  const firstLoad = loaded();
  check(firstLoad <= kFirstLoadLimitBytes,
    `first load ${(firstLoad / 1048576).toFixed(2)} MB compressed (at most ${kFirstLoadLimitBytes / 1048576})`);
  await waitFor(page, "the music after the first load", () => page.evaluate(() => window.vexarisLateArrived), 30000);
  await waitFrames(page, 2);
  const music = await state(page);
  check(music.musicPlaying && !music.musicWaiting, `the music arrived after the first load ` +
    `(${await page.evaluate(() => window.vexarisLateFiles.length)} files) and the menu's music plays`);
  await canvasShot(page, "main-menu.png");
  await page.screenshot({ path: path.join(outDir, "page.png") }); // the whole phone: the bars too

  // The headless demo's path: every preparation screen into stage 1, a bomb bought on the way.
  await waitFrames(page, kFadeFrames);
  const audioBefore = await page.evaluate(() => window.vexarisAudioStates());
  await tap(page, "start");
  await new Promise((r) => setTimeout(r, 200));
  const audioAfter = await page.evaluate(() => window.vexarisAudioStates());
  // Headless chromium may let audio run before any touch; what counts is that it runs after the first.
  check(audioAfter.length > 0 && audioAfter.every((a) => a === "running"),
    `sound runs from the first touch (before: ${audioBefore.join(",")}; after: ${audioAfter.join(",")})`);
  for (const [screen, button] of [["UILevelChoice", "next"], ["UIPlaneChoice", "next"], ["UIWeaponChoice", "next"]]) {
    await waitScene(page, screen, 20000);
    await waitFrames(page, kFadeFrames);
    await canvasShot(page, `${screen}.png`);
    await tap(page, button);
  }
  await waitScene(page, "UIMaterialsSuply", 20000);
  await waitFrames(page, kFadeFrames);
  const bombsBefore = (await state(page)).items;
  await tap(page, "goods0/buyBtn");
  await waitFrames(page, 10);
  const bought = (await state(page)).items;
  await canvasShot(page, "UIMaterialsSuply.png");
  await tap(page, "fireBtn");
  await waitScene(page, "StageScene", 20000);
  check(true, "tapped from the main menu through every preparation screen into stage 1");
  await call(page, "vx_web_frame_times");
  await waitFrames(page, 600);
  console.log(`web: figure: stage 1's first ten seconds in the page's loop, update and drawing per frame (ms): ` +
    `${await call(page, "vx_web_frame_times")}`);

  // A drag steers the fighter by the finger's own movement.
  const before = (await state(page)).fighter;
  const shotBefore = await canvasShot(page, "stage-before-drag.png");
  const from = await toPage(page, kDesign.width / 2, kDesign.height / 4);
  const dx = 80; // CSS pixels
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= 8; i++) {
    await page.touchscreen.touchMove(from.x + (dx * i) / 8, from.y);
    await waitFrames(page, 1);
  }
  await page.touchscreen.touchEnd();
  await waitFrames(page, 2);
  const after = (await state(page)).fighter;
  const shotAfter = await canvasShot(page, "stage-after-drag.png");
  const moved = after.x - before.x;
  const expected = (dx / from.box.width) * kDesign.width;
  check(!shotBefore.equals(shotAfter) && Math.abs(moved - expected) < expected * 0.35,
    `a drag of ${dx} px moved the fighter ${moved.toFixed(1)} design units (the finger: ${expected.toFixed(1)}); ` +
    "the screenshots differ");

  // Hiding the page pauses the stage with its panel.
  const other = await browser.newPage();
  await other.bringToFront();
  let hidden = await page.evaluate(() => document.visibilityState);
  if (hidden !== "hidden") {
    // Some headless builds keep every tab visible: the page is told as a browser would.
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    hidden = "hidden (told)";
  }
  await new Promise((r) => setTimeout(r, 300));
  await page.bringToFront();
  await other.close();
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await waitFrames(page, 20);
  const paused = await state(page);
  const panel = await call(page, "vx_web_find", "continue");
  await canvasShot(page, "paused.png");
  check(paused.paused === true && panel !== "", `hiding the page (${hidden}) paused the stage with its panel`);

  // The record reaches IndexedDB; a reload finds it.
  await waitFrames(page, 90);
  const saved = await page.evaluate(() => Array.from(Module.FS.readFile("/save/talvor20130820qzn_db")));
  await page.evaluate(() => new Promise((resolve) => {
    const wait = () => (Module.vexarisStorageState.busy ? setTimeout(wait, 50) : resolve());
    wait();
  }));
  await page.reload({ waitUntil: "load" });
  await waitScene(page, "UIMainMenu", 20000);
  const reloaded = await page.evaluate(() => Array.from(Module.FS.readFile("/save/talvor20130820qzn_db")));
  const items = (await state(page)).items;
  check(JSON.stringify(saved) === JSON.stringify(reloaded) && JSON.stringify(items) === JSON.stringify(bought) &&
    JSON.stringify(bought) !== JSON.stringify(bombsBefore),
  `after a reload the save is there (${reloaded.length} bytes) with the bomb bought: ${JSON.stringify(items)}`);
  await page.close();
}

async function runInPage(browser, args, fetchFile = "") {
  const query = `?args=${encodeURIComponent(args)}` + (fetchFile ? `&fetch=${encodeURIComponent(fetchFile)}` : "");
  const { page } = await openPage(browser, query);
  const result = await waitFor(page, `the run ${args}`, () => page.evaluate(() => window.vexarisResult), 600000);
  await page.close();
  return result;
}

async function playReplay(browser, replay) {
  const name = path.basename(replay);
  return runInPage(browser, `--headless --replay /fetched/${name} --verify`, replay);
}

const withoutSave = (s) => s.replace(/ save=\S+/, "");

async function replayMatches(browser) {
  const result = await playReplay(browser, startReplay);
  console.log(`web: replay ${startReplay} in the page: ${result.summary}`);
  check(result.status === 0 && withoutSave(result.summary) === withoutSave(startSummary),
    `the menus-to-stage replay plays in the page with the native build's state hashes and summary (${startSummary})`);
}

// Reported, not checked: the platforms' sinf, cosf and atan2f differ in the last bits.
async function stageReplayReport(browser) {
  const result = await playReplay(browser, stageReplay);
  if (result.status === 0 && withoutSave(result.summary) === withoutSave(stageSummary)) {
    console.log(`web: figure: the whole-stage replay matches the native build: ${result.summary}`);
    return;
  }
  console.log(`web: figure: the whole-stage replay differs from the native build: ${result.summary}`);
}

async function frameTimes(browser) {
  const result = await runInPage(browser, "--headless --autopilot --stage 2:4:2 --seed 7");
  console.log(`web: autopilot stage 2:4:2 (the last stage, hardest) in the page: ${result.summary}`);
  const figures = Object.fromEntries(result.times.split(" ").map((kv) => kv.split("=")));
  figure(Number(figures.median) <= kFrameLimitMs && Number(figures.p99) <= kFrameLimitMs,
    `a frame's simulation over ${figures.frames} frames: median ${figures.median} ms, p99 ${figures.p99} ms, ` +
    `max ${figures.max} ms (at most ${kFrameLimitMs})`);
}

async function withoutWebGL(browser) {
  const { page } = await openPage(browser, "", () => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
    };
  });
  await new Promise((r) => setTimeout(r, 500));
  const shown = await page.evaluate(() => ({
    message: document.getElementById("message").textContent,
    canvas: getComputedStyle(document.getElementById("canvas")).display,
    game: typeof window.Module === "object" && "ccall" in window.Module,
  }));
  check(/needs WebGL/.test(shown.message) && shown.canvas === "none" && !shown.game,
    `without WebGL the page shows one message in place of the canvas: "${shown.message.slice(0, 40)}…"`);
  await page.close();
}

async function storageRefused(browser) {
  const { page } = await openPage(browser, "", () => {
    Object.defineProperty(window, "indexedDB", { configurable: true, get: () => undefined });
  });
  await waitScene(page, "UIMainMenu", 20000);
  await waitFrames(page, 120);
  const notices = await page.evaluate(() => window.vexarisStorageNotices || 0);
  const text = await page.evaluate(() => document.getElementById("notice").textContent);
  check(notices === 1, `refused storage is said once ("${text}") and the game plays on to the main menu`);
  await page.close();
}

const { browser, profile } = await launch();
try {
  console.log(`web: ${await browser.version()} at ${chromiumPath()}`);
  for (const step of [firstVisitAndPlay, replayMatches, stageReplayReport, frameTimes, withoutWebGL,
    storageRefused]) {
    try {
      await step(browser);
    } catch (e) {
      check(false, `${step.name}: ${e.message}`);
    }
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
