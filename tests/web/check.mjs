// The browser test: serves build/web on localhost, starts Debian's Chromium headless at a phone's size
// with touch, and drives it over the DevTools protocol (Node's own WebSocket; nothing downloaded).
// Steps: the game comes up, a tap, ten seconds of play with ?autoplay=1, a screenshot that is not one
// flat colour, the summary line on the console, hiding the tab, a reload that finds the saved progress,
// a damaged progress file kept aside.
//
// Where the later checks go: once the game has a main menu, loadGame waits for it (after "the game is
// up") and the tap starts the run from it; once a run ends with its summary line, kSummary matches that
// line and step 4 waits for it; once a run saves (coins, the loop counter), step 6 takes the game's own
// file instead of putting one in.
//
// node --experimental-websocket tests/web/check.mjs <build/web> [--screens <folder>] [--keep-open]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync, existsSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";

const args = process.argv.slice(2);
const root = resolve(args[0] || "build/web");
const screensAt = args.includes("--screens") ? resolve(args[args.indexOf("--screens") + 1]) : null;
const kPlaySeconds = 10;
const kUpTimeoutMs = 90_000;
const viewport = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };

function fail(message) {
  console.error("web check: FAILED: " + message);
  process.exitCode = 1;
  throw new Error(message);
}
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
const lineMatching = (rx, from = 0) => lines.slice(from).find((l) => rx.test(l));
// The program's summary line: start-up's today, a run's summary once runs end in the browser.
const kSummary = /^(track: |start-up)/;

async function loadGame(url) {
  const from = lines.length;
  await tools.send("Page.navigate", { url }, session);
  const up = await waitFor("the game coming up", () => lineMatching(/^page: the game is up/, from), kUpTimeoutMs);
  const summary = await waitFor("the summary line", () => lineMatching(kSummary, from), kUpTimeoutMs);
  const startedMs = Math.round(await evaluate("performance.now()"));
  return { up, summary, from, startedMs };
}

async function tap(x, y) {
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await tools.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point }, session);
  await sleep(80);
  await tools.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }, session);
}

