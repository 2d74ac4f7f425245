// The browser build's page in Debian's headless Chromium, on a phone-sized touch screen, driven by
// puppeteer-core: the login, PLAY OFFLINE, the joystick with a second finger on a button, the
// turned phone, the safe area, every hard clear to the native build's lap time, the best time
// over a reload, the page with the network gone, and no console errors. It serves the page
// itself on 127.0.0.1 and stops the server at the end. Figures go to OUT/figures.json.
//   node page_test.js MODULES WEB_DIR FIXTURES NATIVE_VESPER OUT [CHECK...]
// (CHECK: login touch turn safe clears reload offline; all by default; ./dev web test runs it.)
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const os = require("os");
const { execFile } = require("child_process");

if (process.argv.length < 7) {
  console.error("usage: node page_test.js MODULES WEB_DIR FIXTURES NATIVE_VESPER OUT [CHECK...]");
  process.exit(2);
}
const [modules, webDir, fixtures, native, out] = process.argv.slice(2, 7).map((p) => path.resolve(p));
const only = process.argv.slice(7);
const puppeteer = require(path.resolve(modules, "puppeteer-core"));
// The benchmark (bench: Stage 4 at the browser's own pace) runs only when named.
const want = (name) => (only.length === 0 && name !== "bench") || only.includes(name);
const figures = {};
let failures = 0;
const started = Date.now();

function note(text) {
  console.log(`web: ${text}`);
}
function check(ok, what) {
  note(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}

// --- The page's server: build/web at /, the test fixtures at /fixtures/. ------------------------
const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".txt": "text/plain", ".json": "application/json",
};
function serve(req, res) {
  const url = new URL(req.url, "http://127.0.0.1");
  let file = decodeURIComponent(url.pathname);
  let root = webDir;
  if (file.startsWith("/fixtures/")) {
    root = fixtures;
    file = file.slice("/fixtures".length);
  }
  if (file.endsWith("/")) file += "index.html";
  const full = path.join(root, path.normalize(file));
  if (!full.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(full, (err, body) => {
    if (err) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    res.writeHead(200, {
      "Content-Type": types[path.extname(full)] || "application/octet-stream",
      "Cache-Control": "no-cache",
    });
    res.end(body);
  });
}

// --- The native build's lap times, from the same fixtures. --------------------------------------
function lastInputFrame(file) {
  let last = 0;
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    const m = /^@(\d+)/.exec(line);
    if (m) last = Math.max(last, Number(m[1]));
  }
  return last;
}
function lapOf(dump) {
  for (const o of dump.objects) if (o.components.GameManager) return o.components.GameManager.LapTime;
  return undefined;
}
function nativeLap(stage, fixture) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "vesper-web-native-"));
  const end = lastInputFrame(fixture) + 600;
  const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: `${home}/config`,
    XDG_DATA_HOME: `${home}/data`, XDG_STATE_HOME: `${home}/state`, XDG_CACHE_HOME: `${home}/cache`,
    SDL_AUDIODRIVER: "dummy", ASAN_OPTIONS: "detect_leaks=0", LANG: "C" };
  delete env.LC_ALL;
  delete env.LC_NUMERIC;
  const args = ["--headless", "--scene", `Stage${stage}`, "--difficulty", "3", "--data-dir",
    `${home}/cloud`, "--cache-dir", `${home}/cache`, "--input", fixture, "--frames", String(end + 1),
    "--dump-at", String(end)];
  return new Promise((resolve, reject) => {
    execFile(native, args, { env, maxBuffer: 64 << 20 }, (err, stdout, stderr) => {
      fs.rmSync(home, { recursive: true, force: true });
      const line = stdout.split("\n").find((l) => l.startsWith('{"frame"'));
      if (err || !line) reject(new Error(`native Stage${stage}: ${err ? err.message : "no dump"} ${stderr.slice(-300)}`));
      else resolve({ lap: lapOf(JSON.parse(line)), end });
    });
  });
}

// --- The page. ------------------------------------------------------------------------------------
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  isLandscape: true };
const upright = { ...phone, width: 390, height: 844, isLandscape: false };
const consoleErrors = [];
let networkGone = false;

// The replays draw on the same phone's screen at one device pixel per CSS pixel: a lap time does
// not depend on it, and the software renderer draws nine times fewer pixels.
const replayScreen = { ...phone, deviceScaleFactor: 1 };

