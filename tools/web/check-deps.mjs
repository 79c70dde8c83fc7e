#!/usr/bin/env node
// Opens the WebAssembly library check (build/web/deps-check, from the web preset) in headless
// Chromium emulating a phone, waits for its verdict on the console and saves a screenshot.
// Chromium is driven over the DevTools protocol on a pipe (--remote-debugging-pipe), so no
// npm package and no debugging port are needed; the page is served from 127.0.0.1.
//   node tools/web/check-deps.mjs [build/web/deps-check] [screenshot.png]
// Exits non-zero, naming the problem, when the page fails, logs an error or stays silent.
import { writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { launch, openTab, problem, serve } from "./browser.mjs";

const dir = resolve(process.argv[2] ?? "build/web/deps-check");
const screenshot = process.argv[3] ?? join(tmpdir(), "hitch-deps-check.png");
const timeoutMs = 60000;

function fail(message) {
  console.error(`check-deps: ${message}`);
  process.exitCode = 1;
}

const server = await serve(dir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = launch();
const pipe = browser.pipe;

const verdict = new Promise((settle) => {
  pipe.on((message) => {
    const params = message.params ?? {};
    if (message.method === "Runtime.consoleAPICalled") {
      const text = params.args.map((arg) => arg.value ?? arg.description ?? "").join(" ");
      console.log(`page: ${text}`);
      if (text.startsWith("deps-check: ok")) settle({ ok: true, text });
      else if (text.startsWith("deps-check: FAILED")) settle({ ok: false, text });
    }
    const trouble = problem(message);
    if (trouble) settle({ ok: false, text: trouble });
  });
  setTimeout(() => settle({ ok: false, text: `no verdict within ${timeoutMs / 1000} s` }), timeoutMs).unref();
});

try {
  const { page } = await openTab(pipe);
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
  fail(`${error.message}\n${browser.log()}`);
} finally {
  await browser.close();
  server.close();
}
