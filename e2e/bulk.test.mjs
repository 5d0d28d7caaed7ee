// Big texts between the page and the native side: the same strings and the same bytes on disk
// whichever road they take (JSON text, bytes through the web process extension, or a string
// beside the JSON when the extension is missing), the editor's own opening and saving on those
// roads, and a web process that dies in the middle leaving the program answering.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import {
  binary, launch, programWindows, root, sleep, typeInEditor, waitFor, webProcesses, windowView, xdotool,
} from "./harness.mjs";

// Strings of more UTF-8 bytes than this cross as bytes (native/shell/bridge_request.h).
const THRESHOLD = 64 * 1024;
const MARK = Buffer.from([0xef, 0xbb, 0xbf]);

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
const FILLER = "une ligne ordinaire, é à ç\n".repeat(Math.ceil(THRESHOLD / 20));
function texts() {
  const cases = [];
  for (const [name, content] of CONTENTS) cases.push([name, content], [`${name}, then over the threshold`, content + FILLER]);
  const atThreshold = "é".repeat(THRESHOLD / 2 - 1) + "ab";
  cases.push(["exactly at the threshold", atThreshold], ["one byte past it", atThreshold + "c"]);
  return cases;
}

// In the page, by the bridge's own protocol: reads path and answers {road, keys, text}; then saves
// text into json (inside the JSON request) and, when the extension is there, into bulk (its bytes
// sent apart), answering the roads of the saves. road is "json" (JSON text), "bulk" (bytes held by
// the extension) or "text" (a string beside the JSON).
function crossInPage(browser, path, text, json, bulk) {
  return browser.executeAsync(
    function (path, text, json, bulk, done) {
      const post = (message) => window.webkit.messageHandlers.kelu.postMessage(JSON.stringify(message));
      const road = window.__keluBulk;
      const saveArgs = (target) => ({ path: target, text, encoding: "UTF-8", bom: false, eol: "lf" });
      const fail = (error) => done({ failed: String(error && error.message ? error.message : error) });
      post({ cmd: "read_text", args: { path, encoding: "UTF-8", force: false } }).then((reply) => {
        let read;
        if (typeof reply === "string") {
          const value = JSON.parse(reply);
          read = { road: "json", keys: Object.keys(value), text: value.text };
        } else {
          const value = JSON.parse(reply.json);
          const bytes = reply.bulk === undefined ? null : road.take(reply.bulk);
          value[reply.key] = bytes ? new TextDecoder("utf-8", { ignoreBOM: true }).decode(bytes) : reply.text;
          read = { road: bytes ? "bulk" : "text", keys: Object.keys(value), text: value.text };
        }
        post({ cmd: "write_text", args: saveArgs(json) }).then(() => {
          if (!road) return done({ read, saved: ["json"] });
          road.send(new TextEncoder().encode(text), (upload) => {
            if (upload === null) return fail("upload refused");
            post({ cmd: "write_text", args: { ...saveArgs(bulk), text: null }, bulk: { text: upload } }).then(
              () => done({ read, saved: ["json", "bulk"] }),
              fail,
            );
          });
        }, fail);
      }, fail);
    },
    path,
    text,
    json,
    bulk,
  );
}

async function sameThroughEveryRoad({ browser, appdata }, bigRoad) {
  await waitFor(() => browser.execute(() => document.readyState === "complete"), "the page");
  assert.equal(await browser.execute(() => typeof window.__keluBulk), bigRoad === "bulk" ? "object" : "undefined");
  const keys = ["text", "encoding", "bom", "eol", "mixed_eol", "lossy", "stat", "readonly"];
  for (const [name, text] of texts()) {
    const bytes = Buffer.from(text, "utf8");
    const file = join(appdata, "read.txt");
    // A mark first: the text itself may begin with U+FEFF.
    writeFileSync(file, Buffer.concat([MARK, bytes]));
    const saved = { json: join(appdata, "json.txt"), bulk: join(appdata, "bulk.txt") };
    const result = await crossInPage(browser, file, text, saved.json, saved.bulk);
    assert.equal(result.failed, undefined, name);
    assert.equal(result.read.road, bytes.length > THRESHOLD ? bigRoad : "json", name);
    assert.deepEqual(result.read.keys, keys, name);
    assert.ok(result.read.text === text, `${name}: the text read`);
    assert.deepEqual(result.saved, bigRoad === "bulk" ? ["json", "bulk"] : ["json"], name);
    for (const road of result.saved) assert.ok(readFileSync(saved[road]).equals(bytes), `${name}: saved by ${road}`);
  }
}

