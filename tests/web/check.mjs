// The browser test: serves build/web on localhost, starts Debian's Chromium headless at a phone's size
// with touch, and drives it over the DevTools protocol (Node's own WebSocket; nothing downloaded).
// Steps, as a player meets them: the page opens on the main menu; a tap on the menu's start area starts
// the run and lets the sound play; the bot (?autoplay=1) plays the run to its end, and the page prints
// the run's summary line as the headless program does; a picture during play shows the track; hiding
// the tab pauses and saves; a reload finds the progress the game saved (the played track opened, read
// back by the game); a damaged progress file is kept aside.
//
// node --experimental-websocket tests/web/check.mjs <build/web> [--screens <folder>]
// SKYBEAT_WEB_VERBOSE=1 echoes the page's console; SKYBEAT_WEB_DPR sets the pixel ratio (2);
// SKYBEAT_CHROMIUM names the browser (chromium).
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync, existsSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";

const args = process.argv.slice(2);
const root = resolve(args[0] || "build/web");
const screensAt = args.includes("--screens") ? resolve(args[args.indexOf("--screens") + 1]) : null;
const kUpTimeoutMs = 90_000;
// A run is its track's song (under a minute and a half) and the screens after it.
const kRunTimeoutMs = 150_000;
// When the picture during play is taken, after the tap.
const kPictureAfterMs = 20_000;
// The main menu's start area: the middle of the screen, clear of the menu's buttons.
const kStartArea = { x: 0.5, y: 0.48 };
// A phone's window (CSS pixels) at a pixel ratio of 2 (SKYBEAT_WEB_DPR): software WebGL draws a ratio
// of 3 at a few frames a second on a loaded machine.
const viewport = { width: 390, height: 844, deviceScaleFactor: Number(process.env.SKYBEAT_WEB_DPR || 2), mobile: true };

function fail(message) {
  console.error("web check: FAILED: " + message);
  process.exitCode = 1;
  throw new Error(message);
}
const began = Date.now();
const say = (text) => console.log(`web check [${((Date.now() - began) / 1000).toFixed(1)} s]: ${text}`);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- a static server for the page, on a free port of localhost only -----------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
function serve(folder) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = normalize(join(folder, path === "/" ? "index.html" : path));
    if (!file.startsWith(folder + sep) || !existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-store" });
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

// ---- Chromium and its DevTools connection --------------------------------------------------------
function launchBrowser(profile) {
  const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                 "--autoplay-policy=user-gesture-required",
                 `--user-data-dir=${profile}`, "--remote-debugging-port=0", "about:blank"];
  if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
  // Its own process group, so that ending it ends its helper processes too.
  const browser = spawn(process.env.SKYBEAT_CHROMIUM || "chromium", flags,
                        { stdio: ["ignore", "ignore", "pipe"], detached: true });
  const endpoint = new Promise((ok, no) => {
    let text = "";
    browser.stderr.on("data", (d) => {
      text += d;
      const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) ok(m[1]);
    });
    browser.on("exit", (code) => no(new Error("chromium ended (" + code + "): " + text.slice(-800))));
  });
  return { browser, endpoint };
}

class DevTools {
  constructor(url) {
    this.ws = new WebSocket(url);
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.waiting.has(msg.id)) {
        const { ok, no } = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        msg.error ? no(new Error(msg.error.message)) : ok(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
  }
  open() { return new Promise((ok, no) => { this.ws.onopen = ok; this.ws.onerror = no; }); }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((ok, no) => this.waiting.set(id, { ok, no }));
  }
}

// ---- the steps -------------------------------------------------------------------------------------
const server = await serve(root);
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), "skybeat-chromium-"));
const { browser, endpoint } = launchBrowser(profile);
const lines = [];
const problems = [];
let session;
let tools;

const evaluate = async (expression) => {
  const r = await tools.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true }, session);
  if (r.exceptionDetails) fail("page script failed: " + JSON.stringify(r.exceptionDetails).slice(0, 400));
  return r.result.value;
};
async function waitFor(what, test, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const found = await test();
    if (found) return found;
    if (Date.now() > until) fail(`${what} did not happen within ${timeoutMs / 1000} s`);
    await sleep(100);
  }
}
const lineIndex = (rx, from = 0) => {
  const i = lines.slice(from).findIndex((l) => rx.test(l));
  return i < 0 ? -1 : from + i;
};
const lineMatching = (rx, from = 0) => lines[lineIndex(rx, from)];
// The game's own summary (start-up stopped, or the track and the progress), printed with each
// showing of the main menu; and the line of a finished run, the same as the headless program's.
const kSummary = /^(track: |start-up)/;
const kRunLine = /^track .+: (won|lost)/;

