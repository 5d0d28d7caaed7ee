// Documents in a real window (Xvfb, WebKitWebDriver, key presses from xdotool), each figure a
// ratio against a baseline measured in the same run:
//   - opening a 5 MB UTF-8 source file, from the drop that hands its path to the page to the
//     first frame showing its text, vs the read_text call on the same file plus a bare editor
//     view built with the same extensions as the page's (before any colouring) on its text;
//   - keystroke to paint in a 5 MB document vs an empty one, median and 95th percentile;
//   - switching tabs (Ctrl+Tab) with 50 open documents of 100 KB vs with 2, in two windows
//     that take turns;
//   - the web process's memory growth for 50 documents of 1 MB ASCII vs their size on disk,
//     and with 50 blank documents vs the window with its one document.
//
//   node bench/page/documents.mjs [opening|typing|switching|memory]     (needs scripts/build release)
import { sleep, webProcesses } from "../../e2e/harness.mjs";
import { asciiText, sourceText, writeFiles } from "./fixtures.mjs";
import {
  dropFiles,
  mb,
  median,
  ms,
  openWindow,
  percentile,
  printRatio,
  runParts,
  settledResidentBytes,
  timeInTurn,
  timeCommand,
  timeKeys,
  typedKeys,
  waitForTabs,
} from "./window.mjs";

const BIG = 5_000_000;
const OPENINGS = 5;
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

// Time to the end of the first frame of a bare view, built from the extensions the page's own
// editor was created with, holding text and shown over the window.
function timeBareView(browser, text, firstLine) {
  return browser.executeAsync(
    function (text, firstLine, done) {
      const model = document.querySelector(".editor-host:not([hidden]) .cm-content").cmTile.root.view;
      const host = document.createElement("div");
      host.style.cssText = "position:fixed;inset:0;z-index:10;display:flex;background:white";
      document.body.append(host);
      const start = performance.now();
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
    text,
    firstLine,
  );
}

async function opening(display, folder) {
  const text = sourceText(BIG);
  const paths = writeFiles(folder, "source", ".js", OPENINGS + 1, text);
  const firstLine = text.slice(0, text.indexOf("\n"));
  const win = await openWindow(display);
  try {
    const reads = [];
    const opens = [];
    const bares = [];
    for (const path of paths) {
      reads.push(await timeCommand(win.browser, "read_text", { path, encoding: null, force: false }, 1));
      bares.push(await timeBareView(win.browser, text, firstLine));
      await sleep(500);
      opens.push(await timeOpening(win.browser, path, firstLine));
      await sleep(1000);
    }
    // The first opening also loads the language's colouring: it is the warm-up.
    const open = median(opens.slice(1));
    const read = median(reads.slice(1));
    const bare = median(bares.slice(1));
    printRatio(
      `opening a ${mb(BIG)} source file to first paint`,
      ms(open),
      `read_text ${ms(read)} + bare view ${ms(bare)}`,
      open / (read + bare),
      1.2,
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

async function memory(display, folder) {
  const size = 1_000_000;
  const paths = writeFiles(folder, "ascii", ".txt", MANY, asciiText(size));
  let win = await openWindow(display);
  try {
    const [web] = webProcesses(win.context);
    const before = await settledResidentBytes(web);
    await dropFiles(win.browser, paths);
    await waitForTabs(win.browser, MANY);
    const after = await settledResidentBytes(web);
    const growth = after - before;
    const disk = size * MANY;
    printRatio(`memory growth, ${MANY} documents of 1 MB ASCII`, mb(growth), `${mb(disk)} on disk`, growth / disk, 3);
  } finally {
    await win.close();
  }
  win = await openWindow(display);
  try {
    const [web] = webProcesses(win.context);
    const one = await settledResidentBytes(web);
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
}

await runParts({ opening, typing, switching, memory });
