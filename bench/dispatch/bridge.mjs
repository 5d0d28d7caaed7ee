// The command bridge seen from the page of a real window (Xvfb, WebKitWebDriver), each figure a
// ratio against a baseline measured in the same run:
//   - round trip of a small inline command (stat_files of one path) vs an empty shell call;
//   - read_text of a 50 MB file (answer parsed in the page) vs read_text_file called natively.
//
//   node bench/dispatch/bridge.mjs     (needs scripts/build release)
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { closeContext, openContext, root, startDisplay } from "../../e2e/harness.mjs";

const ROUND_TRIPS = 2000;
const READS = 5;
const TARGET_SIZE = 50_000_000;

function frenchText(size) {
  const sentences = [
    "Le cœur de l'été à Québec : les fenêtres ouvertes, la rivière qui brille",
    "Où étiez-vous pendant que la neige tombait sur les érables du verger ?",
    "« Déjà ? » demanda Hélène en reposant sa tasse de thé à la bergamote",
  ];
  const parts = [];
  let length = 0;
  for (let i = 0; length < size; i += 1) {
    const line = `${sentences[i % 3]} (n° ${i}).\r\n`;
    parts.push(line);
    length += Buffer.byteLength(line);
  }
  return parts.join("");
}

// Mean time in ms of `count` calls of the command, made one after the other in the page (the
// page's clock is coarse, so single calls are not timed).
function timeInPage(browser, cmd, args, count, parse) {
  return browser.executeAsync(
    async function (cmd, args, count, parse, done) {
      const send = (c, a) => window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd: c, args: a }));
      await send(cmd, args); // warm-up
      const start = performance.now();
      for (let i = 0; i < count; i += 1) {
        const answer = await send(cmd, args);
        if (parse) JSON.parse(answer);
      }
      done((performance.now() - start) / count);
    },
    cmd,
    args,
    count,
    parse,
  );
}

const { display, stop } = await startDisplay();
const context = await openContext(display);
try {
  const { browser, appdata } = context;
  const file = join(appdata, "big.txt");
  writeFileSync(file, frenchText(TARGET_SIZE));

  const empty = await timeInPage(browser, "shell:window.title", {}, ROUND_TRIPS, false);
  const stat = await timeInPage(browser, "stat_files", { paths: [file] }, ROUND_TRIPS, false);
  console.log(
    `round trip: stat_files ${(stat * 1000).toFixed(0)} µs, empty shell call ${(empty * 1000).toFixed(0)} µs, ` +
      `ratio ${(stat / empty).toFixed(2)} (goal ≤ 1.5)`,
  );

  const baseline = join(root, "build/bench/dispatch/dispatch_read_baseline");
  const native = Number(execFileSync(baseline, [file, String(READS)]).toString());
  const page = await timeInPage(browser, "read_text", { path: file, encoding: null, force: true }, READS, true);
  console.log(
    `read_text of ${(TARGET_SIZE / 1e6).toFixed(0)} MB: page ${page.toFixed(0)} ms, native ${native.toFixed(0)} ms, ` +
      `ratio ${(page / native).toFixed(2)} (goal ≤ 2)`,
  );
} finally {
  await closeContext(context);
  stop();
}