// Opens the page and waits for the main menu, or for start-up to stop with its message.
async function loadGame(url) {
  const from = lines.length;
  await tools.send("Page.navigate", { url }, session);
  await waitFor("the game coming up", () => lineMatching(/^page: the game is up/, from), kUpTimeoutMs);
  const summary = await waitFor("the main menu (or a start-up failure)", () => {
    const stopped = lineMatching(/^start-up stopped/, from);
    if (stopped) fail(stopped);
    const menu = lineIndex(/^main menu: up/, from);
    return menu >= 0 && lineMatching(kSummary, menu);
  }, kUpTimeoutMs);
  const interactiveMs = Math.round(await evaluate("Module.skybeatInteractiveAt || -1"));
  return { summary, from, interactiveMs };
}

async function tap(x, y) {
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await tools.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point }, session);
  await sleep(80);
  await tools.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }, session);
}

// What a screenshot shows, counted by the browser (it decodes the PNG; the game's canvas keeps no copy
// of its frames): for the whole picture and for regions of it (fractions of its width and height, from
// the top left), the number of colours (binned to 5 bits a channel), the share of the most common one
// and the share of bright pixels (every channel above 215: the lit ball, a platform's top); and the
// mean colour of each cell of a coarse grid, to tell two pictures apart.
async function pictureColours(png, regions = {}) {
  return evaluate(`new Promise((ok, no) => {
    const img = new Image();
    img.onerror = () => no(new Error("the screenshot is no picture"));
    img.onload = () => {
      const copy = document.createElement("canvas");
      copy.width = img.width; copy.height = img.height;
      const g = copy.getContext("2d");
      g.drawImage(img, 0, 0);
      const all = g.getImageData(0, 0, img.width, img.height).data;
      const count = (x0, y0, x1, y1) => {
        const counts = new Map();
        let bright = 0, n = 0;
        for (let y = Math.round(y0 * img.height); y < Math.round(y1 * img.height); y += 2)
          for (let x = Math.round(x0 * img.width); x < Math.round(x1 * img.width); x += 2) {
            const i = 4 * (y * img.width + x);
            const key = (all[i] >> 3) << 10 | (all[i + 1] >> 3) << 5 | (all[i + 2] >> 3);
            counts.set(key, (counts.get(key) || 0) + 1);
            if (all[i] > 215 && all[i + 1] > 215 && all[i + 2] > 215) ++bright;
            ++n;
          }
        return { colours: counts.size, dominant: Math.max(...counts.values()) / n, bright: bright / n };
      };
      const cols = 12, rows = 24, grid = [];
      for (let r = 0; r < rows; ++r)
        for (let c = 0; c < cols; ++c) {
          const sum = [0, 0, 0]; let n = 0;
          for (let y = Math.floor(r * img.height / rows); y < Math.floor((r + 1) * img.height / rows); y += 4)
            for (let x = Math.floor(c * img.width / cols); x < Math.floor((c + 1) * img.width / cols); x += 4) {
              const i = 4 * (y * img.width + x);
              sum[0] += all[i]; sum[1] += all[i + 1]; sum[2] += all[i + 2]; ++n;
            }
          grid.push(sum.map((v) => v / n));
        }
      const out = { width: img.width, height: img.height, whole: count(0, 0, 1, 1), grid };
      for (const [name, r] of Object.entries(${JSON.stringify(regions)})) out[name] = count(...r);
      ok(out);
    };
    img.src = "data:image/png;base64,${png}";
  })`);
}
// How far apart two pictures are: the mean difference of their grids' cells, per channel (0..255).
const pictureDistance = (a, b) =>
  a.grid.reduce((sum, cell, i) => sum + cell.reduce((d, v, k) => d + Math.abs(v - b.grid[i][k]), 0) / 3, 0) / a.grid.length;
const flatText = (c) => `${c.colours} colours, the most common ${(c.dominant * 100).toFixed(0)} %, ` +
                        `bright ${(c.bright * 100).toFixed(1)} %`;

async function screenshot(name) {
  const shot = await tools.send("Page.captureScreenshot", { format: "png" }, session);
  const bytes = Buffer.from(shot.data, "base64");
  writeFileSync(join(root, `check-${name}.png`), bytes);
  if (screensAt) {
    mkdirSync(screensAt, { recursive: true });
    writeFileSync(join(screensAt, `web-phone-${name}.png`), bytes);
  }
  return shot.data;
}

// The page's visibility as the browser reports it when the player leaves the tab or comes back.
async function setHidden(hidden) {
  await evaluate(`(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => ${hidden} });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "${hidden ? "hidden" : "visible"}" });
    document.dispatchEvent(new Event("visibilitychange"));
    return true;
  })()`);
}

