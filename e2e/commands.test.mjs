// The page's own commands from a real window: the text layer's records, file status, the data
// folder's documents and their events, launches taken by the window they were queued for.
import assert from "node:assert/strict";
import { readFileSync, realpathSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { bridge, countEvents, eventCount, instanceReady, launch, launchWindow, sleep, waitFor } from "./harness.mjs";

const dataFile = (context, name) => join(context.appdata, "ca.tarvine.text", name);

// Opens a second window through a later launch; answers the handles [first, second] and leaves
// the session on the first.
async function secondWindow(context) {
  const first = await context.browser.getWindowHandle();
  return [first, await launchWindow(context, ["-n"])];
}

// The answer's JSON text as the page receives it: WebDriver does not keep key order.
function answerText(browser, command, args) {
  return browser.executeAsync(
    function (cmd, args, done) {
      window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd, args })).then(done, (e) => done(e.message));
    },
    command,
    args,
  );
}

export default [
  {
    name: "read_text answers the ReadResult of a fixture, keys in their order",
    async run({ browser, appdata }) {
      const file = join(appdata, "fixture.txt");
      writeFileSync(file, "un\r\ndeux\r\n");
      const ok = JSON.parse(await answerText(browser, "read_text", { path: file, encoding: null, force: false }));
      assert.deepEqual(Object.keys(ok), [
        "text", "encoding", "bom", "eol", "mixed_eol", "lossy", "stat", "readonly",
      ]);
      assert.equal(ok.text, "un\ndeux\n");
      assert.equal(ok.encoding, "UTF-8");
      assert.equal(ok.eol, "crlf");
      assert.deepEqual([ok.bom, ok.mixed_eol, ok.lossy, ok.readonly], [false, false, false, false]);
      assert.equal(ok.stat.size, 10);
      const missing = await bridge(browser, "read_text", { path: join(appdata, "none") });
      assert.equal(missing.err.code, "notfound");
    },
  },
  {
    name: "write_text then stat_files agree on the written file",
    async run({ browser, appdata }) {
      const file = join(appdata, "saved.txt");
      const written = await bridge(browser, "write_text", {
        path: file, text: "é\n", encoding: "UTF-8", bom: true, eol: "crlf",
      });
      assert.deepEqual(readFileSync(file), Buffer.from([0xef, 0xbb, 0xbf, 0xc3, 0xa9, 0x0d, 0x0a]));
      const stats = await bridge(browser, "stat_files", { paths: [file, join(appdata, "none")] });
      assert.deepEqual(stats.ok, [written.ok, { exists: false, mtime: 0, size: 0 }]);
      assert.deepEqual(await bridge(browser, "write_text", { path: file, text: "", encoding: "UTF-8", eol: "lf" }), {
        err: "invalid args `bom` for command `write_text`: command write_text missing required key bom",
      });
      assert.deepEqual(await bridge(browser, "Read_text", { path: file }), {
        err: "Commande inconnue : « Read_text »",
      });
    },
  },
  {
    name: "the application and checker commands answer from the page",
    async run({ browser }) {
      assert.equal(
        await answerText(browser, "app_info", {}),
        '{"platform":"linux","version":"0.2.0-beta.2","writer":false}',
      );
      const theme = await bridge(browser, "system_theme");
      assert.ok(theme.ok === "light" || theme.ok === "dark", JSON.stringify(theme));
      assert.deepEqual(await bridge(browser, "prefs_load"), { ok: {} });
      assert.deepEqual(await bridge(browser, "kelucorrect_status"), {
        ok: { installed: false, enabled: false, version: null, hasApp: false },
      });
      assert.deepEqual(await bridge(browser, "kelucorrect_open"), { err: "KeluCorrect n'est pas installé" });
      assert.deepEqual(await bridge(browser, "kelucorrect_check", { text: "x", international: false }), {
        err: "KeluCorrect n'est pas activé pour KeluText",
      });
      assert.deepEqual(await bridge(browser, "open_in_writer", { path: "/tmp/x.txt" }), {
        err: "KeluOffice n'est pas installé.",
      });
    },
  },
  {
    name: "prefs_save tells every other window, recent_files tells them all",
    async run(context) {
      const { browser } = context;
      const [first, second] = await secondWindow(context);
      for (const handle of [second, first]) {
        await browser.switchToWindow(handle);
        await countEvents(browser, "prefs");
        await countEvents(browser, "recent");
      }
      assert.deepEqual(await bridge(browser, "prefs_save", { prefs: { zoom: 2, theme: "dark" } }), { ok: null });
      assert.equal(readFileSync(dataFile(context, "preferences.json"), "utf8"),
        '{\n  "theme": "dark",\n  "zoom": 2\n}');
      assert.deepEqual(await bridge(browser, "recent_files", { add: "/a", remove: null, clear: null }), {
        ok: ["/a"],
      });
      await waitFor(async () => (await eventCount(browser, "recent")) === 1, "recent in the caller");
      await browser.switchToWindow(second);
      await waitFor(async () => (await eventCount(browser, "prefs")) === 1, "prefs in the other window");
      await waitFor(async () => (await eventCount(browser, "recent")) === 1, "recent in the other window");
      assert.deepEqual(await bridge(browser, "prefs_load"), { ok: { theme: "dark", zoom: 2 } });
      await sleep(300);
      await browser.switchToWindow(first);
      assert.equal(await eventCount(browser, "prefs"), 0);
    },
  },
  {
    name: "a later launch's path reaches the window, which opens it and leaves nothing queued",
    async run(context) {
      const { browser, appdata } = context;
      await instanceReady(context);
      await countEvents(browser, "launch");
      const file = join(appdata, "later.txt");
      writeFileSync(file, "x");
      assert.equal((await launch(context, [file])).code, 0);
      await waitFor(async () => (await eventCount(browser, "launch")) === 1, "launch");
      const title = `later.txt (${realpathSync(appdata)}) — KeluText`;
      await waitFor(async () => (await bridge(browser, "shell:window.title")).ok === title, "the file's tab");
      assert.deepEqual(await bridge(browser, "take_launches"), { ok: [] });
    },
  },
  {
    name: "new_window opens a window and needs its files",
    async run({ browser }) {
      assert.deepEqual(await bridge(browser, "new_window", { files: [] }), { ok: null });
      await waitFor(async () => (await browser.getWindowHandles()).length === 2, "a second window");
      assert.deepEqual(await bridge(browser, "new_window", {}), {
        err: "invalid args `files` for command `new_window`: command new_window missing required key files",
      });
    },
  },
];
