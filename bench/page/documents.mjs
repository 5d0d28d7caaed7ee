// Documents in a real window (Xvfb, WebKitWebDriver, key presses from xdotool), each figure a
// ratio against a baseline measured in the same run:
//   - opening a 5 MB UTF-8 source file, from the drop that hands its path to the page to the
//     first frame showing its text, vs the read_text call on the same file followed by a bare
//     editor view built with the same extensions as the page's (before any colouring) on the
//     text it gave, to that view's first frame; the same two timed apart, the read warm and the
//     view on a text made before, are shown beside it;
//   - keystroke to paint in a 5 MB document vs an empty one, median and 95th percentile;
//   - switching tabs (Ctrl+Tab) with 50 open documents of 100 KB vs with 2, in two windows
//     that take turns;
//   - the web process's memory growth for 50 documents of 1 MB ASCII vs their size on disk,
//     and with 50 blank documents vs the window with its one document, each beside the growth
//     for as many views of the page's editor library alone, and as many of its states alone;
//   - the whole program's memory (PSS of every process) with a 50 MB UTF-8 file open, beside a
//     bare WebKitGTK window showing the same text as plain text, and one showing a single line;
//   - opening files of 256 MiB, 512 MiB and 1 GiB ("Ouvrir quand même"), from the click to the
//     first frame showing the text or the refusal, vs read_text_file called natively, with the
//     longest the page went without a frame meanwhile.
//
//   node bench/page/documents.mjs [opening|typing|switching|memory|whole|large]     (needs scripts/build release)
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { root, sleep, waitFor, webProcesses } from "../../e2e/harness.mjs";
import { asciiText, sourceText, writeFiles, writeLargeFile } from "./fixtures.mjs";
import {
  dropFiles,
  mb,
  median,
  ms,
  openWindow,
  percentile,
  printRatio,
  processTree,
  runParts,
  settledResidentBytes,
  timeInTurn,
  timeCommand,
  timeKeys,
  typedKeys,
  waitForTabs,
} from "./window.mjs";

const BIG = 5_000_000;
const OPENINGS = 9;
const KEYS_PER_BLOCK = 50;
const BLOCKS = 4;
const SWITCHES = 100;
const MANY = 50;

// Time from the drop to the end of the first frame in which a new editor, the only one shown,
// shows the file's first line.
function timeOpening(browser, path, firstLine) {
  return browser.executeAsync(
    function (path, firstLine, done) {
      const hosts = new Set(document.querySelectorAll(".editor-host"));
      const shown = () => {
        const host = document.querySelector(".editor-host:not([hidden])");
        return host && !hosts.has(host) && host.querySelector(".cm-line")?.textContent === firstLine;
      };
      const start = performance.now();
      window.__keluEvents.dispatchEvent(new CustomEvent("kelu:drop", { detail: { paths: [path] } }));
      const frame = () =>
        requestAnimationFrame(() => {
          if (!shown()) return frame();
          const channel = new MessageChannel();
          channel.port1.onmessage = () => done(performance.now() - start);
          channel.port2.postMessage(null);
        });
      frame();
    },
    path,
    firstLine,
  );
}

// The window's blank document's editor, kept as the model of the bare views: it was made with
// the page's extensions and no colouring (a document opened later starts with its language).
function keepBareModel(browser) {
  return browser.execute(() => {
    window.__bareModel = document.querySelector(".editor-host:not([hidden]) .cm-content").cmTile.root.view;
  });
}

// Time to the end of the first frame of a bare view, built from the extensions the model editor
// was created with and shown over the window, holding text, or the text read_text gives for path
// when there is one (the read then counts).
function timeBareView(browser, text, firstLine, path = null) {
  return browser.executeAsync(
    async function (text, firstLine, path, done) {
      const model = window.__bareModel;
      const host = document.createElement("div");
      host.style.cssText = "position:fixed;inset:0;z-index:10;display:flex;background:white";
      document.body.append(host);
      const start = performance.now();
      if (path) text = (await window.__benchInvoke("read_text", { path, encoding: null, force: false })).text;
      const view = new model.constructor({
        state: model.state.constructor.create({ doc: text, extensions: model.state.config.base }),
        parent: host,
      });
      view.dom.style.flex = "1";
      const frame = () =>
        requestAnimationFrame(() => {
          if (host.querySelector(".cm-line")?.textContent !== firstLine) return frame();
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            const took = performance.now() - start;
            view.destroy();
            host.remove();
            done(took);
          };
          channel.port2.postMessage(null);
        });
      frame();
    },
    path ? "" : text,
    firstLine,
    path,
  );
}

