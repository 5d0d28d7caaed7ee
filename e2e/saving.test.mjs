// Saving, watching and quitting with a person's own input: the native file chooser of
// "Enregistrer sous" driven from the keyboard, the disk check that the window's focus starts,
// and quitting from one window while another holds unsaved work.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { bridge, focusWindow, launch, programWindows, sleep, waitFor, windowView, xdotool } from "./harness.mjs";

const editorReady = (browser) =>
  waitFor(() => browser.execute(() => Boolean(document.querySelector(".editor-host:not([hidden]) .cm-content"))), "the editor");

const title = async (browser) => (await bridge(browser, "shell:window.title")).ok;

export default [
  {
    name: "Enregistrer sous: the native file chooser takes a typed path and Enter, the file holds the text",
    async run(context) {
      const { browser, appdata } = context;
      await editorReady(browser);
      await focusWindow(context, "KeluText");
      xdotool(context, "type", "--delay", "20", "Bonjour");
      xdotool(context, "key", "Return");
      xdotool(context, "type", "--delay", "20", "le monde");
      await waitFor(async () => (await title(browser)).startsWith("• Sans titre"), "the unsaved title");

      xdotool(context, "key", "ctrl+shift+s");
      const chooser = await waitFor(
        () => programWindows(context).find((w) => w.name === "Enregistrer sous"),
        "the file chooser",
      );
      xdotool(context, "windowfocus", "--sync", chooser.id);
      // A fresh folder, so that the chooser's completion has nothing to add to the typed name.
      const folder = join(appdata, "choisi");
      mkdirSync(folder);
      // The chooser proposes "Sans titre.txt": the folder typed before it completes the path.
      const target = join(folder, "Sans titre.txt");
      await sleep(300);
      xdotool(context, "key", "Home");
      xdotool(context, "type", "--delay", "20", `${folder}/`);
      xdotool(context, "key", "Return");

      await waitFor(() => existsSync(target), "the saved file");
      await waitFor(async () => (await windowView(browser)).current === "Sans titre.txt", "the tab's new name");
      assert.deepEqual(readFileSync(target), Buffer.from("Bonjour\nle monde", "utf8"));
      assert.equal(await title(browser), `Sans titre.txt (${folder}) — KeluText`);
      const view = await windowView(browser);
      assert.ok(view.status.includes(`Enregistré : ${target}`), view.status.join(" | "));
      assert.ok(view.status.includes("Enregistré"), view.status.join(" | "));
      assert.deepEqual(programWindows(context).map((w) => w.name), [`Sans titre.txt (${folder}) — KeluText`]);
    },
  },
];