async function openPage(browser, url, viewport = phone) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  page.on("console", (m) => {
    fs.appendFileSync(path.join(out, "console.txt"), `${m.type()} ${url}: ${m.text()}\n`);
    if (m.type() === "error") consoleErrors.push(`${url}: ${m.text()}`);
  });
  page.on("pageerror", (e) => consoleErrors.push(`${url}: ${e.message}`));
  page.on("requestfailed", (r) => {
    if (!networkGone) consoleErrors.push(`${url}: request failed ${r.url()}`);
  });
  page.cdp = await page.createCDPSession();
  await page.goto(url, { waitUntil: "load" });
  return page;
}
const dumpOf = async (page) => {
  const text = await page.evaluate(() => (window.vesper ? window.vesper.dump() : ""));
  return text ? JSON.parse(text) : null;
};
const frameOf = (page) => page.evaluate(() => (window.vesper ? window.vesper.frame() : 0));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(what, seconds, test, everyMs = 100) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(everyMs);
  }
}
function object(dump, p) {
  return dump.objects.find((o) => o.path === p);
}
// Where a control of a screen-space canvas is on the page, in CSS pixels: its anchored rect in the
// canvas's logical pixels (origin bottom-left), through the scale of the page to the canvas.
async function pageSpot(page, dump, controlPath, safePath) {
  const safe = object(dump, safePath).components.SafeArea.safeArea;
  const rt = object(dump, controlPath).components.RectTransform;
  const { w, h } = await page.evaluate(() => ({ w: window.vesperPage.width, h: window.vesperPage.height }));
  // Asked with no cut-outs: the safe area is the whole logical canvas, which fills the page.
  const s = h / safe.height;
  const ax = safe.x + rt.anchorMin[0] * safe.width, ay = safe.y + rt.anchorMin[1] * safe.height;
  const cx = ax + rt.anchoredPosition[0] + (0.5 - rt.pivot[0]) * rt.sizeDelta[0];
  const cy = ay + rt.anchoredPosition[1] + (0.5 - rt.pivot[1]) * rt.sizeDelta[1];
  return { x: cx * s, y: h - cy * s, scale: s };
}
async function touch(page, type, points) {
  await page.cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
async function tap(page, spot) {
  await touch(page, "touchStart", [{ ...spot, id: 0 }]);
  await sleep(80);
  await touch(page, "touchEnd", []);
}
const heroOf = (dump) => object(dump, "Hero").position;
// The stage's dump once its win board is up (the lap time is final then), else null.
async function clearedOf(page) {
  const d = await dumpOf(page);
  const board = d && object(d, "WinBoard/Panel/NewBest") && object(d, "WinBoard");
  return board && board.active && lapOf(d) > 0 ? d : null;
}

async function main() {
  const server = http.createServer(serve);
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const origin = `http://127.0.0.1:${server.address().port}`;
  note(`serving ${webDir} on ${origin}`);
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const browser = await puppeteer.launch({
    executablePath: process.env.VESPER_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: path.join(out, "profile"),
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--mute-audio", "--no-first-run",
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
  });
  try {
    // The login, from a first visit: the first frame, then PLAY OFFLINE by touch to the lobby.
    if (want("login") || want("offline")) {
      // A sign-in that fails keeps the login up until PLAY OFFLINE is pressed.
      const page = await openPage(browser, `${origin}/?service-faults=signin=fail`);
      const firstFrame = await until("the first frame", 60, () =>
        page.evaluate(() => window.vesperFirstFrame || 0));
      figures.firstFrameMs = Math.round(firstFrame);
      note(`first frame ${figures.firstFrameMs} ms after navigation (first visit)`);
      const login = await until("the login", 30, async () => {
        const d = await dumpOf(page);
        return d && d.scene === "Login" && d.time > 2 ? d : null;
      });
      check(object(login, "Login/Safe/PlayOffline/Label").components.Text.text === "PLAY OFFLINE",
        "the login shows PLAY OFFLINE");
      await page.screenshot({ path: path.join(out, "login.png") });
      const spot = await pageSpot(page, login, "Login/Safe/PlayOffline", "Login/Safe");
      await tap(page, spot);
      const lobby = await until("the lobby", 30, async () => {
        const d = await dumpOf(page);
        return d && d.scene === "Lobby" ? d : null;
      }).catch((e) => (note(e.message), null));
      check(lobby !== null, `a tap on PLAY OFFLINE (${Math.round(spot.x)}, ${Math.round(spot.y)}) reaches the lobby`);
      await sleep(1000);
      await page.screenshot({ path: path.join(out, "lobby.png") });
      // The worker has the game for next time.
      await until("the offline copy", 60, () => page.evaluate(() =>
        navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active))));
      await page.close();
    }

    // A phone held upright shows the turn screen; turned, the game again.
    if (want("turn")) {
      const page = await openPage(browser, `${origin}/`);
      const shown = () => page.evaluate(() => {
        const t = document.getElementById("turn");
        return getComputedStyle(t).display !== "none" ? t.innerText : "";
      });
      await page.emulate({ viewport: upright, userAgent: await browser.userAgent() });
      const text = await shown();
      await page.screenshot({ path: path.join(out, "turn.png") });
      await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
      check(text.includes("TURN YOUR PHONE") && (await shown()) === "",
        "an upright phone shows TURN YOUR PHONE, a turned one the game");
      await page.close();
    }

    // The stage's joystick with one finger, the jump button with another at the same time.
    if (want("touch")) {
      const page = await openPage(browser, `${origin}/?scene=Stage1&difficulty=1`);
      const ready = await until("the stage's countdown", 60, async () => {
        const d = await dumpOf(page);
        return d && d.scene === "Stage1" && d.time > 4.5 ? d : null;
      });
      const stick = await pageSpot(page, ready, "Controls/Joystick", "Controls");
      const from = heroOf(ready);
      await touch(page, "touchStart", [{ ...stick, id: 7 }]);
      for (let i = 1; i <= 6; i++) {
        await touch(page, "touchMove", [{ x: stick.x + 8 * i * stick.scale, y: stick.y, id: 7 }]);
        await sleep(30);
      }
      await sleep(700);
      const moved = await dumpOf(page);
      // Then back left over the flat start, and JUMP with a second finger while the first holds.
      const jump = await pageSpot(page, moved, "AbilityButtons/JumpButton", "AbilityButtons");
      const left = { x: stick.x - 48 * stick.scale, y: stick.y, id: 7 };
      await touch(page, "touchMove", [left]);
      await sleep(400);
      const held = await dumpOf(page);
      await touch(page, "touchStart", [left, { ...jump, id: 3 }]);
      let top = heroOf(held)[1];
      for (let i = 0; i < 8; i++) {
        await sleep(60);
        top = Math.max(top, heroOf(await dumpOf(page))[1]);
      }
      await touch(page, "touchEnd", [left]);
      await page.screenshot({ path: path.join(out, "touch.png") });
      await sleep(300);
      const after = await dumpOf(page);
      await touch(page, "touchEnd", []);
      figures.touch = { from, moved: heroOf(moved), held: heroOf(held), top, after: heroOf(after) };
      check(heroOf(moved)[0] > from[0] + 1, `a drag on the joystick walks the hero right (x ${from[0].toFixed(2)} -> ${heroOf(moved)[0].toFixed(2)})`);
      check(top > heroOf(held)[1] + 1 && heroOf(after)[0] < heroOf(held)[0] - 1,
        `a second finger on JUMP while the first holds the stick left: up ${(top - heroOf(held)[1]).toFixed(2)}, left ${(heroOf(held)[0] - heroOf(after)[0]).toFixed(2)}`);
      await page.close();
    }

    // The browser's safe area reaches the game's panels.
    if (want("safe")) {
      const page = await openPage(browser, `${origin}/?scene=Stage1&difficulty=1`);
      const plain = await until("the stage", 60, async () => {
        const d = await dumpOf(page);
        return d && d.scene === "Stage1" && d.frame > 30 ? d : null;
      });
      const whole = object(plain, "Controls").components.SafeArea.safeArea;
      let override = true;
      await page.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { left: 44, right: 30, top: 0, bottom: 21 } })
        .catch(() => { override = false; });
      if (check(override, "the browser takes a safe area (Emulation.setSafeAreaInsetsOverride)")) {
        const inset = await until("the insets in the game", 10, async () => {
          const d = await dumpOf(page);
          const a = object(d, "Controls").components.SafeArea.safeArea;
          return a.x > 0 ? a : null;
        }).catch(() => null);
        const s = whole.height / 390;
        check(inset && Math.abs(inset.x - 44 * s) < 0.5 && Math.abs(inset.y - 21 * s) < 0.5 &&
          Math.abs(inset.width - (whole.width - 74 * s)) < 0.5,
          `env(safe-area-inset-*) 44,21,30,0 CSS px reach the stage's panel as ${inset ? `${inset.x.toFixed(1)},${inset.y.toFixed(1)} ${inset.width.toFixed(1)}x${inset.height.toFixed(1)}` : "nothing"} of ${whole.width}x${whole.height}`);
        await page.screenshot({ path: path.join(out, "safe-area.png") });
      }
      await page.close();
    }

    // Every committed hard clear with fixed frames, against the native build's lap time.
    if (want("clears")) {
      const files = fs.readdirSync(fixtures).filter((f) => /^stage\d_d3\.txt$/.test(f)).sort();
      const expected = await Promise.all(files.map((f) => nativeLap(f[5], path.join(fixtures, f))));
      figures.clears = {};
      for (let i = 0; i < files.length; i++) {
        const stage = files[i][5];
        const page = await openPage(browser,
          `${origin}/?scene=Stage${stage}&difficulty=3&input=fixtures/${files[i]}&fixed=1`, replayScreen);
        const t0 = Date.now();
        const done = await until(`Stage${stage}'s clear`, 600, () => clearedOf(page), 500);
        const seconds = (Date.now() - t0) / 1000;
        const lap = lapOf(done);
        figures.clears[`Stage${stage}`] = { lap, native: expected[i].lap, frames: done.frame,
          seconds: Math.round(seconds * 10) / 10, fps: Math.round(done.frame / seconds) };
        check(lap > 0 && Math.round(lap * 1000) === Math.round(expected[i].lap * 1000),
          `Stage${stage} hard clear: lap ${lap.toFixed(3)} s, native ${expected[i].lap.toFixed(3)} s (${done.frame} frames in ${seconds.toFixed(1)} s, ${figures.clears[`Stage${stage}`].fps} frames/s)`);
        await page.close();
      }
    }

    // The best time of a clear is still there after a reload (the browser's storage).
    if (want("reload")) {
      const url = `${origin}/?scene=Stage1&difficulty=3&input=fixtures/stage1_d3.txt&fixed=1&player=reload`;
      const board = (page) => until("the win board", 600, () => clearedOf(page), 500);
      const page = await openPage(browser, url, replayScreen);
      const first = await board(page);
      // Everything saved so far is in the browser's storage before the page goes.
      await page.evaluate(() => window.vesper.saved && window.vesper.saved());
      const newBest = (d) => object(d, "WinBoard/Panel/NewBest").active;
      await page.reload({ waitUntil: "load" });
      const second = await board(page);
      await page.close();
      check(newBest(first) && !newBest(second),
        "after a clear and a reload the best time is kept (NEW BEST the first time only)");
    }

    // Stage 4 at the browser's pace (its animation frames, the frame clock on the wall): the
    // frames it ran in 20 s of its hard clear's input, and the gaps between them. A figure, not a
    // check; docs/performance.md keeps it.
    if (want("bench")) {
      figures.stage4 = {};
      for (const screen of [phone, replayScreen]) {
        const page = await openPage(browser, `${origin}/?scene=Stage4&difficulty=3&input=fixtures/stage4_d3.txt`, screen);
        await until("Stage 4", 60, async () => (await frameOf(page)) > 60);
        const run = await page.evaluate(() => new Promise((resolve) => {
          const gaps = [];
          let last = performance.now();
          const f0 = window.vesper.frame(), t0 = last;
          (function tick(now) {
            gaps.push(now - last);
            last = now;
            if (now - t0 < 20000) requestAnimationFrame(tick);
            else resolve({ seconds: (now - t0) / 1000, frames: window.vesper.frame() - f0, gaps });
          })(t0);
        }));
        const sorted = run.gaps.slice(1).sort((x, y) => x - y);
        const pct = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
        const r = { fps: Math.round((run.frames / run.seconds) * 10) / 10, frames: run.frames,
          seconds: Math.round(run.seconds * 10) / 10, medianMs: Math.round(pct(0.5) * 10) / 10,
          p99Ms: Math.round(pct(0.99) * 10) / 10, over20Ms: sorted.filter((g) => g > 20).length };
        figures.stage4[`scale${screen.deviceScaleFactor}`] = r;
        note(`Stage 4 paced at scale ${screen.deviceScaleFactor}: ${r.fps} frames/s over ${r.seconds} s, frame gap median ${r.medianMs} ms, 99th ${r.p99Ms} ms, ${r.over20Ms} over 20 ms`);
        await page.close();
      }
    }

    // The network gone after the first visit: the page still loads from the worker's copy and
    // plays (the login, then PLAY OFFLINE to the lobby).
    if (want("offline")) {
      networkGone = true;
      server.closeAllConnections();
      await new Promise((r) => server.close(r));
      const page = await openPage(browser, `${origin}/?service-faults=signin=fail`);
      const login = await until("the login with the network gone", 60, async () => {
        const d = await dumpOf(page);
        return d && d.scene === "Login" && d.time > 2 ? d : null;
      }).catch((e) => (note(e.message), null));
      let lobby = null;
      if (login) {
        await tap(page, await pageSpot(page, login, "Login/Safe/PlayOffline", "Login/Safe"));
        lobby = await until("the lobby with the network gone", 30, async () => {
          const d = await dumpOf(page);
          return d && d.scene === "Lobby" ? d : null;
        }).catch(() => null);
      }
      check(login && lobby, "with the network gone the page loads from its offline copy and plays");
      figures.offlineFirstFrameMs = Math.round(await page.evaluate(() => window.vesperFirstFrame || 0));
      await page.close();
    }
  } finally {
    await browser.close();
    if (server.listening) {
      server.closeAllConnections();
      server.close();
    }
  }
  check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ":\n  " + consoleErrors.join("\n  ") : ""}`);
  figures.seconds = Math.round((Date.now() - started) / 1000);
  fs.writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  note(`${failures ? `${failures} FAILED` : "all passed"} in ${figures.seconds} s (figures in ${out}/figures.json)`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(`web: FAIL ${e.stack || e}`);
  process.exit(1);
});