async function opening(display, folder) {
  const text = sourceText(BIG);
  const paths = writeFiles(folder, "source", ".js", OPENINGS + 1, text);
  const firstLine = text.slice(0, text.indexOf("\n"));
  const win = await openWindow(display);
  try {
    await keepBareModel(win.browser);
    const reads = [];
    const opens = [];
    const bares = [];
    const chains = [];
    for (const path of paths) {
      reads.push(await timeCommand(win.browser, "read_text", { path, encoding: null, force: false }, 1));
      bares.push(await timeBareView(win.browser, text, firstLine));
      await sleep(1000);
      chains.push(await timeBareView(win.browser, text, firstLine, path));
      await sleep(1000);
      opens.push(await timeOpening(win.browser, path, firstLine));
      await sleep(1000);
    }
    // The first opening also loads the language's colouring: it is the warm-up.
    const open = median(opens.slice(1));
    const read = median(reads.slice(1));
    const bare = median(bares.slice(1));
    const chain = median(chains.slice(1));
    printRatio(
      `opening a ${mb(BIG)} source file to first paint`,
      ms(open),
      `read_text then a bare view on its text ${ms(chain)}`,
      open / chain,
      1.2,
    );
    console.log(
      `  the same two apart: read_text ${ms(read)} (warm) + bare view ${ms(bare)}, ratio ${(open / (read + bare)).toFixed(2)}`,
    );
  } finally {
    await win.close();
  }
}

async function typing(display, folder) {
  const [path] = writeFiles(folder, "typed", ".js", 1, sourceText(BIG));
  const win = await openWindow(display);
  try {
    // The blank document is typed into first, so the file opens in a tab of its own.
    await timeKeys(win, "position", typedKeys(20));
    await dropFiles(win.browser, [path]);
    await waitForTabs(win.browser, 2);
    await sleep(1500);
    await timeKeys(win, "position", typedKeys(20));
    const samples = { big: [], empty: [] };
    // Blocks in turn, so that neither document is typed into only while the page is cold.
    for (let block = 0; block < BLOCKS; block += 1) {
      for (const which of ["big", "empty"]) {
        samples[which].push(...(await timeKeys(win, "position", typedKeys(KEYS_PER_BLOCK))));
        await win.press("ctrl+Tab");
        await sleep(500);
      }
    }
    for (const [label, p] of [["median", 50], ["95th percentile", 95]]) {
      const big = percentile(samples.big, p);
      const empty = percentile(samples.empty, p);
      printRatio(`keystroke to paint, ${label}, ${mb(BIG)} document`, ms(big), `empty ${ms(empty)}`, big / empty, 1.5);
    }
  } finally {
    await win.close();
  }
}

async function switching(display, folder) {
  const paths = writeFiles(folder, "tab", ".txt", MANY, asciiText(100_000));
  const few = await openWindow(display);
  let many = null;
  try {
    many = await openWindow(display);
    // The first file takes the blank document's place.
    for (const [win, count] of [[few, 2], [many, MANY]]) {
      await dropFiles(win.browser, paths.slice(0, count));
      await waitForTabs(win.browser, count);
    }
    await sleep(2000);
    const switches = () => Array(SWITCHES / BLOCKS).fill("ctrl+Tab");
    await timeInTurn([few, many], "tab", 1, switches);
    const [two, fifty] = (await timeInTurn([few, many], "tab", BLOCKS, switches)).map(median);
    printRatio(`switching tabs, ${MANY} documents of 100 kB`, ms(fifty), `2 documents ${ms(two)}`, fifty / two, 1.2);
  } finally {
    await many?.close();
    await few.close();
  }
}

