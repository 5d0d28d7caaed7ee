// What the page benchmarks stand on: a real window of the executable under Xvfb (through the
// end-to-end harness), real key presses from xdotool on the same display, and a probe in the
// page that times each key press from its keydown to the end of the first frame painted once
// the key's effect is on screen. Also the process tree's CPU time and memory, and the figures'
// printing.
import { execFile, execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { closeContext, focusWindow, openContext, programPid, sleep, startDisplay, waitFor } from "../../e2e/harness.mjs";

const run = promisify(execFile);

/**
 * Runs the benchmark's parts, or only the one named on the command line, each with the virtual
 * display and a scratch folder for its files.
 */
export async function runParts(parts) {
  const only = process.argv[2];
  if (only && !(only in parts)) throw new Error(`no part ${only}: ${Object.keys(parts).join(", ")}`);
  const folder = mkdtempSync(join(tmpdir(), "kelutext-bench-"));
  const { display, stop } = await startDisplay();
  try {
    for (const [name, part] of Object.entries(parts)) {
      if (!only || only === name) await part(display, folder);
    }
  } finally {
    stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

/**
 * Opens a window of the real executable (options as the harness's openContext) and gives it
 * the keyboard. Answers {context, browser, pid, press(...keys), close()}.
 */
export async function openWindow(display, options = {}) {
  const context = await openContext(display, options);
  const { browser } = context;
  const env = { ...process.env, DISPLAY: display };
  try {
    await waitFor(
      () => browser.execute(() => document.querySelectorAll(".tab").length > 0),
      "the window's first tab",
    );
    const pid = programPid(context);
    await focusWindow(context);
    await installProbe(browser);
    return {
      context,
      browser,
      pid,
      /** Puts this window on top with the keyboard (another window of the run may have had both). */
      focus: async () => {
        await run("xdotool", ["windowraise", await focusWindow(context)], { env });
      },
      /** Presses keys (xdotool names: "a", "ctrl+s", "ctrl+Tab") one after the other. */
      press: (...keys) => run("xdotool", ["key", "--delay", "0", ...keys], { env }),
      close: () => closeContext(context),
    };
  } catch (error) {
    await closeContext(context);
    throw error;
  }
}

// In the page: every keydown other than a lone modifier, and every command that the native
// menu bar forwards (its shortcuts never reach the page as keys), starts a sample when a watch
// is set. The watch's snapshot is taken then; once a frame finds the watch's condition met, a
// task posted from that frame's animation callback runs after the frame's rendering, and its
// time ends the sample.
function installProbe(browser) {
  return browser.execute(function () {
    // A command sent as the page's own wrappers send it (ui/src/shell/core.ts and bulk.ts): big
    // strings travel apart as bytes through the web process extension, both ways.
    const road = window.__keluBulk;
    const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
    window.__benchInvoke = (cmd, args) =>
      new Promise((resolve, reject) => {
        const rest = { ...args };
        const bulk = {};
        const big = road
          ? Object.keys(args).filter(
              (key) => typeof args[key] === "string" && args[key].length * 3 > road.min && args[key].isWellFormed(),
            )
          : [];
        const next = (index) => {
          if (index === big.length) {
            const message = Object.keys(bulk).length > 0 ? { cmd, args: rest, bulk } : { cmd, args: rest };
            return window.webkit.messageHandlers.kelu.postMessage(JSON.stringify(message)).then(resolve, reject);
          }
          const key = big[index];
          road.sendText(args[key], (upload) => {
            if (upload !== null) {
              rest[key] = null;
              bulk[key] = upload;
            }
            next(index + 1);
          });
        };
        next(0);
      }).then((reply) => {
        if (typeof reply === "string") return JSON.parse(reply);
        const value = JSON.parse(reply.json);
        value[reply.key] = reply.bulk === undefined ? reply.text : decoder.decode(road.take(reply.bulk));
        return value;
      });

    // Looked up by class alone: a selector query walks the whole page, which with many open
    // editors would weigh on the very frames being timed.
    const first = (name) => document.getElementsByClassName(name)[0];
    const text = (name) => first(name)?.textContent ?? null;
    const activeName = () => first("tab active")?.getElementsByClassName("name")[0]?.textContent ?? null;
    const hosts = document.getElementsByClassName("editor-host");
    const visibleHost = () => [...hosts].find((host) => !host.hidden);
    const watches = {
      // The cursor figure of the status bar changed: the editor and the window both followed.
      position: {
        snapshot: () => text("pos"),
        done: (before) => text("pos") !== before,
      },
      // Another tab is current and its editor shows lines.
      tab: {
        snapshot: activeName,
        done: (before) => activeName() !== before && visibleHost()?.getElementsByClassName("cm-line").length > 0,
      },
      // The save's confirmation is in the status bar and the document reads as saved.
      saved: {
        snapshot: () => null,
        done: () => text("state") === "Enregistré" && (text("spacer") ?? "").startsWith("Enregistré :"),
      },
    };
    // Waiters are called once a sample ends with none left under way.
    const probe = { watch: null, samples: [], pending: 0, waiters: [] };
    window.__benchProbe = probe;
    const begin = (start) => {
      const watch = watches[probe.watch];
      if (!watch) return;
      const before = watch.snapshot();
      probe.pending += 1;
      const frame = () =>
        requestAnimationFrame(() => {
          if (!watch.done(before)) return frame();
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            probe.samples.push(performance.now() - start);
            probe.pending -= 1;
            if (probe.pending === 0) for (const waiter of probe.waiters.splice(0)) waiter();
          };
          channel.port2.postMessage(null);
        });
      frame();
    };
    const MODIFIERS = new Set(["Control", "Shift", "Alt", "Meta"]);
    addEventListener("keydown", (event) => MODIFIERS.has(event.key) || begin(event.timeStamp), true);
    // Before the page's own listeners run the command.
    const events = window.__keluEvents;
    const dispatch = events.dispatchEvent.bind(events);
    events.dispatchEvent = (event) => {
      if (event.type === "kelu:menu") begin(performance.now());
      return dispatch(event);
    };
  });
}

/** Sets what the next key presses are timed until ("position", "tab", "saved"; null: none). */
export function setWatch(browser, watch) {
  return browser.execute((watch) => {
    window.__benchProbe.watch = watch;
  }, watch);
}

/** Waits for `count` samples after the first `from`, none left under way; answers them (null: none came). */
function samplesFrom(browser, from, count) {
  return browser.executeAsync(
    function (from, count, done) {
      const probe = window.__benchProbe;
      const timer = setTimeout(() => done(null), 10000);
      const check = () => {
        if (probe.samples.length < from + count || probe.pending > 0) return probe.waiters.push(check);
        clearTimeout(timer);
        done(probe.samples.slice(from, from + count));
      };
      check();
    },
    from,
    count,
  );
}

/**
 * Presses each of `keys` in turn, waiting for its sample before the next one (a short, varying
 * pause between presses keeps them from falling in step with the frames). Answers the times in
 * ms, one per key.
 */
export async function timeKeys(win, watch, keys) {
  await setWatch(win.browser, watch);
  const from = await win.browser.execute(() => window.__benchProbe.samples.length);
  for (let i = 0; i < keys.length; i += 1) {
    await win.press(keys[i]);
    if ((await samplesFrom(win.browser, from + i, 1)) === null) {
      throw new Error(`no paint after the key ${keys[i]} (watch ${watch})`);
    }
    await sleep(15 + ((i * 7) % 20));
  }
  const samples = await samplesFrom(win.browser, from, keys.length);
  await setWatch(win.browser, null);
  return samples;
}

/**
 * Times `blocks` blocks of the keys that `keys(block)` gives in each window in turn, so that a drift
 * of the machine's load weighs on every window alike. Answers the samples of each window.
 */
export async function timeInTurn(wins, watch, blocks, keys) {
  const samples = wins.map(() => []);
  for (let block = 0; block < blocks; block += 1) {
    for (const [i, win] of wins.entries()) {
      await win.focus();
      await sleep(300);
      samples[i].push(...(await timeKeys(win, watch, keys(block))));
    }
  }
  return samples;
}

/** `count` letter keys, a to z over and over. */
export function letters(count) {
  return Array.from({ length: count }, (_, i) => String.fromCharCode(97 + (i % 26)));
}

/**
 * `count` keys of ordinary typing from the `from`th on: words, spaces and a new line every 40
 * keys, so that a long run of keys does not make one ever longer line (whose wrapping costs
 * more with each key).
 */
export function typedKeys(count, from = 0) {
  const words = "le chat dort sur la table du jardin ";
  return Array.from({ length: count }, (_, k) => {
    const i = from + k;
    if (i % 40 === 39) return "Return";
    const c = words[i % words.length];
    return c === " " ? "space" : c;
  });
}

/** Opens files the way a drop on the window does: the page's own "kelu:drop" event. */
export function dropFiles(browser, paths) {
  return browser.execute((paths) => {
    window.__keluEvents.dispatchEvent(new CustomEvent("kelu:drop", { detail: { paths } }));
  }, paths);
}

export function tabCount(browser) {
  return browser.execute(() => document.querySelectorAll(".tab").length);
}

export async function waitForTabs(browser, count, timeout = 120000) {
  await waitFor(async () => (await tabCount(browser)) === count, `${count} tabs`, timeout);
}

/**
 * Sends a command as the page's wrappers do, `count` times in a row after one more that warms
 * up; answers the mean ms of one.
 */
export function timeCommand(browser, cmd, args, count) {
  return browser.executeAsync(
    async function (cmd, args, count, done) {
      await window.__benchInvoke(cmd, args);
      const start = performance.now();
      for (let i = 0; i < count; i += 1) await window.__benchInvoke(cmd, args);
      done((performance.now() - start) / count);
    },
    cmd,
    args,
    count,
  );
}

/** The program and every process below it. */
export function processTree(pid) {
  const tree = [pid];
  for (let i = 0; i < tree.length; i += 1) {
    try {
      const children = execFileSync("pgrep", ["-P", String(tree[i])]).toString().split(/\s+/).filter(Boolean);
      tree.push(...children.map(Number));
    } catch {
      // no children
    }
  }
  return tree;
}

/** User and system CPU time of the processes, in seconds. */
export function cpuSeconds(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]); // utime, stime
    } catch {
      // ended meanwhile
    }
  }
  return ticks / 100; // USER_HZ
}