const storageIdle = (after) => evaluate(`(Module.skybeatStorage && Module.skybeatStorage.done > ${after} &&
                                          !Module.skybeatStorage.running) || false`);
const storageDone = () => evaluate(`(Module.skybeatStorage && Module.skybeatStorage.done) || 0`);

async function readProgress() {
  return evaluate(`(() => { try { return FS.readFile("/data/prefs.json", { encoding: "utf8" }); }
                          catch (e) { return null; } })()`);
}

// Browser frames a second over `ms` (the game draws one frame each).
const frameRate = (ms) => evaluate(`new Promise((ok) => {
  let n = 0; const t0 = performance.now();
  const tick = () => { ++n; if (performance.now() - t0 < ${ms}) requestAnimationFrame(tick); else ok(n * 1000 / (performance.now() - t0)); };
  requestAnimationFrame(tick);
})`);

try {
  tools = new DevTools(await endpoint);
  await tools.open();
  tools.listeners.push((msg) => {
    if (msg.method === "Runtime.consoleAPICalled" && msg.sessionId === session) {
      const text = msg.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
      lines.push(text);
      if (process.env.SKYBEAT_WEB_VERBOSE) console.log(`  page [${((msg.params.timestamp - began) / 1000).toFixed(1)} s]: ` + text);
    }
    if (msg.method === "Runtime.exceptionThrown" && msg.sessionId === session)
      problems.push(msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text);
  });
  const { targetId } = await tools.send("Target.createTarget", { url: "about:blank" });
  ({ sessionId: session } = await tools.send("Target.attachToTarget", { targetId, flatten: true }));
  await tools.send("Page.enable", {}, session);
  await tools.send("Runtime.enable", {}, session);
  await tools.send("Emulation.setDeviceMetricsOverride", viewport, session);
  await tools.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 }, session);

  // 1. The page opens on the main menu.
  const first = await loadGame(`${origin}/index.html?autoplay=1`);
  say(`the main menu is up (the page interactive) after ${first.interactiveMs} ms`);
  say("at the menu: " + first.summary);
  const size = await evaluate(`[document.getElementById("canvas").width, document.getElementById("canvas").height]`);
  if (size[0] !== viewport.width * viewport.deviceScaleFactor || size[1] !== viewport.height * viewport.deviceScaleFactor)
    fail(`the canvas is ${size[0]} x ${size[1]} pixels, not the window at the device pixel ratio`);
  await sleep(1500);  // the menu's opening animation
  const menuPicture = await pictureColours(await screenshot("menu"));
  say(`menu picture ${menuPicture.width} x ${menuPicture.height}, ${flatText(menuPicture.whole)}`);
  if (menuPicture.whole.colours < 8 || menuPicture.whole.dominant > 0.9) fail("the main menu's picture is (nearly) one flat colour");

  // 2. A tap on the menu's start area starts the run, as a player starts it; it also lets the page's
  //    sound start (browsers hold it until the page is touched).
  const audioState = `(Module.skybeatAudioContext && Module.skybeatAudioContext.state) || "none"`;
  const soundBefore = await evaluate(audioState);
  if (soundBefore === "none") fail("the page opened no sound output");
  const runFrom = lines.length;
  await tap(viewport.width * kStartArea.x, viewport.height * kStartArea.y);
  const soundAfter = await waitFor("the sound starting after the tap",
                                   async () => { const s = await evaluate(audioState); return s === "running" && s; }, 5_000);
  say(`sound ${soundBefore} before the tap, ${soundAfter} after it`);

  // 3. A picture during play shows the track: not one flat colour, not the menu's picture any more,
  //    and in the middle of the lower half (where the ball rides, whichever way it is steered) the
  //    shaded ball and platforms: many colours, none covering the area, and the lit tops bright.
  //    (Some twenty seconds in: the track has come in full by then.)
  await sleep(kPictureAfterMs);
  const fps = await frameRate(1000);
  const play = await pictureColours(await screenshot("play"), { track: [0.15, 0.45, 0.85, 0.9] });
  const moved = pictureDistance(play, menuPicture);
  say(`play picture: ${flatText(play.whole)}; the track's area ${flatText(play.track)}; ` +
              `${moved.toFixed(0)} from the menu's picture; ${fps.toFixed(0)} frames a second`);
  if (play.whole.colours < 8 || play.whole.dominant > 0.9) fail("the picture during play is (nearly) one flat colour");
  if (moved < 10) fail("the picture during play is still the main menu's");
  if (play.track.colours < 24 || play.track.dominant > 0.6 || play.track.bright < 0.002)
    fail("the picture during play shows no track where the ball rides: " + flatText(play.track));

  // 4. The run ends and the page prints its summary line, as the headless program does.
  const runLine = await waitFor("the end of the run", () => lineMatching(kRunLine, runFrom), kRunTimeoutMs);
  say("the run: " + runLine);
  if (!/: won/.test(runLine)) fail("the bot did not win the run: " + runLine);
  const back = await waitFor("the main menu after the run", () => {
    const menu = lineIndex(/^main menu: up/, lineIndex(kRunLine, runFrom));
    return menu >= 0 && lineMatching(kSummary, menu);
  }, 60_000);
  say("back at the menu: " + back);
  const synced = await storageDone();
  await waitFor("the run's progress reaching IndexedDB", () => storageIdle(0), 10_000);
  const saved = await readProgress();
  if (!saved) fail("the game saved no progress after the run");

  // 5. Hiding the tab pauses the game and saves: the page's visibility is switched the way a phone
  //    switches it when the player leaves, and the loop must log the pause and push the data folder to
  //    IndexedDB; showing it again resumes.
  let from = lines.length;
  await setHidden(true);
  await waitFor("the pause when the tab is hidden", () => lineMatching(/page hidden: the game pauses/, from), 5_000);
  await waitFor("the progress reaching IndexedDB", () => storageIdle(synced), 10_000);
  from = lines.length;
  await setHidden(false);
  await waitFor("the game going on when the tab is shown", () => lineMatching(/page shown: the game goes on/, from), 5_000);

  // 6. The progress survives a reload: every entry the game saved is read back unchanged, and the
  //    reloaded game itself counts the track it won as opened.
  const before = await readProgress();
  const again = await loadGame(`${origin}/index.html`);
  const after = await readProgress();
  if (!after) fail("the progress was not kept across the reload");
  const flat = (o, p = "") => Object.entries(o).flatMap(([k, v]) =>
    v && typeof v === "object" ? flat(v, p + k + ".") : [[p + k, JSON.stringify(v)]]);
  const afterMap = new Map(flat(JSON.parse(after)));
  const entries = flat(JSON.parse(before));
  const lost = entries.filter(([k, v]) => afterMap.get(k) !== v);
  if (lost.length) fail("entries lost or changed by the reload: " + lost.map(([k]) => k).join(", "));
  const opened = (line) => Number((line.match(/\b(\d+) opened\b/) || [])[1] ?? NaN);
  if (!(opened(again.summary) > opened(first.summary)))
    fail(`the reloaded game does not count the won track: before the run "${first.summary}", after the reload "${again.summary}"`);
  say(`progress kept across the reload (${entries.length} entries saved by the game; the page interactive ` +
      `after ${again.interactiveMs} ms): ${again.summary}`);

  // 7. A damaged progress file in IndexedDB follows the desktop's rule: the game starts from defaults
  //    and keeps the damaged file beside it (moved aside, kept across the next reload), nothing lost.
  const damaged = "{ this is not the progress file";
  await evaluate(`new Promise((ok, no) => {
    FS.writeFile("/data/prefs.json", ${JSON.stringify(damaged)});
    FS.syncfs(false, (err) => err ? no(err) : ok(true));
  })`);
  const broken = await loadGame(`${origin}/index.html`);
  if (!/\b0 opened\b/.test(broken.summary)) fail("a damaged file did not start the game from defaults: " + broken.summary);
  await waitFor("the moved-aside file reaching IndexedDB", () => storageIdle(0), 10_000);
  await loadGame(`${origin}/index.html`);
  const keptAside = await evaluate(`FS.readdir("/data").filter((n) => n !== "." && n !== ".." && n !== "prefs.json")
                                      .filter((n) => FS.readFile("/data/" + n, { encoding: "utf8" }) === ${JSON.stringify(damaged)})`);
  if (!keptAside.length) fail("the damaged progress file was not kept across a reload");
  say("a damaged progress file was kept as /data/" + keptAside[0] + " and the game started from defaults");

  if (problems.length) fail("the page threw: " + problems.join(" | "));
  say("passed");
} catch (e) {
  if (!process.exitCode) {
    console.error("web check: FAILED: " + e.message);
    process.exitCode = 1;
  }
  if (lines.length) console.error("page console (last lines):\n  " + lines.slice(-25).join("\n  "));
  if (problems.length) console.error("page exceptions:\n  " + problems.join("\n  "));
} finally {
  const ended = new Promise((ok) => browser.once("exit", ok));
  try { process.kill(-browser.pid, "SIGTERM"); } catch { /* already gone */ }
  await Promise.race([ended, sleep(5000)]);
  await sleep(300);
  server.close();
  try {
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (e) {
    console.error("web check: the browser profile " + profile + " could not be removed: " + e.message);
  }
}
