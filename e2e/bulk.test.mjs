// Big texts between the page and the native side: the same strings and the same bytes on disk
// whichever road they take (JSON text, bytes through the web process extension, or a string
// beside the JSON when the extension is missing), and a web process that dies in the middle
// leaves the program answering.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { checkBinary, checkPage, launch, root, runCheck, waitFor, webProcesses } from "./harness.mjs";

// Strings of more UTF-8 bytes than this cross as bytes (native/shell/bridge_request.h).
const THRESHOLD = 64 * 1024;

// Each content is sent alone (below the threshold) and again at the head of a text that is over
// it; two more texts sit exactly at the threshold and one byte past it.
const CONTENTS = [
  ["empty", ""],
  ["ASCII", "plain ASCII"],
  ["accents", "déjà « vu », ça ô œ"],
  ["astral", "😀 𝄞 𐐷"],
  ["U+0000", "a\u0000b\u0000"],
  ["leading U+FEFF", "\uFEFFdébut"],
];
function texts() {
  const filler = "une ligne ordinaire, é à ç\n".repeat(Math.ceil(THRESHOLD / 20));
  const cases = [];
  for (const [name, content] of CONTENTS) {
    cases.push([name, content], [`${name}, then over the threshold`, content + filler]);
  }
  const atThreshold = "é".repeat(THRESHOLD / 2 - 1) + "ab";
  cases.push(["exactly at the threshold", atThreshold], ["one byte past it", atThreshold + "c"]);
  return cases;
}

// How the native side answered a read: "json" (JSON text), "bulk" (bytes held by the
// extension, taken here so that none is left waiting) or "text" (a string beside the JSON).
function readRoad(browser, path) {
  return browser.executeAsync(
    function (path, done) {
      const args = { path, encoding: "UTF-8", force: true };
      window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd: "read_text", args })).then((reply) => {
        if (typeof reply === "string") return done("json");
        if (reply.bulk === undefined) return done("text");
        window.__keluBulk.take(reply.bulk);
        done("bulk");
      }, (error) => done(`failed: ${error.message}`));
    },
    path,
  );
}

async function sameThroughEveryRoad({ browser, appdata }, bigRoad) {
  await checkPage(browser);
  assert.equal(await browser.execute(() => typeof window.__keluBulk), bigRoad === "bulk" ? "object" : "undefined");
  for (const [name, text] of texts()) {
    const bytes = Buffer.from(text, "utf8");
    const file = join(appdata, "read.txt");
    // A mark first: the text itself may begin with U+FEFF.
    writeFileSync(file, Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), bytes]));
    assert.equal(await readRoad(browser, file), bytes.length > THRESHOLD ? bigRoad : "json", name);
    assert.equal(await runCheck(browser, "readText", file), text, `${name}: read`);

    const saved = join(appdata, "saved.txt");
    const stat = await runCheck(browser, "writeText", saved, text);
    assert.equal(stat.size, bytes.length, `${name}: ${JSON.stringify(stat)}`);
    assert.ok(readFileSync(saved).equals(bytes), `${name}: bytes on disk`);
  }
}

// A program in a folder of its own, made on first use by place(folder) and removed at exit.
function placed(place) {
  let program = null;
  return () => {
    if (!program) {
      const folder = mkdtempSync(join(tmpdir(), "kelutext-placed-"));
      process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
      program = place(folder);
    }
    return program;
  };
}
// The check program copied alone: no extension next to it nor in an installation's folder.
const withoutExtension = placed((folder) => {
  mkdirSync(join(folder, "bin"));
  copyFileSync(checkBinary, join(folder, "bin", "kelutext"));
  return join(folder, "bin", "kelutext");
});
// The program as the build installs it: the extension sits in the library folder.
const installed = placed((folder) => {
  execFileSync("cmake", ["--install", join(root, "build"), "--prefix", folder], { stdio: "ignore" });
  return join(folder, "bin", "kelutext");
});

export default [
  {
    name: "big texts read and saved as bytes give the strings and bytes of the JSON road",
    program: checkBinary,
    run: (context) => sameThroughEveryRoad(context, "bulk"),
  },
  {
    name: "without its web process extension the program answers big texts all the same",
    get program() {
      return withoutExtension();
    },
    run: (context) => sameThroughEveryRoad(context, "text"),
  },
  {
    name: "installed, the program finds its extension in the installation's library folder",
    get program() {
      return installed();
    },
    async run({ browser, appdata }) {
      const file = join(appdata, "big.txt");
      writeFileSync(file, "x".repeat(THRESHOLD + 1));
      await waitFor(() => browser.execute(() => document.readyState === "complete"), "the page");
      assert.equal(await readRoad(browser, file), "bulk");
    },
  },
  {
    // WebDriver ends the session once a page of it has crashed: a window opened afterwards by a
    // launch answers through a file instead (see the check page).
    name: "a web process killed while a big text crosses leaves the program answering",
    program: checkBinary,
    async run(context) {
      const { browser, appdata } = context;
      const file = join(appdata, "big.txt");
      writeFileSync(file, "Une ligne de texte accentué, à lire en entier.\n".repeat(1_000_000));
      await checkPage(browser);
      const doomed = webProcesses(context);
      // The page reads the big file again and again; its web process dies in the middle.
      await browser.execute(function (path) {
        const args = JSON.stringify({ cmd: "read_text", args: { path, encoding: null, force: true } });
        window.__reads = 0;
        const again = () =>
          window.webkit.messageHandlers.kelu.postMessage(args).then((reply) => {
            window.__keluBulk.take(reply.bulk);
            window.__reads += 1;
            again();
          });
        again();
      }, file);
      await waitFor(() => browser.execute(() => window.__reads >= 2), "a few reads");
      for (const pid of doomed) process.kill(pid, "SIGKILL");

      const answer = join(appdata, "answer.txt");
      assert.equal((await launch(context, ["-n", answer])).code, 0);
      const saved = await waitFor(() => existsSync(answer) && readFileSync(answer, "utf8"), "the new window's answer");
      assert.equal(saved.split("\n")[0], JSON.stringify(["w1"]), "the window whose page died has closed");
      assert.ok(Buffer.byteLength(saved) > THRESHOLD);
    },
  },
];
