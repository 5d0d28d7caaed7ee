// The command bridge seen from the page of a real window (Xvfb, WebKitWebDriver), each figure a
// ratio against a baseline measured in the same run:
//   - round trip of a small inline command (stat_files of one path) vs an empty shell call;
//   - read_text of 50 MB (ASCII, then accented French) until the page holds the text, vs
//     read_text_file called natively;
//   - write_text of the accented 50 MB from the page vs write_text_file called natively;
//   - for each of those, the longest stall of the program's main loop (seen by a second window
//     that pings the bridge all along) and the program's peak memory growth against the text.
//
//   node bench/dispatch/bridge.mjs     (needs scripts/build release)
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { closeContext, launch, openContext, programPid, root, startDisplay, waitFor } from "../../e2e/harness.mjs";

const ROUND_TRIPS = 2000;
const ROUNDS = 5;
const TARGET_SIZE = 50_000_000;
const baseline = join(root, "build/bench/dispatch/dispatch_baseline");

const SENTENCES = {
  ascii: [
    "The heart of summer in Quebec: open windows, the river shining below",
    "Where were you while the snow was falling on the maples of the orchard?",
    "\"Already?\" asked Helen, putting down her cup of bergamot tea slowly",
  ],
  accented: [
    "Le cœur de l'été à Québec : les fenêtres ouvertes, la rivière qui brille",
    "Où étiez-vous pendant que la neige tombait sur les érables du verger ?",
    "« Déjà ? » demanda Hélène en reposant sa tasse de thé à la bergamote",
  ],
};

function text(kind, size) {
  const number = kind === "ascii" ? "no" : "n°";
  const parts = [];
  let length = 0;
  for (let i = 0; length < size; i += 1) {
    const line = `${SENTENCES[kind][i % 3]} (${number} ${i}).\r\n`;
    parts.push(line);
    length += Buffer.byteLength(line);
  }
  return parts.join("");
}

// Mean time in ms of `count` calls of the command, made one after the other in the page (the
// page's clock is coarse, so single calls are not timed).
function timeInPage(browser, cmd, args, count) {
  return browser.executeAsync(
    async function (cmd, args, count, done) {
      const send = (c, a) => window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd: c, args: a }));
      await send(cmd, args); // warm-up
      const start = performance.now();
      for (let i = 0; i < count; i += 1) await send(cmd, args);
      done((performance.now() - start) / count);
    },
    cmd,
    args,
    count,
  );
}

// Reads and saves as the page's command wrappers do (ui/src/shell/bulk.ts): a big answer text
// taken from the web process extension as a string (or as bytes the page decodes), a big string handed to it to send apart as
// its UTF-8 bytes. Answers the mean milliseconds of `count` rounds, the mean of the taking of
// the string (or the handing over) alone, and the text's length.
function timeTextInPage(browser, what, path, target, count) {
  return browser.executeAsync(
    async function (what, path, target, count, done) {
      const post = (message) => window.webkit.messageHandlers.kelu.postMessage(JSON.stringify(message));
      const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
      // The time of the step that turns bytes into a string or back, summed over the rounds.
      let step = 0;
      const read = async () => {
        const reply = await post({ cmd: "read_text", args: { path, encoding: null, force: true } });
        const value = JSON.parse(reply.json);
        const start = performance.now();
        const taken = window.__keluBulk.takeText(reply.bulk);
        value[reply.key] = typeof taken === "string" ? taken : decoder.decode(taken);
        step += performance.now() - start;
        return value;
      };
      const save = (text) =>
        new Promise((saved, failed) => {
          const start = performance.now();
          window.__keluBulk.sendText(text, (upload) => {
            step += performance.now() - start;
            const args = { path: target, text: null, encoding: "UTF-8", bom: false, eol: "lf" };
            post({ cmd: "write_text", args, bulk: { text: upload } }).then(saved, failed);
          });
        });
      const { text } = await read();
      step = 0;
      const start = performance.now();
      for (let i = 0; i < count; i += 1) await (what === "read" ? read() : save(text));
      done({ ms: (performance.now() - start) / count, step: step / count, length: text.length });
    },
    what,
    path,
    target,
    count,
  );
}

// The program's process and its memory: peak growth since the last reset, in bytes.
function memoryOf(context) {
  const pid = programPid(context);
  const field = (name) => Number(readFileSync(`/proc/${pid}/status`, "utf8").match(new RegExp(`${name}:\\s+(\\d+)`))[1]) * 1024;
  let before = 0;
  return {
    reset() {
      writeFileSync(`/proc/${pid}/clear_refs`, "5"); // the peak becomes the current size
      before = field("VmRSS");
    },
    growth: () => field("VmHWM") - before,
  };
}

