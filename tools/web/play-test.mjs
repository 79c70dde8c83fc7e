#!/usr/bin/env node
// Plays the web build (build/web/site) in headless Chromium emulating a phone: the page loads
// with no console error and shows its first frame; the autopilot (?autopilot, driving through
// touch on the on-screen controls like a player) wins level 1; a reload finds level 2 with the
// coins kept (IndexedDB); screenshots of the first screen and of the drive at two phone shapes.
//   node tools/web/play-test.mjs [build/web/site] [screenshot folder]
// Prints the figures it measured; exits non-zero naming the first problem.
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { launch, openTab, phone, problem, serve } from "./browser.mjs";

const dir = resolve(process.argv[2] ?? "build/web/site");
const shots = resolve(process.argv[3] ?? "build/web/play-test");
mkdirSync(shots, { recursive: true });
const narrow = { width: 360, height: 800, deviceScaleFactor: 3, mobile: true };  // a 20:9 phone
const winTimeoutMs = 240000;

const server = await serve(dir);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = launch();
let trouble = null;
browser.pipe.on((message) => {
  if (message.method === "Runtime.consoleAPICalled" && message.params.type !== "error")
    console.log(`page: ${message.params.args.map((arg) => arg.value ?? arg.description ?? "").join(" ")}`);
  trouble ??= problem(message);
});

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function value(page, expression) {
  const { result, exceptionDetails } = await page("Runtime.evaluate", { expression, returnByValue: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  return result.value;
}

// Waits until `test(value)` holds for the page's expression, failing on any page problem.
async function until(page, expression, test, what, timeoutMs = 60000) {
  const start = Date.now();
  for (;;) {
    if (trouble) throw new Error(trouble);
    const v = await value(page, expression).catch(() => undefined);
    if (v !== undefined && test(v)) return { value: v, ms: Date.now() - start };
    if (Date.now() - start > timeoutMs) throw new Error(`${what}: not within ${timeoutMs / 1000} s (last ${v})`);
    await sleep(100);
  }
}

async function screenshot(page, name) {
  const { data } = await page("Page.captureScreenshot", { format: "png" });
  const file = join(shots, name);
  writeFileSync(file, Buffer.from(data, "base64"));
  console.log(`play-test: screenshot ${file}`);
}

const frames = "typeof Module === 'object' && Module._hitch_frame_count ? Module._hitch_frame_count() : -1";
const progress = "Module._hitch_level() + ',' + Module._hitch_coins()";

try {
  const { page } = await openTab(browser.pipe);
  const opened = Date.now();
  await page("Page.navigate", { url: `${origin}?autopilot` });
  await until(page, frames, (n) => n >= 1, "the first frame");
  console.log(`play-test: first frame ${Date.now() - opened} ms after opening the page`);
  const [startLevel, startCoins] = (await until(page, progress, (p) => !p.startsWith("-1"), "the save")).value.split(",").map(Number);
  // The game's loading screen is drawn a few frames after the save is read.
  const shown = (await value(page, frames)) + 10;
  await until(page, frames, (n) => n >= shown, "the loading screen");
  console.log(`play-test: the game's loading screen drawn ${Date.now() - opened} ms after opening the page`);
  await screenshot(page, "first-screen.png");
  if (startLevel !== 1) throw new Error(`a fresh browser starts at level ${startLevel}, not 1`);
  await sleep(6000);
  await screenshot(page, "drive-412x915.png");
  const won = await until(page, progress, (p) => Number(p.split(",")[0]) >= 2, "winning level 1", winTimeoutMs);
  const coins = Number(won.value.split(",")[1]);
  console.log(`play-test: level 1 won after ${won.ms} ms; coins ${startCoins} -> ${coins}`);
  if (coins <= startCoins) throw new Error(`winning level 1 paid no coins (${startCoins} -> ${coins})`);
  await sleep(1500);  // the save after the win reaches IndexedDB

  // A reload (without the autopilot) reads the save back from IndexedDB.
  await page("Page.navigate", { url: origin });
  await until(page, frames, (n) => n >= 2, "the first frame after the reload");
  const reloaded = (await until(page, progress, (p) => !p.startsWith("-1"), "the save after the reload")).value;
  if (reloaded !== `2,${coins}`) throw new Error(`after the reload the game is at level,coins ${reloaded}, not 2,${coins}`);
  console.log(`play-test: after the reload level 2 with ${coins} coins`);

  // The other phone shape.
  await page("Emulation.setDeviceMetricsOverride", narrow);
  await page("Page.navigate", { url: `${origin}?autopilot` });
  await until(page, frames, (n) => n >= 2, "the first frame at 360x800");
  await screenshot(page, "first-screen-360x800.png");
  await sleep(6000);
  await screenshot(page, "drive-360x800.png");
  if (trouble) throw new Error(trouble);
  console.log("play-test: ok");
} catch (error) {
  console.error(`play-test: ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}