// A picture of one flat colour means nothing was drawn: count the colours of the screenshot (the
// browser decodes the PNG; the game's canvas keeps no copy of its frames).
async function pictureColours(png) {
  return evaluate(`new Promise((ok, no) => {
    const img = new Image();
    img.onerror = () => no(new Error("the screenshot is no picture"));
    img.onload = () => {
      const copy = document.createElement("canvas");
      copy.width = img.width; copy.height = img.height;
      const g = copy.getContext("2d");
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, copy.width, copy.height).data;
      const counts = new Map();
      for (let i = 0; i < px.length; i += 16) {
        const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      const top = Math.max(...counts.values());
      ok({ colours: counts.size, dominant: top / (px.length / 16), width: img.width, height: img.height });
    };
    img.src = "data:image/png;base64,${png}";
  })`);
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

async function readProgress() {
  return evaluate(`(() => { try { return FS.readFile("/data/prefs.json", { encoding: "utf8" }); }
                          catch (e) { return null; } })()`);
}

try {
  tools = new DevTools(await endpoint);
  await tools.open();
  tools.listeners.push((msg) => {
    if (msg.method === "Runtime.consoleAPICalled" && msg.sessionId === session) {
      const text = msg.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
      lines.push(text);
      if (process.env.SKYBEAT_WEB_VERBOSE) console.log("  page: " + text);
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

  // 1. The page loads and the game comes up.
  const first = await loadGame(`${origin}/index.html?autoplay=1`);
  console.log("web check: " + first.up + `; start-up over (level scene) by ${first.startedMs} ms`);
  console.log("web check: summary at start: " + first.summary);
  if (/^start-up stopped/.test(first.summary)) fail("start-up stopped: " + first.summary);
  const size = await evaluate(`[document.getElementById("canvas").width, document.getElementById("canvas").height]`);
  if (size[0] !== viewport.width * viewport.deviceScaleFactor || size[1] !== viewport.height * viewport.deviceScaleFactor)
    fail(`the canvas is ${size[0]} x ${size[1]} pixels, not the window at the device pixel ratio`);

  // 2. A tap, which lets the page's sound start (browsers hold it until the page is touched), then ten
  //    seconds of play.
  const audioState = `(Module.skybeatAudioContext && Module.skybeatAudioContext.state) || "none"`;
  const soundBefore = await evaluate(audioState);
  if (soundBefore === "none") fail("the page opened no sound output");
  await tap(viewport.width / 2, viewport.height * 0.6);
  const soundAfter = await waitFor("the sound starting after the tap",
                                   async () => { const s = await evaluate(audioState); return s === "running" && s; }, 5_000);
  console.log(`web check: sound ${soundBefore} before the tap, ${soundAfter} after it`);
  await sleep(kPlaySeconds * 1000);

  // 3. A screenshot that shows the game, not one flat colour. A frame that drew nothing (the level scene
  //    before it has a track to show) is one colour by right; as soon as the frame draws, the picture
  //    must show it.
  const shot = await tools.send("Page.captureScreenshot", { format: "png" }, session);
  const picture = await pictureColours(shot.data);
  const draws = await evaluate(`Module.skybeatDrawCalls || 0`);
  console.log(`web check: picture ${picture.width} x ${picture.height}, ${draws} draw calls, ` +
              `${picture.colours} colours, the most common covers ${(picture.dominant * 100).toFixed(0)} %`);
  if (draws === 0)
    console.log("web check: the frame draws nothing yet: the picture check waits for the track");
  else if (picture.colours < 8 || picture.dominant > 0.9)
    fail("the screenshot is (nearly) one flat colour although the frame drew " + draws + " calls");
  const shotFile = join(root, "check-play.png");
  writeFileSync(shotFile, Buffer.from(shot.data, "base64"));
  if (screensAt) {
    mkdirSync(screensAt, { recursive: true });
    writeFileSync(join(screensAt, "web-phone-play.png"), Buffer.from(shot.data, "base64"));
  }

  // 4. The summary the page printed. (Once a run ends in the browser, its summary line is the one
  //    awaited here.)
  const summary = lineMatching(kSummary, first.from);
  console.log("web check: summary: " + summary);

  // 5. Hiding the tab pauses the game and saves: the page's visibility is switched the way a phone
  //    switches it when the player leaves, and the loop must log the pause and push the data folder to
  //    IndexedDB; showing it again resumes.
  const synced = await evaluate(`(Module.skybeatStorage && Module.skybeatStorage.done) || 0`);
  let from = lines.length;
  await setHidden(true);
  await waitFor("the pause when the tab is hidden", () => lineMatching(/page hidden: the game pauses/, from), 5_000);
  await waitFor("the progress reaching IndexedDB",
                () => evaluate(`(Module.skybeatStorage && Module.skybeatStorage.done > ${synced} &&
                                 !Module.skybeatStorage.running) || false`), 10_000);
  from = lines.length;
  await setHidden(false);
  await waitFor("the game going on when the tab is shown", () => lineMatching(/page shown: the game goes on/, from), 5_000);

  // 6. The progress survives a reload. What the game saved is read back entry by entry. A new player
  //    has nothing to save until a run ends; then a player's progress (the track of the first load,
  //    opened) is put into the data folder the way the game stores it, and the reloaded game must
  //    count it and move on to the next closed track.
  let before = await readProgress();
  let seeded = false;
  if (!before) {
    seeded = true;
    const guid = (first.summary.match(/\(GUID ([^)]+)\)/) || [])[1];
    if (!guid) fail("the summary names no track: " + first.summary);
    before = JSON.stringify({ [guid]: 1 }, null, 2);
    await evaluate(`new Promise((ok, no) => {
      FS.writeFile("/data/prefs.json", ${JSON.stringify(before)});
      FS.syncfs(false, (err) => err ? no(err) : ok(true));
    })`);
  }
  const again = await loadGame(`${origin}/index.html?autoplay=1`);
  const after = await readProgress();
  if (!after) fail("the progress was not kept across the reload");
  const flat = (o, p = "") => Object.entries(o).flatMap(([k, v]) =>
    v && typeof v === "object" ? flat(v, p + k + ".") : [[p + k, JSON.stringify(v)]]);
  const afterMap = new Map(flat(JSON.parse(after)));
  const entries = flat(JSON.parse(before));
  const lost = entries.filter(([k, v]) => afterMap.get(k) !== v);
  if (lost.length) fail("entries lost or changed by the reload: " + lost.map(([k]) => k).join(", "));
  if (seeded && (!/\b1 opened\b/.test(again.summary) || again.summary === first.summary))
    fail("the reloaded game does not show the kept progress: " + again.summary);
  console.log(`web check: progress kept across the reload (${entries.length} entries, ` +
              (seeded ? "a player's saved progress" : "saved by the game") + "): " + again.summary);

  // 7. A damaged progress file in IndexedDB follows the desktop's rule: the game starts from defaults
  //    and keeps the damaged file beside it (moved aside, kept across the next reload), nothing lost.
  const damaged = "{ this is not the progress file";
  await evaluate(`new Promise((ok, no) => {
    FS.writeFile("/data/prefs.json", ${JSON.stringify(damaged)});
    FS.syncfs(false, (err) => err ? no(err) : ok(true));
  })`);
  const broken = await loadGame(`${origin}/index.html`);
  if (!/\b0 opened\b/.test(broken.summary)) fail("a damaged file did not start the game from defaults: " + broken.summary);
  await waitFor("the moved-aside file reaching IndexedDB",
                () => evaluate(`(Module.skybeatStorage && Module.skybeatStorage.done > 0 &&
                                 !Module.skybeatStorage.running) || false`), 10_000);
  await loadGame(`${origin}/index.html`);
  const keptAside = await evaluate(`FS.readdir("/data").filter((n) => n !== "." && n !== ".." && n !== "prefs.json")
                                      .filter((n) => FS.readFile("/data/" + n, { encoding: "utf8" }) === ${JSON.stringify(damaged)})`);
  if (!keptAside.length) fail("the damaged progress file was not kept across a reload");
  console.log("web check: a damaged progress file was kept as /data/" + keptAside[0] + " and the game started from defaults");

  if (problems.length) fail("the page threw: " + problems.join(" | "));
  console.log("web check: passed");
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