// The page's own road: the answer's bytes decoded in the page, and the bytes of a string to save
// taken from it by the extension. Reads path, then saves text into target; answers {road, keys, text}
// of the read and whether the save's string went apart.
function crossAsStrings(browser, path, text, target) {
  return browser.executeAsync(
    function (path, text, target, done) {
      const post = (message) => window.webkit.messageHandlers.kelu.postMessage(JSON.stringify(message));
      const road = window.__keluBulk;
      const fail = (error) => done({ failed: String(error && error.message ? error.message : error) });
      post({ cmd: "read_text", args: { path, encoding: "UTF-8", force: false } }).then((reply) => {
        const apart = typeof reply !== "string";
        const value = JSON.parse(apart ? reply.json : reply);
        if (apart) value[reply.key] = new TextDecoder("utf-8", { ignoreBOM: true }).decode(road.take(reply.bulk));
        const read = { road: apart ? "bulk" : "json", keys: Object.keys(value), text: value.text };
        road.sendText(text, (upload) => {
          const args = { path: target, text: upload === null ? text : null, encoding: "UTF-8", bom: false, eol: "lf" };
          const message = upload === null ? { cmd: "write_text", args } : { cmd: "write_text", args, bulk: { text: upload } };
          post(message).then(() => done({ read, apart: upload !== null }), fail);
        });
      }, fail);
    },
    path,
    text,
    target,
  );
}

// Over the threshold, with what a road could get wrong: a U+FEFF after the mark, NUL characters
// past the binary test's sample, astral characters and accents.
const BIG_FILE = Buffer.concat([MARK, Buffer.from(`\uFEFFdébut 😀\n${FILLER}a\u0000b\n${FILLER}fin`, "utf8")]);

// The editor opens the big file, the user adds "!" at its end and saves: the file is its old
// bytes and the one more.
async function editorKeepsEveryByte({ browser, appdata }) {
  await waitFor(async () => (await windowView(browser)).tabs.includes("grand.txt"), "the big file's tab");
  await typeInEditor(browser, ["Control", "End"]);
  await browser.keys(["!"]);
  await browser.keys(["Control", "s"]);
  const file = join(appdata, "grand.txt");
  await waitFor(() => statSync(file).size === BIG_FILE.length + 1, "the save");
  assert.ok(readFileSync(file).equals(Buffer.concat([BIG_FILE, Buffer.from("!")])));
}

