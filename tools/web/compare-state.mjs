#!/usr/bin/env node
// Runs one input script natively headless and in headless Chromium (the web build), both with
// --state-trace, and reports whether the simulations end in the same state: the first frame
// whose hash differs, and in it the first value that differs (its label, its place, both
// values and how many units in the last place they are apart).
//   node tools/web/compare-state.mjs [--site build/web/site] [--native build/dev/hitch]
//        [--input tests/game/replay/LevelOneDrive.txt] [--seed 7] [--frames 600] [--keep DIR]
// Exits 0 when every frame hashes alike, 1 naming the first difference, 2 when a run fails.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, mkdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { launch, openTab, problem, serve } from "./browser.mjs";

const options = { site: "build/web/site", native: "build/dev/hitch", input: "tests/game/replay/LevelOneDrive.txt", seed: "7", frames: "600", keep: "" };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, "");
  if (!(name in options) || process.argv[i + 1] === undefined) {
    console.error(`compare-state: unknown option or missing value: ${process.argv[i]}`);
    process.exit(2);
  }
  options[name] = process.argv[i + 1];
}
const work = options.keep ? resolve(options.keep) : mkdtempSync(join(tmpdir(), "hitch-compare-"));
mkdirSync(work, { recursive: true });
const runArgs = ["--headless", "--quiet", "--seed", options.seed, "--frames", options.frames];

function fail(text, code) {
  console.error(`compare-state: ${text}`);
  process.exit(code);
}

// A trace: frames of "frame N HASH" followed by labelled lines of hex values.
function parse(text) {
  const frames = [];
  for (const line of text.split("\n")) {
    if (line.startsWith("frame ")) {
      const [, frame, hash] = line.split(" ");
      frames.push({ frame: Number(frame), hash, lines: [] });
    } else if (line && frames.length) {
      frames.at(-1).lines.push(line);
    }
  }
  return frames;
}

// A hashed value as a number: 4 bytes a float, 8 a double, anything else as it stands.
function decode(hex) {
  const bytes = Buffer.from(hex, "hex");
  if (bytes.length === 4) return { value: bytes.readFloatLE(0), bits: BigInt(bytes.readUInt32LE(0)) };
  if (bytes.length === 8) return { value: bytes.readDoubleLE(0), bits: bytes.readBigUInt64LE(0) };
  return { value: hex, bits: null };
}

const sections = ["clock", "bodies", "progress", "hearts", "timer", "node"];
const bodyFields = ["basis[0].x", "basis[0].y", "basis[0].z", "basis[1].x", "basis[1].y", "basis[1].z", "basis[2].x",
  "basis[2].y", "basis[2].z", "origin.x", "origin.y", "origin.z", "linear.x", "linear.y", "linear.z", "angular.x",
  "angular.y", "angular.z", "activation"];

function describe(native, web) {
  for (let i = 0; i < Math.min(native.length, web.length); ++i) {
    const a = native[i], b = web[i];
    if (a.hash === b.hash) continue;
    if (a.frame !== b.frame) return `frame ${a.frame} natively is frame ${b.frame} in the browser`;
    for (let l = 0; l < Math.max(a.lines.length, b.lines.length); ++l) {
      const x = (a.lines[l] ?? "").split(" "), y = (b.lines[l] ?? "").split(" ");
      if (x.join(" ") === y.join(" ")) continue;
      // A simulated body's line holds its basis rows, origin, velocities and activation state.
      const names = !sections.includes(x[0]) && x.length === bodyFields.length + 1 ? bodyFields : [];
      if (x[0] !== y[0]) return `frame ${a.frame}, line ${l}: "${x[0]}" natively, "${y[0]}" in the browser`;
      for (let v = 1; v < Math.max(x.length, y.length); ++v) {
        if (x[v] === y[v]) continue;
        const p = decode(x[v] ?? ""), q = decode(y[v] ?? "");
        const ulps = p.bits !== null && q.bits !== null ? ` (${p.bits > q.bits ? p.bits - q.bits : q.bits - p.bits} units in the last place)` : "";
        const what = names[v - 1] ?? `value ${v}`;
        return `frame ${a.frame} (hash ${a.hash} natively, ${b.hash} in the browser): first in "${x[0]}" ` +
               `(line ${l}), ${what}: ${p.value} natively, ${q.value} in the browser${ulps}`;
      }
    }
    return `frame ${a.frame}: the hashes differ, the traced values do not`;
  }
  if (native.length !== web.length) return `${native.length} frames natively, ${web.length} in the browser`;
  return null;
}

// Natively, from a fresh save like the browser's.
const nativeTrace = join(work, "native.trace");
rmSync(join(work, "native-data"), { recursive: true, force: true });
const native = spawnSync(resolve(options.native), [...runArgs, "--input", resolve(options.input), "--data-dir",
  join(work, "native-data"), "--state-trace", nativeTrace], { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" }, encoding: "utf8" });
if (native.status !== 0) fail(`the native run failed (exit ${native.status}): ${native.stderr || native.error}`, 2);

// In the browser: the same options through the page's address; the script is served beside the site.
const server = await serve(resolve(options.site), { "/compare-input.txt": readFileSync(resolve(options.input)) });
const browser = launch();
let trouble = null;
browser.pipe.on((message) => { trouble ??= problem(message); });
let webText;
try {
  const { page } = await openTab(browser.pipe);
  const query = new URLSearchParams({ headless: "", seed: options.seed, frames: options.frames, "state-trace": "/tmp/state.trace", input: "/compare-input.txt" });
  await page("Page.navigate", { url: `http://127.0.0.1:${server.address().port}/?${query.toString().replaceAll("=&", "&")}` });
  const ended = await page("Runtime.evaluate", {
    expression: `new Promise((done) => {
      const wait = () => { if (typeof Module === "object") Module.hitchEnded = done; else setTimeout(wait, 10); };
      wait(); })`,
    awaitPromise: true, returnByValue: true, timeout: 600000,
  });
  if (trouble) throw new Error(trouble);
  if (ended.result.value !== 0) throw new Error(`the page's game ended with exit ${ended.result.value}`);
  const read = await page("Runtime.evaluate", { expression: `FS.readFile("/tmp/state.trace", { encoding: "utf8" })`, returnByValue: true });
  webText = read.result.value;
} catch (error) {
  fail(`the browser run failed: ${error.message}\n${browser.log()}`, 2);
} finally {
  await browser.close();
  server.close();
}
writeFileSync(join(work, "web.trace"), webText);

const nativeFrames = parse(readFileSync(nativeTrace, "utf8")), webFrames = parse(webText);
if (!nativeFrames.length) fail("the native run traced no frame", 2);
const difference = describe(nativeFrames, webFrames);
if (!options.keep) rmSync(work, { recursive: true, force: true });
if (difference) fail(`the runs part at ${difference}`, 1);
const last = nativeFrames.at(-1);
console.log(`compare-state: identical over ${nativeFrames.length} frames (frame ${last.frame}: ${last.hash})`);