/** Resident memory of a process, in bytes. */
export function residentBytes(pid) {
  const line = readFileSync(`/proc/${pid}/status`, "utf8").match(/^VmRSS:\s+(\d+) kB/m);
  return Number(line[1]) * 1024;
}

/**
 * The resident memory of a process once it has settled: sampled each second until two samples
 * in a row differ by less than 1 %, at most `seconds` samples (the page's collector runs late).
 */
export async function settledResidentBytes(pid, seconds = 15) {
  let last = residentBytes(pid);
  for (let i = 0; i < seconds; i += 1) {
    await sleep(1000);
    const now = residentBytes(pid);
    if (Math.abs(now - last) < last * 0.01) return now;
    last = now;
  }
  return last;
}

export function median(values) {
  return percentile(values, 50);
}

/** Nearest-rank percentile. */
export function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1))];
}

export const ms = (value) => `${value.toFixed(1)} ms`;
export const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;

/** One figure: what, the measured value and the baseline as shown, their ratio and its goal. */
export function printRatio(what, measured, baseline, ratio, goal) {
  const mark = ratio <= goal ? "" : "  MISSED";
  console.log(`${what}: ${measured} vs ${baseline}, ratio ${ratio.toFixed(2)} (goal ≤ ${goal})${mark}`);
}
