// What the end-to-end tests stand on: a virtual display, one WebKitWebDriver per test with its
// own data folder, the real executable started by the driver, and calls over the page bridge.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { remote } from "webdriverio";

export const root = resolve(import.meta.dirname, "..");
export const binary = join(root, "build/native/kelutext");
export const fakeChecker = join(root, "build/native/kelucorrect/kelu_fake_checker");

export function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

/** Polls check until it gives a truthy value; fails with what after timeout ms. */
export async function waitFor(check, what, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

/** Starts Xvfb on a free display; resolves with {display, stop}. */
export function startDisplay() {
  return new Promise((done, fail) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    let text = "";
    xvfb.once("error", fail);
    xvfb.once("exit", (code) => fail(new Error(`Xvfb ended before showing a display (${code})`)));
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) done({ display: `:${text.trim()}`, stop: () => xvfb.kill() });
    });
  });
}

/**
 * Installs the stand-in checker as the checker's command-line tool, enabled for KeluText, in the
 * data folder's parent (APPDATA); its scenario file says how it answers.
 */
export function installChecker(dataDir, scenario) {
  const appdata = dirname(dataDir);
  const cli = join(appdata, "kc");
  symlinkSync(fakeChecker, cli);
  writeFileSync(`${cli}.scenario`, `${scenario}\n`);
  mkdirSync(join(appdata, "Tarvine"));
  writeFileSync(
    join(appdata, "Tarvine", "kelucorrect.json"),
    JSON.stringify({ kelucorrect_version: "2.1", cli, products: { kelutext: { enabled: true } } }),
  );
}

/** Environment of the program and of every launch the test makes itself. */
function programEnv(display, appdata, automation = true) {
  const env = {
    ...process.env,
    DISPLAY: display,
    APPDATA: appdata,
    GSETTINGS_BACKEND: "memory",
    NO_AT_BRIDGE: "1",
  };
  if (automation) env.KELUTEXT_AUTOMATION = "1";
  else delete env.KELUTEXT_AUTOMATION;
  return env;
}

/** Runs the executable to its end; resolves with {code, stdout, stderr, ms}. */
export function launch(context, args, timeout = 15000) {
  return new Promise((done, fail) => {
    const started = Date.now();
    const child = spawn(binary, args, { env: programEnv(context.display, context.appdata) });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (chunk) => (stdout += chunk));
    child.stderr.on("data", (chunk) => (stderr += chunk));
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      fail(new Error(`kelutext ${args.join(" ")} did not end within ${timeout} ms`));
    }, timeout);
    child.once("error", fail);
    child.once("close", (code) => {
      clearTimeout(timer);
      done({ code, stdout, stderr, ms: Date.now() - started });
    });
  });
}

/** The running instance's record in the data folder: there while it takes later launches. */
export const instanceFile = (context) => join(context.appdata, "ca.tarvine.text", "instance.json");

/** Waits until the instance takes later launches (before, a launch would start its own). */
export function instanceReady(context) {
  return waitFor(() => existsSync(instanceFile(context)), "instance.json");
}

/**
 * Launches the executable again with args ("-n", files) for the running instance to open a new
 * window; answers that window's WebDriver handle once the session has it. The session stays on
 * its current window.
 */
export async function launchWindow(context, args) {
  const { browser } = context;
  await instanceReady(context);
  const before = await browser.getWindowHandles();
  const { code, stderr } = await launch(context, args);
  if (code !== 0) throw new Error(`kelutext ${args.join(" ")} ended with ${code}: ${stderr}`);
  return waitFor(async () => (await browser.getWindowHandles()).find((handle) => !before.includes(handle)), "the new window");
}

/**
 * One test's world: a fresh data folder (prepare(dataDir) may fill it first), a driver, and a
 * session on the running instance that the driver started with args (its first window is the
 * current browsing context). With automation false the program is not allowed automation and
 * no session is opened. program is the executable that the driver starts; args (a list, or a
 * function of the test's folder that may write fixtures there) are its command line.
 */
export async function openContext(display, { args = [], prepare, automation = true, program = binary } = {}) {
  const appdata = mkdtempSync(join(tmpdir(), "kelutext-e2e-"));
  if (prepare) {
    const dataDir = join(appdata, "ca.tarvine.text");
    mkdirSync(dataDir, { mode: 0o700 });
    prepare(dataDir);
  }
  const argv = typeof args === "function" ? args(appdata) : args;
  const port = await freePort();
  const driver = spawn("/usr/bin/WebKitWebDriver", [`--port=${port}`], {
    env: programEnv(display, appdata, automation),
    stdio: "ignore",
  });
  const context = { display, appdata, driver, port, program, args: argv, browser: null };
  try {
    await waitFor(
      () => fetch(`http://127.0.0.1:${port}/status`).then((r) => r.ok, () => false),
      "the WebDriver service",
    );
    if (automation) context.browser = await newSession(context);
  } catch (error) {
    await closeContext(context);
    throw error;
  }
  return context;
}

/** A session on the program that the driver of context starts (for tests that make their own). */
export function newSession(context) {
  return remote({
    hostname: "127.0.0.1",
    port: context.port,
    logLevel: "silent",
    connectionRetryCount: 0,
    capabilities: {
      browserName: "KeluText",
      "wdio:enforceWebDriverClassic": true,
      "webkitgtk:browserOptions": { binary: context.program, args: context.args ?? [] },
    },
  });
}