// The library's share: in a fresh window, `count` more editor states made by the page's own
// library with the window's editor settings (those of its blank document), each holding the
// text that read_text gives for path (none without one); with views, each in a view shown for
// two frames as an opened document is, then hidden. Answers the web process's growth in bytes.
async function libraryGrowth(display, count, path, views) {
  const win = await openWindow(display);
  try {
    const [web] = webProcesses(win.context);
    const before = await settledResidentBytes(web);
    await win.browser.setTimeout({ script: 120000 });
    await win.browser.executeAsync(
      async function (count, path, views, done) {
        const first = document.querySelector(".editor-host .cm-content").cmTile.root.view;
        const editors = document.querySelector(".editors");
        window.__libraryKept = [];
        for (let i = 0; i < count; i += 1) {
          const text = path ? (await window.__benchInvoke("read_text", { path, encoding: null, force: false })).text : "";
          const state = first.state.update({ changes: { from: 0, insert: text } }).state;
          if (!views) {
            window.__libraryKept.push(state);
            continue;
          }
          const host = document.createElement("div");
          host.className = "editor-host";
          for (const other of editors.children) other.hidden = true;
          editors.appendChild(host);
          window.__libraryKept.push(new first.constructor({ state, parent: host }));
          await new Promise((shown) => requestAnimationFrame(() => requestAnimationFrame(shown)));
        }
        done();
      },
      count,
      path,
      views,
    );
    return (await settledResidentBytes(web)) - before;
  } finally {
    await win.close();
  }
}

async function memory(display, folder) {
  const size = 1_000_000;
  const paths = writeFiles(folder, "ascii", ".txt", MANY, asciiText(size));
  let win = await openWindow(display);
  const disk = size * MANY;
  try {
    const [web] = webProcesses(win.context);
    const before = await settledResidentBytes(web);
    await dropFiles(win.browser, paths);
    await waitForTabs(win.browser, MANY);
    const after = await settledResidentBytes(web);
    const growth = after - before;
    printRatio(`memory growth, ${MANY} documents of 1 MB ASCII`, mb(growth), `${mb(disk)} on disk`, growth / disk, 2.5);
  } finally {
    await win.close();
  }
  const views = await libraryGrowth(display, MANY, paths[0], true);
  console.log(`  the library's views alone, shown once each: ${mb(views)}, ${(views / disk).toFixed(2)} × the text`);
  const states = await libraryGrowth(display, MANY, paths[0], false);
  console.log(`  the library's states alone, no view: ${mb(states)}, ${(states / disk).toFixed(2)} × the text`);
  win = await openWindow(display);
  let one = 0;
  try {
    const [web] = webProcesses(win.context);
    one = await settledResidentBytes(web);
    for (let i = 1; i < MANY; i += 1) {
      await win.press("ctrl+n");
      // A second "new" within 300 ms is taken for a key's repeat and dropped.
      await sleep(350);
    }
    await waitForTabs(win.browser, MANY);
    const blank = await settledResidentBytes(web);
    printRatio(`web process memory, ${MANY} blank documents`, mb(blank), `one document ${mb(one)}`, blank / one, 1.05);
  } finally {
    await win.close();
  }
  const blankViews = await libraryGrowth(display, MANY - 1, null, true);
  console.log(`  the library's blank views alone: ${((one + blankViews) / one).toFixed(3)} × one document`);
  const blankStates = await libraryGrowth(display, MANY - 1, null, false);
  console.log(`  the library's blank states alone: ${((one + blankStates) / one).toFixed(3)} × one document`);
}

/** The proportional set size of the processes, in bytes (shared pages counted once in all). */
function pssBytes(pids) {
  let kb = 0;
  for (const pid of pids) {
    try {
      kb += Number(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+) kB/m)[1]);
    } catch {
      // ended meanwhile
    }
  }
  return kb * 1024;
}

/** The PSS of the tree under pid once it has settled (two samples a second apart within 1 %). */
async function settledPss(pid, seconds = 20) {
  let last = pssBytes(processTree(pid));
  for (let i = 0; i < seconds; i += 1) {
    await sleep(1000);
    const now = pssBytes(processTree(pid));
    if (last > 0 && Math.abs(now - last) < last * 0.01) return now;
    last = now;
  }
  return last;
}