// A second window pings the bridge without pause; its longest round trip since the last reset
// is the longest time the program's main loop did not answer.
async function stallWatch(context, main) {
  const { browser } = context;
  await launch(context, ["-n"]);
  const watcher = await waitFor(async () => {
    const all = await browser.getWindowHandles();
    return all.length === 2 && all.find((handle) => handle !== main);
  }, "a second window");
  await browser.switchToWindow(watcher);
  await waitFor(() => browser.execute(() => document.readyState === "complete"), "the second page");
  await browser.execute(function () {
    const ping = JSON.stringify({ cmd: "shell:window.title", args: {} });
    window.__stall = 0;
    const again = () => {
      const start = performance.now();
      window.webkit.messageHandlers.kelu.postMessage(ping).then(() => {
        window.__stall = Math.max(window.__stall, performance.now() - start);
        again();
      });
    };
    again();
  });
  const on = (handle) => browser.switchToWindow(handle);
  return {
    async reset() {
      await on(watcher);
      await browser.execute(() => (window.__stall = 0));
      await on(main);
    },
    async longest() {
      await on(watcher);
      const ms = await browser.execute(() => window.__stall);
      await on(main);
      return ms;
    },
  };
}

// Runs measure() between resets of both watches; prints the stall and the memory figures.
async function watched(label, size, stall, memory, measure) {
  await stall.reset();
  memory.reset();
  const result = await measure();
  const longest = await stall.longest();
  const growth = memory.growth();
  console.log(
    `  ${label}: longest main-loop stall ${longest.toFixed(0)} ms (goal ≤ 50), ` +
      `peak memory growth ${(growth / 1e6).toFixed(0)} MB = ${(growth / size).toFixed(2)} × the text (goal ≤ 1.5)`,
  );
  return result;
}

const { display, stop } = await startDisplay();
const context = await openContext(display);
try {
  const { browser, appdata } = context;
  await waitFor(() => browser.execute(() => typeof window.__keluBulk === "object"), "the page and its extension");
  const [main] = await browser.getWindowHandles();

  const empty = await timeInPage(browser, "shell:window.title", {}, ROUND_TRIPS);
  const stat = await timeInPage(browser, "stat_files", { paths: [appdata] }, ROUND_TRIPS);
  console.log(
    `round trip: stat_files ${(stat * 1000).toFixed(0)} µs, empty shell call ${(empty * 1000).toFixed(0)} µs, ` +
      `ratio ${(stat / empty).toFixed(2)} (goal ≤ 1.5)`,
  );

  const stall = await stallWatch(context, main);
  const memory = memoryOf(context);
  const files = {};
  for (const kind of ["ascii", "accented"]) {
    files[kind] = join(appdata, `${kind}.txt`);
    writeFileSync(files[kind], text(kind, TARGET_SIZE));
    const size = readFileSync(files[kind]).length;
    const native = Number(execFileSync(baseline, ["read", files[kind], String(ROUNDS)]).toString());
    const page = await watched(`read ${kind}`, size, stall, memory, () =>
      timeTextInPage(browser, "read", files[kind], null, ROUNDS),
    );
    console.log(
      `read_text of ${(size / 1e6).toFixed(0)} MB ${kind}: page ${page.ms.toFixed(0)} ms, native ${native.toFixed(0)} ms, ` +
        `ratio ${(page.ms / native).toFixed(2)} (goal ≤ ${kind === "ascii" ? 2 : 3}); ` +
        `of the page's time, taking the string from the extension ${page.step.toFixed(0)} ms`,
    );
  }

  const target = join(appdata, "saved.txt");
  const native = Number(execFileSync(baseline, ["write", files.accented, target, String(ROUNDS)]).toString());
  const size = readFileSync(target).length;
  const page = await watched("write accented", size, stall, memory, () =>
    timeTextInPage(browser, "write", files.accented, target, ROUNDS),
  );
  console.log(
    `write_text of ${(size / 1e6).toFixed(0)} MB accented: page ${page.ms.toFixed(0)} ms, native ${native.toFixed(0)} ms, ` +
      `ratio ${(page.ms / native).toFixed(2)} (goal ≤ 3); of the page's time, handing the string to the extension ` +
      `until the program holds its bytes ${page.step.toFixed(0)} ms`,
  );
} finally {
  await closeContext(context);
  stop();
}
