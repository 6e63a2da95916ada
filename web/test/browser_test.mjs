// The browser build in headless Chromium: level 1 won by its solution script, the reached level
// kept across a reload, one shot by a mouse drag and one by touch on a phone-sized screen, level 3's
// plank clip playing through the page's video element (and level 3 won by its script with it), and
// no error on the page. Usage: node web/test/browser_test.mjs OUT_DIR LEVELS_DIR NODE_DIR RESULTS_DIR
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import zlib from "node:zlib";
import { serve } from "../serve.mjs";

const [outDir, levelsDir, nodeDir, resultsDir] = process.argv.slice(2).map((p) => path.resolve(p));
const { chromium } = createRequire(path.join(nodeDir, "package.json"))("playwright-core");

const chromiumPath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const asRoot = process.getuid?.() === 0;
const log = [];
const errors = [];
let current = null; // the page a failure's screenshot shows

function note(line) {
  log.push(line);
}

function watch(page, label) {
  page.on("response", (r) => {
    if (r.status() >= 400) note(`[${label}] HTTP ${r.status()} for ${r.url()}`);
  });
  page.on("console", (m) => {
    note(`[${label}] ${m.type()}: ${m.text()}`);
    if (m.type() === "error") errors.push(`${label}: ${m.text()}`);
  });
  page.on("pageerror", (e) => {
    note(`[${label}] page error: ${e.message}`);
    errors.push(`${label}: ${e.message}`);
  });
  current = page;
}

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log(`ok: ${what}`);
}

async function report(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._bonquil_report())));
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.bonquilFirstFrameAt !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => window.bonquilFirstFrameAt);
}

// Waits until `test(report)` holds, checking a few times a second.
async function until(page, test, what, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const r = await report(page);
    if (test(r)) return r;
    if (Date.now() > end) throw new Error(`${what} within ${seconds} s; the report: ${JSON.stringify(r).slice(0, 600)}`);
    await page.waitForTimeout(250);
  }
}

// The ball's place on the page (CSS pixels) from the report's ball and camera.
async function ballOnPage(page) {
  const r = await report(page);
  const box = await page.evaluate(() => {
    const c = document.getElementById("canvas").getBoundingClientRect();
    return { left: c.left, top: c.top, width: c.width, height: c.height };
  });
  const perUnit = box.height / (2 * r.camera.orthographicSize);
  return {
    x: box.left + box.width / 2 + (r.ball.x - r.camera.x) * perUnit,
    y: box.top + box.height / 2 - (r.ball.y - r.camera.y) * perUnit,
    perUnit,
    report: r,
  };
}

// Waits for the level's opening to end (its solution's first press comes at frame 294) and the
// ball to rest where it can be aimed.
async function ballAtRest(page) {
  return until(page, (r) => r.ball && r.camera && Math.hypot(r.ball.vx, r.ball.vy) < 0.01 && r.frames > 300,
    "the ball at rest after the level's opening", 60);
}

async function launched(page, before, how) {
  const r = await until(page, (q) => Math.hypot(q.ball.x - before.ball.x, q.ball.y - before.ball.y) > 0.5,
    `the ball flew after the ${how}`, 10);
  check(true, `a shot by ${how}: the ball went from (${before.ball.x.toFixed(2)}, ${before.ball.y.toFixed(2)}) to ` +
    `(${r.ball.x.toFixed(2)}, ${r.ball.y.toFixed(2)})`);
}

