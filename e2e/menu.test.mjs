// The window's native menu bar, driven with real X input: its recent-files submenu, check marks
// that follow the current document without running their commands, and marks chosen again.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { bridge, focusWindow, showTab, sleep, waitFor, windowView, xdotool } from "./harness.mjs";

let recentFile = "";

/** Whether the page's check item with that text is checked in GTK; the latest item wins. */
function nativeMark(browser, text) {
  return browser.executeAsync(function (text, done) {
    const ask = (cmd, args) =>
      window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd, args })).then(JSON.parse, () => null);
    (async () => {
      let found = null;
      for (let rid = 1, misses = 0; misses < 50; rid += 1) {
        const label = await ask("shell:menu.text", { rid });
        misses = label === null ? misses + 1 : 0;
        if (label === text) found = rid;
      }
      done(found === null ? null : await ask("shell:menu.is_checked", { rid: found }));
    })();
  }, text);
}

/** Walks the menu bar with real keys: F10, then each group of keys after a pause. */
async function choose(context, ...groups) {
  xdotool(context, "key", "F10");
  for (const keys of groups) {
    await sleep(400);
    xdotool(context, "key", ...keys);
  }
}

export default [
  {
    name: "the recent submenu opens a path with & and _ in it, chosen from the keyboard",
    prepare(dataDir) {
      const folder = join(dataDir, "R&D_notes");
      mkdirSync(folder);
      recentFile = join(folder, "a&b_c.txt");
      writeFileSync(recentFile, "récent\n");
      writeFileSync(join(dataDir, "recent.json"), JSON.stringify([recentFile]));
    },
    async run(context) {
      const { browser } = context;
      await waitFor(async () => (await windowView(browser)).tabs.length === 1, "the blank document");
      await focusWindow(context);
      // F10 opens "Fichier"; the fourth entry is the recent submenu, its first entry the file.
      xdotool(context, "key", "F10");
      await sleep(400);
      xdotool(context, "key", "Down", "Down", "Down", "Down", "Right");
      await sleep(400);
      xdotool(context, "key", "Return");
      await waitFor(async () => (await windowView(browser)).current === "a&b_c.txt", "the recent file's tab");
      assert.deepEqual((await windowView(browser)).tabs, ["a&b_c.txt"]);
    },
  },
  {
    name: "switching tabs moves the encoding check mark without choosing an encoding",
    args(dir) {
      writeFileSync(join(dir, "un.txt"), "utf-8 é\n");
      writeFileSync(join(dir, "deux.txt"), Buffer.from([0xfe, 0xff, 0x00, 0x61, 0x00, 0x0a]));
      return [join(dir, "un.txt"), join(dir, "deux.txt")];
    },
    async run(context) {
      const { browser } = context;
      await waitFor(async () => (await windowView(browser)).tabs.length === 2, "both files");
      await focusWindow(context);
      for (const name of ["un.txt", "deux.txt", "un.txt", "deux.txt"]) {
        await showTab(browser, name);
        await sleep(150);
      }
      // A check mark set by the page must not run its item: no document became modified.
      const title = (await bridge(browser, "shell:window.title")).ok;
      assert.match(title, /^deux\.txt/);
      const view = await windowView(browser);
      assert.ok(view.status.includes("Enregistré"), view.status.join(" | "));
      assert.ok(view.status.includes("UTF-16 BE"), view.status.join(" | "));
      await showTab(browser, "un.txt");
      assert.ok((await windowView(browser)).status.includes("Enregistré"));
    },
  },
  {
    // GTK flips a check item's mark itself when it is chosen; choosing the current theme or line
    // ending changes nothing in the window, yet the mark must come back.
    name: "choosing the item that is already checked leaves it checked: a theme and a line ending",
    async run(context) {
      const { browser } = context;
      await waitFor(async () => (await windowView(browser)).tabs.length === 1, "the blank document");
      await waitFor(async () => (await nativeMark(browser, "Suivre le système")) === true, "the theme's mark");
      await focusWindow(context);
      // Affichage → Thème → Suivre le système, the theme already in use.
      await choose(context, ["Right", "Right", "Right", "Down", "Down", "Down", "Down", "Down", "Right"], ["Return"]);
      await sleep(500);
      assert.equal(await nativeMark(browser, "Suivre le système"), true);
      assert.equal(await nativeMark(browser, "Clair"), false);
      // Outils → Fins de ligne → LF, the blank document's line ending.
      await choose(context, ["Right", "Right", "Right", "Right", "Down", "Down", "Down", "Down", "Right"], ["Return"]);
      await sleep(500);
      assert.equal(await nativeMark(browser, "LF (Linux, macOS)"), true);
      assert.ok((await windowView(browser)).status.includes("LF"));
    },
  },
  {
    // Zooming is exempt from the repeat guard, so a key run twice would zoom twice.
    name: "a native accelerator runs its command once: Ctrl+= zooms one step",
    async run(context) {
      const { browser } = context;
      await waitFor(async () => (await windowView(browser)).tabs.length === 1, "the blank document");
      const fontSize = () =>
        browser.execute(() => getComputedStyle(document.querySelector(".editor-host:not([hidden]) .cm-editor")).fontSize);
      assert.equal(await fontSize(), "14px");
      await focusWindow(context);
      xdotool(context, "key", "ctrl+equal");
      await waitFor(async () => (await fontSize()) !== "14px", "the zoom");
      await sleep(500);
      assert.equal(await fontSize(), "15.4px");
    },
  },
];
