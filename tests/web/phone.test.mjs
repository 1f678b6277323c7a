// Plays the browser build in headless Chromium with a phone's touch screen:
// boots, taps through the menu (a setting changed, a bus bought with coins),
// drives pick-and-drop level 1 with the on-screen pedal and wheel by touch,
// pauses, goes home, and reads back from local storage what the game saved.
// Saves must survive a reload; a corrupt saved value must be ignored with a
// console message. Screenshots go to WEB_SHOTS (default build-web/shots),
// and a blank or one-colour canvas fails. Every wait has a time limit, and
// the whole run one more.
//
//   node phone.test.mjs [BUILD_FOLDER]       (default ../../build-web)
// Chromium is found on PATH, or set BUSGAME_CHROMIUM to its full path.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || path.join(here, "..", "..", "build-web"));
const shotsDir = path.resolve(process.env.WEB_SHOTS || path.join(buildDir, "shots"));
const overallSeconds = Number(process.env.WEB_TEST_TIMEOUT || 600);

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

const overall = setTimeout(() => {
  console.error(`web test: FAILED, still running after ${overallSeconds} s`);
  process.exit(1);
}, overallSeconds * 1000);

// ---- a static server on loopback ----
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent((req.url || "/").split("?")[0]);
    const file = path.join(dir, url === "/" ? "index.html" : url);
    if (!file.startsWith(dir + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Content-Length": body.length });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---- PNG reading, enough for Chromium's screenshots (8-bit RGB or RGBA) ----
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, colourType = 0, bitDepth = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      bitDepth = data[8];
      colourType = data[9];
    } else if (type === "IDAT") idat.push(data);
    at += 12 + length;
  }
  if (bitDepth !== 8 || (colourType !== 2 && colourType !== 6)) throw new Error(`PNG of depth ${bitDepth} type ${colourType}`);
  const channels = colourType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? out[y * stride + x - channels] : 0;
      const up = y > 0 ? out[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        v += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// How varied a picture is: distinct colours (to 4 bits a channel) and the
// share of the commonest one.
function colourSpread(png) {
  const counts = new Map();
  const n = png.width * png.height;
  for (let i = 0; i < n; ++i) {
    const o = i * png.channels;
    const key = ((png.pixels[o] >> 4) << 8) | ((png.pixels[o + 1] >> 4) << 4) | (png.pixels[o + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let top = 0;
  for (const c of counts.values()) top = Math.max(top, c);
  return { colours: counts.size, topShare: top / n };
}

// ---- talking to the game ----
async function probe(page, target) {
  return page.evaluate((t) => {
    if (!window.Module || !Module._busgame_probe || !Module.busgameReady) return { ready: false };
    const bytes = new TextEncoder().encode(t);
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
    const text = Module.UTF8ToString(Module._busgame_probe(at));
    Module._free(at);
    const out = JSON.parse(text);
    // Canvas pixels to page pixels.
    const c = document.getElementById("canvas");
    out.scale = c.width / c.clientWidth;
    return out;
  }, target);
}

async function saved(page, key) {
  return page.evaluate((k) => {
    const bytes = new TextEncoder().encode(k);
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
    const text = Module.UTF8ToString(Module._busgame_saved(at));
    Module._free(at);
    return text;
  }, key);
}

async function waitFor(what, seconds, test) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await test();
    if (last) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}`);
}

async function waitScene(page, name, seconds = 30) {
  await waitFor(`scene ${name}`, seconds, async () => {
    const p = await probe(page, "");
    return p.ready && p.scene === name;
  });
}

// The centre of an active object's interface rectangle, in page pixels.
async function centreOf(page, target, seconds = 10) {
  const p = await waitFor(`${target} on the screen`, seconds, async () => {
    const q = await probe(page, target);
    return q.ready && q.found && q.active && q.rect ? q : null;
  });
  const [x, y, w, h] = p.rect;
  return { x: (x + w / 2) / p.scale, y: (y + h / 2) / p.scale };
}

// Touches through the browser's own input pipeline, several fingers at once.
async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(page, cdp, target) {
  const at = await centreOf(page, target);
  await touch(cdp, "touchStart", [{ ...at, id: 1 }]);
  // Two frames down, so the press is seen as a player's.
  await page.waitForTimeout(80);
  await touch(cdp, "touchEnd", []);
  await page.waitForTimeout(120);
}

async function screenshot(page, name) {
  fs.mkdirSync(shotsDir, { recursive: true });
  const file = path.join(shotsDir, name);
  const png = await page.locator("#canvas").screenshot({ path: file });
  const spread = colourSpread(decodePng(png));
  check(spread.colours >= 24 && spread.topShare < 0.9,
    `${name}: the canvas shows a picture (${spread.colours} colours, the commonest ${(spread.topShare * 100).toFixed(0)}%)`);
  return file;
}

function findChromium() {
  if (process.env.BUSGAME_CHROMIUM) return process.env.BUSGAME_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set BUSGAME_CHROMIUM)");
}

// Processor time of a process and everything under it (Linux /proc), in
// seconds; the browser's processes are not this script's children.
function treeCpuSeconds(rootPid) {
  const ticks = 100;
  const stats = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
      // After the name: state ppid ... utime(12) stime(13) cutime(14) cstime(15), counted from state as 1.
      stats.set(Number(entry), { ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) + Number(fields[13]) + Number(fields[14]) });
    } catch {}
  }
  let total = 0;
  const todo = [rootPid];
  while (todo.length) {
    const pid = todo.pop();
    const s = stats.get(pid);
    if (!s) continue;
    total += s.cpu;
    for (const [child, c] of stats) if (c.ppid === pid) todo.push(child);
  }
  return total / ticks;
}

// ---- one phone ----
async function playOnPhone(browser, base, width, height, full) {
  const label = `${width}x${height}`;
  console.log(`== phone ${label}`);
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const consoleLines = [];
  page.on("console", (m) => consoleLines.push(m.text()));
  page.on("pageerror", (e) => {
    consoleLines.push(`pageerror: ${e.message}`);
    check(false, `${label}: no script error (${e.message})`);
  });
  const cdp = await context.newCDPSession(page);

  const started = Date.now();
  await page.goto(`${base}/index.html`);
  await waitScene(page, "MainMenu", 60);
  const toMenu = (Date.now() - started) / 1000;
  console.log(`WEB: ${label} first menu after ${toMenu.toFixed(2)} s (the splash holds 3 s of it)`);

  // Coins from an earlier visit, read at the next start.
  await page.evaluate(() => localStorage.setItem("busgame/rewardedCoins", "int:2500"));
  await page.reload();
  await waitScene(page, "MainMenu", 60);
  check((await saved(page, "rewardedCoins")) === "int:2500", `${label}: coins saved before a reload are there after it`);
  await screenshot(page, `menu-${label}.png`);

  if (full) {
    // Turned on its side: the canvas and the layout follow.
    await page.setViewportSize({ width: height, height: width });
    await waitFor("the canvas to turn", 10, () =>
      page.evaluate(([w, h]) => { const c = document.getElementById("canvas"); return c.width === w && c.height === h; }, [height, width]));
    await centreOf(page, "Canvas/MainPanel/PlayBtn");
    await page.waitForTimeout(300);
    await screenshot(page, `menu-${height}x${width}-landscape.png`);
    await page.setViewportSize({ width, height });
    await waitFor("the canvas to turn back", 10, () =>
      page.evaluate(([w, h]) => { const c = document.getElementById("canvas"); return c.width === w && c.height === h; }, [width, height]));
  }

  if (full) {
    // The browser's back button is the game's back key: it closes the settings.
    await tap(page, cdp, "Canvas/MainPanel/SettingsBtn");
    await centreOf(page, "Canvas/SettingsPanel/Box/BackBtn");
    await page.evaluate(() => history.back());
    await waitFor("the back button to close the settings", 10, async () => {
      const p = await probe(page, "Canvas/SettingsPanel");
      return p.found && !p.active;
    }).then(() => check(true, `${label}: the browser's back button steps back in the menu`),
      (e) => check(false, `${label}: ${e.message}`));

    // A link opens in a new tab, and the game's page stays. The address is
    // answered here: the test machine has no way out.
    await page.context().route(/privacy\.example\.org/, (route) =>
      route.fulfill({ status: 200, contentType: "text/html", body: "<p>privacy</p>" }));
    const opened = page.context().waitForEvent("page", { timeout: 15000 });
    await tap(page, cdp, "Canvas/MainPanel/PrivacyBtn");
    const tab = await opened.catch(() => null);
    check(tab !== null, `${label}: the privacy link opens a new tab`);
    if (tab) {
      await tab.waitForURL(/privacy\.example\.org/, { timeout: 15000 }).catch(() => {});
      check(/privacy\.example\.org/.test(tab.url()), `${label}: the tab shows the privacy address (${tab.url()})`);
      await tab.close();
    }
    check((await probe(page, "")).scene === "MainMenu", `${label}: the game's page still runs the menu`);
  }

  // The first touch has let the page make sound.
  check((await page.evaluate(() => Module.busgameAudio && Module.busgameAudio.state)) === "running",
    `${label}: sound runs after the first touch`);

  // A setting by touch: music off.
  await tap(page, cdp, "Canvas/MainPanel/SettingsBtn");
  await tap(page, cdp, "Canvas/SettingsPanel/Box/MusicOffBtn");
  await tap(page, cdp, "Canvas/SettingsPanel/Box/BackBtn");

  // The garage: the second bus costs 2000 coins.
  await tap(page, cdp, "Canvas/MainPanel/PlayBtn");
  await tap(page, cdp, "Canvas/BusSelectionPanel/NextBtn");
  await tap(page, cdp, "Canvas/BusSelectionPanel/BuyBtn");
  await tap(page, cdp, "Canvas/BusSelectionPanel/PlayBtn");
  await tap(page, cdp, "Canvas/ModeSelectionPanel/PickDropBtn");
  await tap(page, cdp, "Canvas/LevelSelectionPanel/PickDropLevelsPanel/Level1");
  await waitScene(page, "PickAndDropGamePlay", 60);

  // Drive: one finger holds the pedal, another turns the wheel a little.
  const pedal = await centreOf(page, "Canvas/Controls/Accelerate", 30);
  const wheel = await centreOf(page, "Canvas/Controls/WheelGroup/Wheel", 30);
  const start = (await probe(page, "tag:Player")).position;
  await touch(cdp, "touchStart", [{ ...pedal, id: 1 }]);
  await touch(cdp, "touchStart", [{ ...pedal, id: 1 }, { ...wheel, id: 2 }]);
  for (let i = 1; i <= 5; ++i) {
    await page.waitForTimeout(50);
    await touch(cdp, "touchMove", [{ ...pedal, id: 1 }, { x: wheel.x + i * 3, y: wheel.y, id: 2 }]);
  }
  let moved = 0;
  const frames = await page.evaluate(() => new Promise((resolve) => {
    // The browser's frame time while the bus drives.
    const times = [];
    let last = performance.now();
    function tick(now) {
      times.push(now - last);
      last = now;
      if (times.length < 60) requestAnimationFrame(tick);
      else resolve(times);
    }
    requestAnimationFrame(tick);
  }));
  await waitFor("the bus to move", 60, async () => {
    const p = (await probe(page, "tag:Player")).position;
    moved = Math.hypot(p[0] - start[0], p[2] - start[2]);
    return moved > 2;
  }).catch((e) => check(false, `${label}: ${e.message}`));
  check(moved > 2, `${label}: the bus moved ${moved.toFixed(1)} m under the pedal and wheel`);
  await screenshot(page, `drive-${label}.png`);
  await touch(cdp, "touchEnd", []);
  frames.sort((a, b) => a - b);
  const memory = await page.evaluate(() => ({
    wasm: Module.HEAPU8.length,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  console.log(`WEB: ${label} frame time while driving: median ${frames[30].toFixed(1)} ms, 90th percentile ${frames[54].toFixed(1)} ms`);
  console.log(`WEB: ${label} memory: wasm heap ${(memory.wasm / 1048576).toFixed(0)} MB, JS heap ${(memory.js / 1048576).toFixed(0)} MB`);

  // Pause, then home.
  await tap(page, cdp, "Canvas/Hud/PauseBtn");
  await centreOf(page, "Canvas/PausePanel/HomeBtn");
  await screenshot(page, `pause-${label}.png`);
  await tap(page, cdp, "Canvas/PausePanel/HomeBtn");
  await waitScene(page, "MainMenu", 60);

  const stored = await page.evaluate(() => {
    const out = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      out[k] = localStorage.getItem(k);
    }
    return out;
  });
  check(stored["busgame/Music"] === "int:1", `${label}: the music setting is saved (${stored["busgame/Music"]})`);
  check(stored["busgame/GamesControl"] === "string:SteeringWheel", `${label}: the control setting is saved (${stored["busgame/GamesControl"]})`);
  check(stored["busgame/rewardedCoins"] === "int:500", `${label}: the coins left after buying are saved (${stored["busgame/rewardedCoins"]})`);
  check(stored["busgame/currentbusindex1"] === "int:1", `${label}: the bought bus is saved`);
  check(stored["busgame/levelNo"] === "int:1", `${label}: the level played is saved`);

  if (full) {
    // Everything is there after a reload.
    await page.reload();
    await waitScene(page, "MainMenu", 60);
    check((await saved(page, "rewardedCoins")) === "int:500" && (await saved(page, "Music")) === "int:1",
      `${label}: the saves survive a reload`);

    // A corrupt value is ignored with a console message; the game starts.
    await page.evaluate(() => {
      localStorage.setItem("busgame/volume", "float:loud");
      localStorage.setItem("busgame/busNo", "12 buses");
    });
    consoleLines.length = 0;
    await page.reload();
    await waitScene(page, "MainMenu", 60);
    check(consoleLines.some((l) => l.includes("STORE: ignored the saved value of 'volume'")),
      `${label}: a corrupt volume is reported in the console`);
    check(consoleLines.some((l) => l.includes("STORE: ignored the saved value of 'busNo'")),
      `${label}: a value without its type is reported in the console`);
    check((await saved(page, "volume")) === "", `${label}: the corrupt volume reads as missing`);
    check((await saved(page, "rewardedCoins")) === "int:500", `${label}: the other saves are kept`);
    await screenshot(page, `menu-after-corrupt-${label}.png`);
  }
  await context.close();
}

// A 3x phone: the canvas is drawn at 2x, sharp but affordable.
async function pixelRatioCapped(browser, base) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(`${base}/index.html`);
  const size = await waitFor("the canvas at 3x", 60, () =>
    page.evaluate(() => {
      const c = document.getElementById("canvas");
      return window.Module && Module.busgameReady && c.width > 360 ? [c.width, c.height] : null;
    }));
  check(size[0] === 720 && size[1] === 1280, `360x640 at 3x: the canvas draws ${size[0]}x${size[1]} pixels (2x)`);
  await context.close();
}

async function main() {
  for (const f of ["index.html", "index.js", "index.wasm", "index.data"])
    if (!fs.existsSync(path.join(buildDir, f))) throw new Error(`${path.join(buildDir, f)} is missing (run scripts/web)`);
  const server = await serve(buildDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const args = [
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--autoplay-policy=user-gesture-required",
  ];
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args, timeout: 60000 });
  try {
    await playOnPhone(browser, base, 360, 640, true);
    await playOnPhone(browser, base, 720, 1280, false);
    await pixelRatioCapped(browser, base);
    // The browser is this script's child; its own children do the drawing.
    if (fs.existsSync("/proc/self/stat"))
      console.log(`WEB: processor time of the browser and this script: ${treeCpuSeconds(process.pid).toFixed(1)} s`);
  } finally {
    await browser.close();
    server.close();
  }
}

main()
  .catch((e) => {
    console.error(`web test: ${e.stack || e}`);
    failures.push(String(e.message || e));
  })
  .finally(() => {
    clearTimeout(overall);
    console.log(failures.length ? `web test: FAILED (${failures.length} problems)` : "web test: passed");
    process.exit(failures.length ? 1 : 0);
  });
