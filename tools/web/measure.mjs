#!/usr/bin/env node
// The web build's figures in headless Chromium (SwiftShader) on the test phone (412×915):
// frame time while the autopilot drives, per quality level the game settles on, and the
// headless simulation's time for a number of frames (compare with the native
// `hitch --headless --autopilot --seed 1 --frames N`).
//   node tools/web/measure.mjs [build/web/site] [frames]
import { resolve } from "node:path";
import { launch, openTab, serve } from "./browser.mjs";

const dir = resolve(process.argv[2] ?? "build/web/site");
const frames = Number(process.argv[3] ?? 30000);
const server = await serve(dir);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = launch();
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

try {
  const { page } = await openTab(browser.pipe);
  const value = async (expression) =>
    (await page("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true })).result.value;

  await page("Page.navigate", { url: `${origin}?autopilot` });
  await sleep(8000);
  // Frame time by quality level over 20 s of driving, sampled each second.
  const byLevel = new Map();
  let last = await value("[Module._hitch_frame_count(), performance.now(), Module._hitch_quality_level()]");
  for (let i = 0; i < 20; ++i) {
    await sleep(1000);
    const now = await value("[Module._hitch_frame_count(), performance.now(), Module._hitch_quality_level()]");
    if (now[0] > last[0] && now[2] === last[2]) {
      const entry = byLevel.get(now[2]) ?? { frames: 0, ms: 0 };
      entry.frames += now[0] - last[0];
      entry.ms += now[1] - last[1];
      byLevel.set(now[2], entry);
    }
    last = now;
  }
  for (const [level, { frames: n, ms }] of [...byLevel].sort((a, b) => a[0] - b[0]))
    console.log(`measure: quality level ${level}: ${(ms / n).toFixed(1)} ms a frame over ${n} frames`);

  await page("Page.navigate", { url: `${origin}?headless&autopilot&seed=1&frames=${frames}` });
  await sleep(1500);
  const result = await value(`new Promise((done) => {
    const start = performance.now(), first = Module._hitch_frame_count();
    Module.hitchEnded = (code) => done([performance.now() - start, ${frames} - first, code]); })`);
  console.log(`measure: headless ${result[1]} frames in ${result[0].toFixed(0)} ms ` +
              `(${(result[0] / result[1]).toFixed(3)} ms a frame), exit ${result[2]}`);
} finally {
  await browser.close();
  server.close();
}
