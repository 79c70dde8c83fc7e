#!/usr/bin/env node
// Plays the web build (build/web/site) in headless Chromium emulating a phone: the page loads
// with no console error and shows its first frame; touches sent by this test through the
// browser's input win level 1; a reload finds level 2 with the coins kept (IndexedDB);
// screenshots of the first screen and of the drive at two phone shapes.
// The touches are the autopilot's (?autopilot=advise): it plans the drive in the page but
// touches nothing; each frame the test takes the touches it would make and makes them with
// Input.dispatchTouchEvent, so they reach the game the way a finger's do (Chromium's touch
// events, SDL's browser backend, the on-screen wheel and knob). The test then checks that the
// page received every touch it sent, that the game was given exactly those, and that the
// autopilot queued nothing itself.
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

// Installed in every page before its own scripts: counts the touch points the page received
// (changedTouches, the way SDL reads them), and hands over the autopilot's advice after the
// game's next frame, in the page's CSS pixels.
const helper = `(() => {
  const received = { touchstart: 0, touchmove: 0, touchend: 0, touchcancel: 0 };
  for (const type of Object.keys(received))
    addEventListener(type, (e) => { received[type] += e.changedTouches.length; }, { capture: true, passive: true });
  window.hitchTest = {
    received,
    next(frame) {
      return new Promise((done) => {
        const poll = () => {
          if (Module._hitch_frame_count() <= frame) return setTimeout(poll, 4);
          const canvas = Module.canvas, box = canvas.getBoundingClientRect(), touches = [];
          for (let i = 0, n = Module._hitch_advice_count(); i < n; ++i)
            touches.push([Module._hitch_advice_type(i), Module._hitch_advice_id(i),
                          box.left + Module._hitch_advice_x(i) * box.width / canvas.width,
                          box.top + (canvas.height - Module._hitch_advice_y(i)) * box.height / canvas.height]);
          Module._hitch_advice_taken();
          done({ frame: Module._hitch_frame_count(), level: Module._hitch_level(), coins: Module._hitch_coins(), touches,
                 received: Object.values(received).reduce((a, b) => a + b), given: Module._hitch_pointer_events() });
        };
        poll();
      });
    },
  };
})()`;

const [down, move, up] = [0, 1, 2];  // the advice's types

// Makes the autopilot's advice with the browser's touch input, one frame after another. Each
// event names the one point it starts, moves or ends (this Chromium leaves the others as they
// are); positions are whole CSS pixels, and a move that lands on the same pixel is not sent, as
// no browser reports it.
class Finger {
  constructor(page) {
    this.page = page;
    this.held = new Map();  // advised touch id -> {x, y}
    this.sent = { touchstart: 0, touchmove: 0, touchend: 0 };
    this.frame = 0;
    this.steps = 0;
    this.firstTouch = 0;  // Date.now() of the first touch sent
  }

  /// `ms` have passed since the first touch (the drive has begun).
  touchedFor(ms) {
    return this.firstTouch > 0 && Date.now() - this.firstTouch > ms;
  }

