// Watching files on disk and saving, in a real window (Xvfb, WebKitWebDriver, key presses from
// xdotool), each figure a ratio against a baseline measured in the same run:
//   - CPU time of the program's process tree over 60 idle seconds with 100 watched documents
//     vs with one;
//   - one disk check's round trip (the stat_files call that carries it) with 100 paths vs one;
//   - a check that finds nothing renders nothing: over several checks, the page's DOM does not
//     change, React commits nothing and the page sends nothing but the checks;
//   - saving a 5 MB document with Ctrl+S until the status bar confirms it vs the write_text
//     call alone with the same text.
//
//   node bench/page/watching.mjs [idle|check|save]     (needs scripts/build release)
import { utimesSync } from "node:fs";
import { sleep } from "../../e2e/harness.mjs";
import { sourceText, writeFiles } from "./fixtures.mjs";
import {
  cpuSeconds,
  dropFiles,
  mb,
  median,
  ms,
  openWindow,
  printRatio,
  processTree,
  runParts,
  timeCommand,
  timeKeys,
  waitForTabs,
} from "./window.mjs";

const WATCHED = 100;
const IDLE_SECONDS = 60;
const ROUND_TRIPS = 500;
const QUIET_CHECKS = 5;
const POLL_MS = 2000;
const SAVES = 5;

/** A window with `count` small documents open, settled. */
async function windowWith(display, paths) {
  const win = await openWindow(display);
  await dropFiles(win.browser, paths);
  await waitForTabs(win.browser, paths.length);
  await sleep(5000);
  return win;
}

async function idleSeconds(win) {
  const tree = processTree(win.pid);
  const before = cpuSeconds(tree);
  await sleep(IDLE_SECONDS * 1000);
  return cpuSeconds(tree) - before;
}

async function idle(display, folder) {
  const paths = writeFiles(folder, "idle", ".txt", WATCHED, "Une ligne.\n".repeat(100));
  const measure = async (count) => {
    const win = await windowWith(display, paths.slice(0, count));
    try {
      return await idleSeconds(win);
    } finally {
      await win.close();
    }
  };
  const one = await measure(1);
  const many = await measure(WATCHED);
  const s = (seconds) => `${seconds.toFixed(2)} s`;
  printRatio(`CPU over ${IDLE_SECONDS} idle seconds, ${WATCHED} watched documents`, s(many), `one ${s(one)}`, many / one, 1.5);
}

// Over `checks` disk checks: what the page sent over its bridge, how many times its DOM changed
// and how many times React committed (its root record flips between its two trees on each).
function quietChecks(browser, checks) {
  return browser.executeAsync(
    function (wait, done) {
      const sent = {};
      const bridge = window.webkit.messageHandlers.kelu;
      const post = bridge.postMessage;
      bridge.postMessage = function (message) {
        const { cmd } = JSON.parse(message);
        sent[cmd] = (sent[cmd] ?? 0) + 1;
        return post.call(bridge, message);
      };
      let mutations = 0;
      const observer = new MutationObserver((records) => (mutations += records.length));
      observer.observe(document.documentElement, { subtree: true, childList: true, attributes: true, characterData: true });
      const container = document.getElementById("root");
      const key = Object.keys(container).find((k) => k.startsWith("__reactContainer$"));
      const root = container[key].stateNode;
      let current = root.current;
      let commits = 0;
      const frame = () =>
        requestAnimationFrame(() => {
          if (root.current !== current) {
            commits += 1;
            current = root.current;
          }
          if (!stopped) frame();
        });
      let stopped = false;
      frame();
      setTimeout(() => {
        stopped = true;
        observer.disconnect();
        delete bridge.postMessage;
        done({ sent, mutations, commits });
      }, wait);
    },
    checks * POLL_MS,
  );
}

async function check(display, folder) {
  const paths = writeFiles(folder, "check", ".txt", WATCHED, "Une ligne.\n".repeat(100));
  const win = await windowWith(display, paths);
  try {
    const many = await timeCommand(win.browser, "stat_files", { paths }, ROUND_TRIPS);
    const one = await timeCommand(win.browser, "stat_files", { paths: paths.slice(0, 1) }, ROUND_TRIPS);
    const us = (value) => `${(value * 1000).toFixed(0)} µs`;
    printRatio(`one disk check's round trip, ${WATCHED} paths`, us(many), `one path ${us(one)}`, many / one, 3);

    const { sent, mutations, commits } = await quietChecks(win.browser, QUIET_CHECKS);
    const checks = sent.stat_files ?? 0;
    const others = Object.entries(sent).filter(([cmd]) => cmd !== "stat_files");
    const othersText = others.map(([cmd, n]) => `${cmd} ×${n}`).join(", ") || "none";
    const quiet = checks >= QUIET_CHECKS - 1 && mutations === 0 && commits === 0 && others.length === 0;
    console.log(
      `checks that find nothing: ${checks} checks, ${mutations} DOM changes, ${commits} React commits, ` +
        `other commands: ${othersText} (goal: 0 of each)${quiet ? "" : "  MISSED"}`,
    );
    // The same watch sees a check that does find something: the current document's file is
    // touched, and its banner comes.
    const later = new Date(Date.now() + 60_000);
    utimesSync(paths[paths.length - 1], later, later);
    const seen = await quietChecks(win.browser, 2);
    console.log(`  control, a check that finds a touched file: ${seen.mutations} DOM changes, ${seen.commits} React commits`);
  } finally {
    await win.close();
  }
}

// The write_text call alone, sent as the page's wrappers send it, with the text the document
// holds, already in one piece.
function timeWrite(browser, path) {
  return browser.executeAsync(
    async function (path, done) {
      const view = document.querySelector(".editor-host:not([hidden]) .cm-content").cmTile.root.view;
      const args = { path, text: view.state.doc.toJSON().join("\n"), encoding: "UTF-8", bom: false, eol: "lf" };
      const start = performance.now();
      await window.__benchInvoke("write_text", args);
      done(performance.now() - start);
    },
    path,
  );
}

async function save(display, folder) {
  const size = 5_000_000;
  const [path, other] = writeFiles(folder, "saved", ".js", 2, sourceText(size));
  const win = await windowWith(display, [path]);
  try {
    const saves = [];
    const writes = [];
    for (let i = 0; i <= SAVES; i += 1) {
      await timeKeys(win, "position", ["x"]);
      await sleep(400);
      saves.push(...(await timeKeys(win, "saved", ["ctrl+s"])));
      await sleep(400);
      writes.push(await timeWrite(win.browser, other));
      await sleep(400);
    }
    // The first round is the warm-up.
    const saved = median(saves.slice(1));
    const written = median(writes.slice(1));
    printRatio(`saving a ${mb(size)} document, Ctrl+S to the confirmation`, ms(saved), `write_text ${ms(written)}`, saved / written, 1.3);
  } finally {
    await win.close();
  }
}

await runParts({ idle, check, save });