async function run(browser, base) {
  // Level 1 by its solution, on the desktop.
  const desktop = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await desktop.newPage();
  watch(page, "desktop");
  await page.goto(`${base}/?level=1&input=solve_level01.json`);
  const shown = await firstFrame(page);
  const ready = await page.evaluate(() => window.bonquilRuntimeAt);
  console.log(`first frame ${Math.round(shown)} ms after the page began loading (the game's main began at ` +
    `${Math.round(ready)} ms; goal: 1500 ms)`);
  const won = await until(page, (r) => r.gate && r.gate.won, "level 1 won by its solution script", 120);
  check(true, "level 1 won by its solution script");
  check(won.audio.output === "device" && won.audio.voices > 0,
    `the sound plays through the page's audio output (${won.audio.output}, ${won.audio.voices} voices)`);
  await until(page, (r) => r.menus && r.menus.panels.includes("LevelWinPanel"), "the winning panel shown", 60);
  check(true, "the winning panel (\"Level complete!\") shown");
  await page.waitForTimeout(1000); // the panel's fade, for the screenshot
  await page.screenshot({ path: path.join(resultsDir, "level1-won.png") });
  const readReached = () => page.evaluate(() => {
    try {
      return JSON.parse(new TextDecoder().decode(Module.FS.readFile("/bonquil/prefs.json"))).levelReached ?? 0;
    } catch {
      return 0;
    }
  });
  for (let i = 0; (await readReached()) < 1; ++i) {
    if (i === 80) throw new Error("the win opened level 2 (levelReached 1) within 20 s");
    await page.waitForTimeout(250);
  }
  check(true, "the win opened level 2 (levelReached 1)");
  // The game copies a save to the browser's storage by itself, soon after writing it.
  await page.waitForFunction(() => (Module.bonquilSyncedAt || 0) >= Module.FS.stat("/bonquil/prefs.json").mtime.getTime(),
    null, { timeout: 20000 });
  check(true, "the save was copied to the browser's storage");

  // A reload starts from the browser's storage alone; no script this time, and the mouse plays.
  await page.goto(`${base}/?level=1`);
  await firstFrame(page);
  check((await readReached()) >= 1, "the reached level survived the reload");
  await ballAtRest(page);
  const ball = await ballOnPage(page);
  await page.mouse.move(ball.x, ball.y);
  // A hand's pace: the game sees the press, the pull and the release in frames of their own.
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) {
    await page.waitForTimeout(30);
    await page.mouse.move(ball.x - i * 0.13 * ball.perUnit, ball.y + i * 0.15 * ball.perUnit);
  }
  await page.waitForTimeout(60);
  await page.mouse.up();
  await launched(page, ball.report, "a mouse drag");
  await desktop.close();

  // A phone held sideways: touch only, three device pixels to the CSS pixel.
  const phone = await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const mobile = await phone.newPage();
  watch(mobile, "phone");
  await mobile.goto(`${base}/?level=1`);
  await firstFrame(mobile);
  const canvas = await mobile.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height, css: c.getBoundingClientRect().width, touch: getComputedStyle(c).touchAction };
  });
  check(canvas.width >= canvas.css * 3 - 3, `the canvas draws at the screen's density (${canvas.width} pixels over ${canvas.css} CSS pixels)`);
  check(canvas.touch === "none", "touches go to the game, not to scrolling or zooming");
  await ballAtRest(mobile);
  const at = await ballOnPage(mobile);
  const cdp = await phone.newCDPSession(mobile);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
  });
  await touch("touchStart", at.x, at.y);
  for (let i = 1; i <= 10; ++i) {
    await mobile.waitForTimeout(30);
    await touch("touchMove", at.x - i * 0.13 * at.perUnit, at.y + i * 0.15 * at.perUnit);
  }
  await mobile.waitForTimeout(60);
  await touch("touchEnd", 0, 0);
  await launched(mobile, at.report, "a touch drag");
  await mobile.screenshot({ path: path.join(resultsDir, "phone.png") });
  await phone.close();

  // Level 3: the ball starts in the plank's zone, so its clip plays from the first moments.
  const tutorial = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const level3 = await tutorial.newPage();
  watch(level3, "level 3");
  const before = errors.length;
  await level3.goto(`${base}/?level=3`);
  await firstFrame(level3);
  const clip = () => level3.evaluate(() => {
    const v = document.querySelector("video.bonquil-clip");
    return v && { time: v.currentTime, paused: v.paused, ready: v.readyState, width: v.videoWidth, src: v.src };
  });
  await level3.waitForFunction(() => {
    const v = document.querySelector("video.bonquil-clip");
    return v && !v.paused && v.readyState >= 2 && v.currentTime > 0;
  }, null, { timeout: 30000 }).catch(async () => {
    throw new Error(`level 3's plank clip playing in a video element within 30 s; the element: ${JSON.stringify(await clip())}`);
  });
  const first = await clip();
  await level3.waitForTimeout(1500);
  const later = await clip();
  check(!later.paused && later.time > first.time && later.width === 256,
    `level 3's plank clip plays in the page's video element (${first.time.toFixed(2)} s, then ` +
    `${later.time.toFixed(2)} s; ${later.width} pixels wide)`);
  await level3.screenshot({ path: path.join(resultsDir, "level3-clip.png") });
  // On the fixed clock of a script the game waits for the clip's reader: the page must not hang.
  await level3.goto(`${base}/?level=3&input=solve_level03.json`);
  await firstFrame(level3);
  await until(level3, (r) => r.gate && r.gate.won, "level 3 won by its solution script", 120);
  check(true, "level 3 won by its solution script with its clip");
  check(errors.length === before, `level 3 logged no error${errors.length > before ? ": " + errors.slice(before).join(" | ") : ""}`);
  await tutorial.close();

  check(errors.length === 0, `the pages logged no error${errors.length ? ": " + errors.join(" | ") : ""}`);
}

fs.mkdirSync(resultsDir, { recursive: true });
const wasm = fs.readFileSync(path.join(outDir, "bonquil.wasm"));
const mb = (n) => (n / 1e6).toFixed(2);
console.log(`bonquil.wasm: ${mb(wasm.length)} MB, ${mb(zlib.gzipSync(wasm, { level: 9 }).length)} MB gzipped ` +
  "(goals: under 5 MB, under 1.5 MB)");
const server = await serve([outDir, levelsDir]);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  chromiumSandbox: !asRoot, // a root user's Chromium starts only without its sandbox
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"],
});
let status = 0;
try {
  await run(browser, base);
  console.log("the browser build passed");
} catch (e) {
  status = 1;
  console.error(`FAILED: ${e.message}`);
  if (current && !current.isClosed())
    await current.screenshot({ path: path.join(resultsDir, "failure.png") }).catch(() => {});
  fs.writeFileSync(path.join(resultsDir, "console.log"), log.join("\n") + "\n");
  console.error(`the page's console is in ${path.join(resultsDir, "console.log")}` +
    `, its screenshot in ${path.join(resultsDir, "failure.png")}`);
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