  async step() {
    const { result, exceptionDetails } = await this.page("Runtime.evaluate",
      { expression: `hitchTest.next(${this.frame})`, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`the advice: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    const state = result.value;
    this.frame = state.frame;
    ++this.steps;
    if (state.given > state.received)
      throw new Error(`the game was given ${state.given} pointer events, the page received ${state.received} touches ` +
                      `(frame ${state.frame}, level ${state.level})`);
    for (const [type, id, x, y] of state.touches) {
      const at = { x: Math.round(x), y: Math.round(y) }, was = this.held.get(id);
      if (type === down && !was) {
        this.held.set(id, at);
        await this.send("touchStart", id, at);
      } else if (type === move && was && (was.x !== at.x || was.y !== at.y)) {
        this.held.set(id, at);
        await this.send("touchMove", id, at);
      } else if (type === up && was) {
        this.held.delete(id);
        await this.send("touchEnd", id, was);
      }
    }
    return state;
  }

  async send(type, id, { x, y }) {
    await this.page("Input.dispatchTouchEvent", { type, touchPoints: [{ id, x, y }] });
    ++this.sent[type.toLowerCase()];
    this.firstTouch ||= Date.now();
  }

  /// Steps until `done(state)` holds; fails on a page problem or after `timeoutMs`.
  async until(done, what, timeoutMs) {
    const start = Date.now();
    for (;;) {
      if (trouble) throw new Error(trouble);
      const state = await this.step();
      if (done(state)) return state;
      if (Date.now() - start > timeoutMs) throw new Error(`${what}: not within ${timeoutMs / 1000} s`);
    }
  }

  /// Lifts what is held, lets the game see it, and checks that the page received every touch
  /// sent, that the game was given those and no other pointer event, and that the autopilot
  /// queued none of its own. Returns the touches sent, by kind.
  async check() {
    const sent = this.sent, total = () => sent.touchstart + sent.touchmove + sent.touchend;
    if (this.held.size) {
      this.sent.touchend += this.held.size;
      this.held.clear();
      await this.page("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    }
    // A touch the page received reaches the game within a few frames (SDL queues it for the next).
    for (let i = 0; i < 30 && (await this.step()).given < total(); ++i);
    const [received, given, injected, dropped] = await value(this.page,
      "[hitchTest.received, Module._hitch_pointer_events(), Module._hitch_autopilot_injected(), Module._hitch_advice_dropped()]");
    const text = (counts) => `${counts.touchstart} starts, ${counts.touchmove} moves, ${counts.touchend} ends`;
    if (injected !== 0) throw new Error(`the advising autopilot queued ${injected} pointer events itself`);
    if (dropped !== 0) throw new Error(`${dropped} advised touches were dropped, not taken in time`);
    if (received.touchcancel !== 0 || received.touchstart !== sent.touchstart || received.touchmove !== sent.touchmove ||
        received.touchend !== sent.touchend)
      throw new Error(`the page received ${text(received)} (${received.touchcancel} cancels), the test sent ${text(sent)}`);
    if (given !== total()) throw new Error(`the game was given ${given} pointer events for the ${total()} touches the page received`);
    return text(sent);
  }
}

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

// Opens `url` and waits until the new document has replaced the old one: until then every
// evaluation still answers from the page being left (its frames, its save, its counts).
async function navigate(page, url) {
  const before = await value(page, "performance.timeOrigin");
  await page("Page.navigate", { url });
  await until(page, "performance.timeOrigin", (t) => t !== before, `opening ${url}`);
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
  await page("Page.addScriptToEvaluateOnNewDocument", { source: helper });
  const opened = Date.now();
  await page("Page.navigate", { url: `${origin}?autopilot=advise` });
  await until(page, frames, (n) => n >= 1, "the first frame");
  console.log(`play-test: first frame ${Date.now() - opened} ms after opening the page`);
  const [startLevel, startCoins] = (await until(page, progress, (p) => !p.startsWith("-1"), "the save")).value.split(",").map(Number);
  // The game's loading screen is drawn a few frames after the save is read.
  const shown = (await value(page, frames)) + 10;
  await until(page, frames, (n) => n >= shown, "the loading screen");
  console.log(`play-test: the game's loading screen drawn ${Date.now() - opened} ms after opening the page`);
  await screenshot(page, "first-screen.png");
  if (startLevel !== 1) throw new Error(`a fresh browser starts at level ${startLevel}, not 1`);
  const finger = new Finger(page);
  const driving = Date.now(), drivingFrame = await value(page, frames);
  await finger.until(() => finger.touchedFor(3000), "the drive", 90000);
  await screenshot(page, "drive-412x915.png");
  const won = await finger.until((state) => state.level >= 2, "winning level 1 by touch", winTimeoutMs);
  const wonMs = Date.now() - driving;
  const touches = await finger.check();
  console.log(`play-test: level 1 won by touch after ${wonMs} ms (${won.frame - drivingFrame} frames, advice taken ` +
              `${finger.steps} times); coins ${startCoins} -> ${won.coins}`);
  console.log(`play-test: the test sent ${touches}; the page received them all, the game was given exactly those, the autopilot queued none`);
  const coins = won.coins;
  if (coins <= startCoins) throw new Error(`winning level 1 paid no coins (${startCoins} -> ${coins})`);
  await sleep(1500);  // the save after the win reaches IndexedDB

  // A reload (without the autopilot) reads the save back from IndexedDB.
  await navigate(page, origin);
  await until(page, frames, (n) => n >= 2, "the first frame after the reload");
  const reloaded = (await until(page, progress, (p) => !p.startsWith("-1"), "the save after the reload")).value;
  if (reloaded !== `2,${coins}`) throw new Error(`after the reload the game is at level,coins ${reloaded}, not 2,${coins}`);
  console.log(`play-test: after the reload level 2 with ${coins} coins`);

  // The other phone shape.
  await page("Emulation.setDeviceMetricsOverride", narrow);
  await navigate(page, `${origin}?autopilot=advise`);
  await until(page, frames, (n) => n >= 2, "the first frame at 360x800");
  await screenshot(page, "first-screen-360x800.png");
  const narrowFinger = new Finger(page);
  await narrowFinger.until(() => narrowFinger.touchedFor(3000), "the drive at 360x800", 90000);
  await screenshot(page, "drive-360x800.png");
  console.log(`play-test: at 360x800 the test sent ${await narrowFinger.check()}`);
  if (trouble) throw new Error(trouble);
  console.log("play-test: ok");
} catch (error) {
  console.error(`play-test: ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}