function withBigFile(dir) {
  writeFileSync(join(dir, "grand.txt"), BIG_FILE);
  return [join(dir, "grand.txt")];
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
// The program copied with its desktop shell only: no extension next to it nor in an
// installation's folder.
const withoutExtension = placed((folder) => {
  mkdirSync(join(folder, "bin"));
  copyFileSync(binary, join(folder, "bin", "kelutext"));
  copyFileSync(join(dirname(binary), "libkelutext-shell.so"), join(folder, "bin", "libkelutext-shell.so"));
  return join(folder, "bin", "kelutext");
});
// The program as the build installs it: the extension sits in the library folder.
const installed = placed((folder) => {
  execFileSync("cmake", ["--install", join(root, "build"), "--prefix", folder], { stdio: "ignore" });
  return join(folder, "bin", "kelutext");
});

// The visible window of the running instance whose title begins with name.
function windowTitled(context, name) {
  return waitFor(() => programWindows(context).find((window) => window.name.startsWith(name))?.id, `the window of ${name}`);
}

export default [
  {
    name: "big texts read and saved as bytes give the strings and bytes of the JSON road",
    run: (context) => sameThroughEveryRoad(context, "bulk"),
  },
  {
    name: "strings whose bytes the extension takes are saved as by the JSON road, lone surrogates refused",
    async run({ browser, appdata }) {
      await waitFor(() => browser.execute(() => typeof window.__keluBulk === "object"), "the page and its extension");
      const keys = ["text", "encoding", "bom", "eol", "mixed_eol", "lossy", "stat", "readonly"];
      const [file, target] = [join(appdata, "read.txt"), join(appdata, "saved.txt")];
      for (const [name, text] of texts()) {
        const bytes = Buffer.from(text, "utf8");
        writeFileSync(file, Buffer.concat([MARK, bytes]));
        const result = await crossAsStrings(browser, file, text, target);
        assert.equal(result.failed, undefined, name);
        const big = bytes.length > THRESHOLD;
        assert.deepEqual([result.read.road, result.apart], big ? ["bulk", true] : ["json", false], name);
        assert.deepEqual(result.read.keys, keys, name);
        assert.ok(result.read.text === text, `${name}: the text read`);
        assert.ok(readFileSync(target).equals(bytes), `${name}: the bytes saved`);
      }
      // A lone surrogate is not converted at all: the page keeps such a string in its JSON.
      const lone = await browser.executeAsync(function (filler, done) {
        window.__keluBulk.sendText(`${filler}\uD800${filler}`, done);
      }, FILLER);
      assert.equal(lone, null);
    },
  },
  {
    name: "the strings the extension makes from answer texts are the page decoder's strings",
    async run({ browser, appdata }) {
      await waitFor(() => browser.execute(() => typeof window.__keluBulk === "object"), "the page and its extension");
      const file = join(appdata, "read.txt");
      // [name, text, whether the page gets the bytes (Latin-1 characters only) or the string]
      const cases = [
        ...texts().filter(([, text]) => Buffer.byteLength(text) > THRESHOLD).map(([name, text]) => [name, text, !/[^\u0000-\u00ff]/.test(text)]),
        ["ASCII over several threads' parts", "a".repeat(6_000_000) + "b", true],
        ["Latin-1 with NUL", `${FILLER}\u0000ÿ`, true],
        ["one wide character at the very end", "x".repeat(6_000_000) + "€", false],
        ["accents cut among threads' parts", "éàœ😀\n".repeat(700_000), false],
      ];
      for (const [name, text, bytes] of cases) {
        writeFileSync(file, Buffer.concat([MARK, Buffer.from(text, "utf8")]));
        const got = await browser.executeAsync(function (path, done) {
          window.webkit.messageHandlers.kelu
            .postMessage(JSON.stringify({ cmd: "read_text", args: { path, encoding: "UTF-8", force: true } }))
            .then((reply) => {
              const taken = window.__keluBulk.takeText(reply.bulk);
              const again = window.__keluBulk.takeText(reply.bulk);
              const bytes = taken instanceof Uint8Array;
              window.__taken = bytes ? new TextDecoder("utf-8", { ignoreBOM: true }).decode(taken) : taken;
              done({ bytes, again, length: window.__taken.length });
            }, (error) => done({ failed: String(error) }));
        }, file);
        assert.equal(got.failed, undefined, name);
        assert.equal(got.bytes, bytes, `${name}: bytes or string`);
        assert.equal(got.again, null, `${name}: taken once`);
        assert.equal(got.length, text.length, name);
        assert.ok(await browser.execute((expected) => window.__taken === expected, text), `${name}: the text`);
      }
    },
  },
  {
    name: "without its web process extension the program answers big texts all the same",
    get program() {
      return withoutExtension();
    },
    run: (context) => sameThroughEveryRoad(context, "text"),
  },
  {
    name: "the editor opens and saves a big file as bytes, every byte kept",
    args: withBigFile,
    run: editorKeepsEveryByte,
  },
  {
    name: "without its extension the editor opens and saves a big file, every byte kept",
    get program() {
      return withoutExtension();
    },
    args: withBigFile,
    run: editorKeepsEveryByte,
  },
  {
    name: "installed, the program finds its extension in the installation's library folder",
    get program() {
      return installed();
    },
    async run({ browser }) {
      await waitFor(() => browser.execute(() => document.readyState === "complete"), "the page");
      assert.equal(await browser.execute(() => typeof window.__keluBulk), "object");
    },
  },
  {
    // WebDriver ends the session once a page of it has crashed: the rest goes through real X
    // input and the files on disk.
    name: "a web process killed while a big text crosses leaves the program answering",
    async run(context) {
      const { browser, appdata } = context;
      const file = join(appdata, "big.txt");
      writeFileSync(file, "Une ligne de texte accentué, à lire en entier.\n".repeat(1_000_000));
      await waitFor(() => browser.execute(() => typeof window.__keluBulk === "object"), "the page");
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

      // A new window opens a big file, adds "!" and saves it, then quits: the window whose page
      // died closes with it and the instance ends as usual.
      const [after] = withBigFile(appdata).map((path) => path.replace("grand.txt", "apres.txt"));
      writeFileSync(after, BIG_FILE);
      assert.equal((await launch(context, ["-n", after])).code, 0);
      const window = await windowTitled(context, "apres.txt");
      // A click in the middle of the window gives the editor the keyboard.
      xdotool(context, "windowfocus", "--sync", window);
      xdotool(context, "mousemove", "--window", window, "--sync", "400", "300", "click", "1");
      await sleep(500);
      xdotool(context, "key", "ctrl+End", "exclam");
      await sleep(300); // the editor takes in what was typed before the save reads it
      xdotool(context, "key", "ctrl+s");
      await waitFor(() => statSync(after).size === BIG_FILE.length + 1, "the save");
      assert.ok(readFileSync(after).equals(Buffer.concat([BIG_FILE, Buffer.from("!")])));
      xdotool(context, "key", "ctrl+q");
      const instance = join(appdata, "ca.tarvine.text", "instance.json");
      await waitFor(() => !existsSync(instance), "the instance to end");
    },
  },
];
