// The DevTools client the browser checks share: a static server on 127.0.0.1, Debian's
// Chromium started headless with WebGL2 on SwiftShader, driven over --remote-debugging-pipe
// (NUL-ended JSON on file descriptors 3 and 4), so no npm package and no debugging port.
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";

// The flags that give headless Chromium a WebGL2 context on a machine without a GPU.
export const chromiumFlags = [
  "--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
  "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
];

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };

/// Serves the folder `root`, and `extra` files (a map of paths like "/drive.txt" to contents) beside it.
export function serve(root, extra = {}) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    if (Object.hasOwn(extra, path)) {
      response.writeHead(200, { "Content-Type": types[extname(path)] ?? "text/plain" }).end(extra[path]);
      return;
    }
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
export class Pipe {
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

// The test phone: 412×915 CSS pixels at a device pixel ratio of 2.625, touch on.
export const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true };

/// Starts Chromium; `close()` ends it and removes its profile.
export function launch(chromium = process.env.CHROMIUM ?? "/usr/bin/chromium") {
  const profile = mkdtempSync(join(tmpdir(), "hitch-chromium-"));
  // Chromium refuses its sandbox as root; CI containers run as root.
  const sandbox = process.getuid?.() === 0 ? ["--no-sandbox"] : [];
  const child = spawn(chromium, [...chromiumFlags, ...sandbox, "--remote-debugging-pipe", `--user-data-dir=${profile}`, "about:blank"],
                      { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  let log = "";
  child.stderr.on("data", (chunk) => { log += chunk; });
  const pipe = new Pipe(child);
  return {
    pipe,
    log: () => log.slice(-2000),
    close: async () => {
      const exited = new Promise((done) => child.once("exit", done));
      child.kill();
      await exited;
      // Chromium's helper processes may still write to the profile for a moment after the
      // browser has gone; a profile left in the temporary folder fails no check.
      for (let attempt = 0; ; ++attempt) {
        try {
          rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
          break;
        } catch (error) {
          if (attempt === 5) {
            console.warn(`browser: could not remove ${profile}: ${error.message}`);
            break;
          }
          await new Promise((done) => setTimeout(done, 500));
        }
      }
    },
  };
}

/// A new tab emulating `metrics` (the phone by default), with console, log and page events on.
export async function openTab(pipe, metrics = phone) {
  const { targetId } = await pipe.send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await pipe.send("Target.attachToTarget", { targetId, flatten: true });
  const page = (method, params) => pipe.send(method, params, sessionId);
  await page("Runtime.enable");
  await page("Log.enable");
  await page("Page.enable");
  await page("Emulation.setDeviceMetricsOverride", metrics);
  await page("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  return { page, sessionId };
}

/// The page's problems as text, from one DevTools event: a console error, an uncaught
/// exception or a browser error (a failed request); null for anything else.
export function problem(message) {
  const params = message.params ?? {};
  if (message.method === "Runtime.consoleAPICalled" && params.type === "error")
    return `console error: ${params.args.map((arg) => arg.value ?? arg.description ?? "").join(" ")}`;
  if (message.method === "Runtime.exceptionThrown") {
    const details = params.exceptionDetails;
    return `uncaught: ${details.exception?.description ?? details.text}`;
  }
  if (message.method === "Log.entryAdded" && params.entry.level === "error")
    return `browser error: ${params.entry.text} ${params.entry.url ?? ""}`;
  return null;
}