/** The settled PSS of a bare WebKitGTK window showing the file's text. */
async function bareWindowPss(display, path) {
  const program = join(root, "build/bench/page/bare_text_window");
  const child = spawn(program, [path], { env: { ...process.env, DISPLAY: display, NO_AT_BRIDGE: "1" }, stdio: "ignore" });
  try {
    await sleep(3000);
    return await settledPss(child.pid);
  } finally {
    child.kill("SIGKILL");
    await new Promise((done) => (child.exitCode !== null ? done() : child.once("exit", done)));
  }
}

async function whole(display, folder) {
  const size = 50_000_000;
  const [path] = writeFiles(folder, "whole", ".txt", 1, sourceText(size));
  const line = join(folder, "line.txt");
  writeFileSync(line, "Une ligne.\n");
  const win = await openWindow(display);
  let ours;
  try {
    await dropFiles(win.browser, [path]);
    await waitFor(() => win.browser.execute(() => document.querySelector(".tab.active .name")?.textContent === "whole-0.txt"), "the file's tab", 60000);
    await sleep(3000);
    ours = await settledPss(win.pid);
  } finally {
    await win.close();
  }
  const bare = await bareWindowPss(display, path);
  const bareLine = await bareWindowPss(display, line);
  const goal = 1.5 * size + bareLine;
  console.log(
    `whole program's PSS with a ${mb(size)} UTF-8 file open: ${mb(ours)} vs a bare WebKitGTK window showing the ` +
      `same text ${mb(bare)}, and one line ${mb(bareLine)}; above the one-line window, ours is ` +
      `${((ours - bareLine) / size).toFixed(2)} × the text, the bare window's ${((bare - bareLine) / size).toFixed(2)} × ` +
      `(goal ≤ 1.5 × the text plus the one-line window = ${mb(goal)})${ours <= goal ? "" : "  MISSED"}`,
  );
}

// Drops the file, answers "Ouvrir quand même" when the page asks, and times from that click to
// the end of the first frame that shows the file's first line or the refusal's message; also the
// longest time between two frames meanwhile (the page not answering).
function timeLargeOpening(browser, path, firstLine) {
  return browser.executeAsync(
    function (path, firstLine, done) {
      const title = () => document.querySelector('[role="dialog"] h2')?.textContent ?? null;
      const shown = () => document.querySelector(".editor-host:not([hidden]) .cm-line")?.textContent === firstLine;
      window.__keluEvents.dispatchEvent(new CustomEvent("kelu:drop", { detail: { paths: [path] } }));
      let start = 0;
      let last = 0;
      let gap = 0;
      const frame = () =>
        requestAnimationFrame((now) => {
          if (start === 0 && title() === "Fichier volumineux") {
            start = performance.now();
            last = start;
            [...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent === "Ouvrir quand même").click();
            return frame();
          }
          if (start > 0) {
            gap = Math.max(gap, now - last);
            last = now;
            const outcome = title() === "Ouverture impossible" ? "refused" : shown() ? "opened" : null;
            if (outcome) {
              const channel = new MessageChannel();
              channel.port1.onmessage = () => done({ ms: performance.now() - start, gap, outcome });
              return channel.port2.postMessage(null);
            }
          }
          frame();
        });
      frame();
    },
    path,
    firstLine,
  );
}

async function large(display, folder) {
  const baseline = join(root, "build/bench/dispatch/dispatch_baseline");
  const firstLine = asciiText(200).split("\n")[0];
  for (const mib of [256, 512, 1024]) {
    const path = join(folder, `large-${mib}.txt`);
    writeLargeFile(path, mib * 1024 * 1024);
    const native = Number(execFileSync(baseline, ["read", path, "1"]).toString());
    const win = await openWindow(display);
    try {
      await win.browser.setTimeout({ script: 300000 });
      const { ms: took, gap, outcome } = await timeLargeOpening(win.browser, path, firstLine);
      const s = (value) => `${(value / 1000).toFixed(1)} s`;
      console.log(
        `${outcome === "opened" ? "opening" : "refusing"} a file of ${mib} MiB, click to first frame: ` +
          `${s(took)} (longest without a frame ${s(gap)}) vs read_text_file ${s(native)}, ratio ${(took / native).toFixed(2)}`,
      );
    } finally {
      await win.close();
      rmSync(path);
    }
  }
}

await runParts({ opening, typing, switching, memory, whole, large });
