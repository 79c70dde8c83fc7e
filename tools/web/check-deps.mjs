#!/usr/bin/env node
// Opens the WebAssembly library check (build/web/deps-check, from the web preset) in headless
// Chromium emulating a phone, waits for its verdict on the console and saves a screenshot.
// Chromium is driven over the DevTools protocol on a pipe (--remote-debugging-pipe), so no
// npm package and no debugging port are needed; the page is served from 127.0.0.1.
//   node tools/web/check-deps.mjs [build/web/deps-check] [screenshot.png]
// Exits non-zero, naming the problem, when the page fails, logs an error or stays silent.
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";

const dir = resolve(process.argv[2] ?? "build/web/deps-check");
const screenshot = process.argv[3] ?? join(tmpdir(), "hitch-deps-check.png");
const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
const timeoutMs = 60000;

// The flags that give headless Chromium a WebGL2 context on a machine without a GPU.
export const chromiumFlags = [
  "--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
  "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
];

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };

function fail(message) {
  console.error(`check-deps: ${message}`);
  process.exitCode = 1;
}

function serve(root) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(root, path === "/" ? "index.html" : path);
    if (!file.startsWith(root + "/") || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" });
    response.end(readFileSync(file));
  });
  return new Promise((ready) => server.listen(0, "127.0.0.1", () => ready(server)));
}

// DevTools protocol over Chromium's pipe: JSON messages ended by a NUL byte, in on fd 3, out on fd 4.
class Pipe {
  constructor(child) {
    this.input = child.stdio[3];
    this.pending = new Map();
    this.listeners = [];
    this.nextId = 1;
    let buffered = "";
    child.stdio[4].on("data", (chunk) => {
      buffered += chunk.toString("utf8");
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        if (message.id !== undefined && this.pending.has(message.id)) {
          const { accept, reject } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(`${message.error.message} (${message.error.code})`));
          else accept(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    this.input.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    return new Promise((accept, reject) => this.pending.set(id, { accept, reject }));
  }
  on(listener) {
    this.listeners.push(listener);
  }
}

const server = await serve(dir);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), "hitch-chromium-"));
// Chromium refuses its sandbox as root; CI containers run as root.
const sandbox = process.getuid?.() === 0 ? ["--no-sandbox"] : [];
const child = spawn(chromium, [...chromiumFlags, ...sandbox, "--remote-debugging-pipe", `--user-data-dir=${profile}`, "about:blank"],
                    { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
let chromiumLog = "";
child.stderr.on("data", (chunk) => { chromiumLog += chunk; });
const pipe = new Pipe(child);

const verdict = new Promise((settle) => {
  pipe.on((message) => {
    const params = message.params ?? {};
    if (message.method === "Runtime.consoleAPICalled") {
      const text = params.args.map((arg) => arg.value ?? arg.description ?? "").join(" ");
      console.log(`page: ${text}`);
      if (text.startsWith("deps-check: ok")) settle({ ok: true, text });
      else if (text.startsWith("deps-check: FAILED")) settle({ ok: false, text });
      else if (params.type === "error") settle({ ok: false, text: `console error: ${text}` });
    } else if (message.method === "Runtime.exceptionThrown") {
      const details = params.exceptionDetails;
      settle({ ok: false, text: `uncaught: ${details.exception?.description ?? details.text}` });
    } else if (message.method === "Log.entryAdded" && params.entry.level === "error") {
      settle({ ok: false, text: `browser error: ${params.entry.text} ${params.entry.url ?? ""}` });
    }
  });
  setTimeout(() => settle({ ok: false, text: `no verdict within ${timeoutMs / 1000} s` }), timeoutMs).unref();
});

try {
  const { targetId } = await pipe.send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await pipe.send("Target.attachToTarget", { targetId, flatten: true });
  const page = (method, params) => pipe.send(method, params, sessionId);
  await page("Runtime.enable");
  await page("Log.enable");
  await page("Page.enable");
  // The phone the web build is tested on: 412×915 CSS pixels at a device pixel ratio of 2.625.
  await page("Emulation.setDeviceMetricsOverride", { width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true });
  await page("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page("Page.navigate", { url });
  const result = await verdict;
  if (result.ok) {
    const { data } = await page("Page.captureScreenshot", { format: "png" });
    writeFileSync(screenshot, Buffer.from(data, "base64"));
    console.log(`check-deps: ${result.text.replace(/^deps-check: /, "")}`);
    console.log(`check-deps: screenshot ${screenshot}`);
  } else {
    fail(result.text);
  }
} catch (error) {
  fail(`${error.message}\n${chromiumLog.slice(-2000)}`);
} finally {
  const exited = new Promise((done) => child.once("exit", done));
  child.kill();
  await exited;
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