export async function closeContext(context) {
  if (context.browser) await context.browser.deleteSession().catch(() => undefined);
  // A program that the driver started but no session took.
  try {
    const leftover = execFileSync("pgrep", ["-P", String(context.driver.pid)]).toString().split(/\s+/);
    for (const pid of leftover.filter(Boolean)) process.kill(Number(pid), "SIGKILL");
  } catch {
    // nothing left
  }
  context.driver.kill();
  await new Promise((done) => (context.driver.exitCode !== null ? done() : context.driver.once("close", done)));
  rmSync(context.appdata, { recursive: true, force: true });
}

/** Sends a command over the current window's bridge: {ok: answer} or {err: rejection}. */
export function bridge(browser, command, args = {}) {
  return browser.executeAsync(
    function (cmd, args, done) {
      window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd, args })).then(
        (answer) => done({ ok: JSON.parse(answer) }),
        (error) => done({ err: JSON.parse(error.message) }),
      );
    },
    command,
    args,
  );
}

/** The process id of the running instance that the driver of context started. */
export function programPid(context) {
  return Number(execFileSync("pgrep", ["-P", String(context.driver.pid), "kelutext"]).toString().trim().split(/\s+/)[0]);
}

/** The web processes of that instance. */
export function webProcesses(context) {
  const children = execFileSync("ps", ["-o", "pid=,comm=", "--ppid", String(programPid(context))]).toString();
  return children
    .split("\n")
    .filter((line) => line.includes("WebKitWebProces"))
    .map((line) => Number(line.trim().split(/\s+/)[0]));
}

/** Waits for the current document's editor. */
export const editorReady = (browser) =>
  waitFor(() => browser.execute(() => Boolean(document.querySelector(".editor-host:not([hidden]) .cm-content"))), "the editor");

/** Types into the current editor through real key events. */
export async function typeInEditor(browser, keys) {
  await editorReady(browser);
  await browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").focus());
  await browser.keys(keys);
}

/** Counts the deliveries of a native event in the current window's page. */
export async function countEvents(browser, event) {
  const listened = await bridge(browser, "shell:event.listen", { event });
  if (!("ok" in listened)) throw new Error(`cannot listen to ${event}: ${JSON.stringify(listened)}`);
  await browser.execute(function (event) {
    window.__seen = window.__seen || {};
    window.__seen[event] = 0;
    window.__keluEvents.addEventListener(event, function () {
      window.__seen[event] += 1;
    });
  }, event);
}

export function eventCount(browser, event) {
  return browser.execute(function (event) {
    return (window.__seen || {})[event] || 0;
  }, event);
}

/** What a person sees of the window's page: tabs, the current one, banner, status bar. */
export function windowView(browser) {
  return browser.execute(function () {
    const text = (selector) => document.querySelector(selector)?.textContent ?? null;
    return {
      tabs: [...document.querySelectorAll(".tab .name")].map((tab) => tab.textContent),
      current: text(".tab.active .name"),
      banner: text(".banner span"),
      status: [...document.querySelectorAll(".statusbar > *")].map((item) => item.textContent),
      dialog: text('[role="dialog"] h2'),
    };
  });
}

/** Clicks the tab with that name. */
export async function showTab(browser, name) {
  const clicked = await browser.execute(function (name) {
    const tab = [...document.querySelectorAll(".tab")].find((t) => t.querySelector(".name")?.textContent === name);
    tab?.click();
    return Boolean(tab);
  }, name);
  if (!clicked) throw new Error(`no tab ${name}`);
}

/** Runs xdotool on the test's display: real X input, as GTK receives a person's keys and mouse. */
export function xdotool(context, ...args) {
  // Its complaints go into the error thrown, not onto the suite's output.
  const options = { env: { ...process.env, DISPLAY: context.display }, stdio: ["ignore", "pipe", "pipe"] };
  return execFileSync("xdotool", args, options).toString().trim();
}

function visibleWindowIds(context) {
  const pid = String(programPid(context));
  for (let attempt = 1; ; attempt++) {
    try {
      return xdotool(context, "search", "--onlyvisible", "--pid", pid).split("\n").filter(Boolean);
    } catch (error) {
      // xdotool ends with 1 when it finds nothing, and dies of an X error when a window closes
      // while it walks the windows: then it searches again.
      if (!String(error.stderr).includes("X Error")) return [];
      if (attempt === 5) throw error;
    }
  }
}

/** The program's visible X windows, each {id, name}, in the order X lists them. */
export function programWindows(context) {
  return visibleWindowIds(context).flatMap((id) => {
    try {
      return [{ id, name: xdotool(context, "getwindowname", id) }];
    } catch {
      return []; // closed since the search listed it
    }
  });
}

/**
 * Gives the keyboard to the program's window whose title contains `title` (the last one listed
 * without it), as a click into it would; answers its X window id.
 */
export async function focusWindow(context, title) {
  const window = await waitFor(() => {
    const windows = programWindows(context).filter((w) => title === undefined || w.name.includes(title));
    return windows.pop()?.id;
  }, `the program's window${title === undefined ? "" : ` « ${title} »`}`);
  xdotool(context, "windowfocus", "--sync", window);
  return window;
}
