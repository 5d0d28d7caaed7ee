// Saving, watching and quitting with a person's own input: the native file chooser of
// "Enregistrer sous" driven from the keyboard, the disk check that the window's focus starts,
// a file that another program keeps appending to, a save over a file that another window wrote
// since, and quitting from one window while another holds unsaved work.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { bridge, editorReady, focusWindow, launchWindow, programWindows, sleep, waitFor, windowView, xdotool } from "./harness.mjs";

const CHANGED = "Le fichier a été modifié par un autre programme. Recharger ?";

// Another program appending French text at about 64 MB/s, as a buffered writer does: pieces of
// 8,192 bytes cut anywhere, in the middle of a character too.
const APPENDER = `
const fs = require("node:fs");
const fd = fs.openSync(process.argv[1], "a");
const text = Buffer.from("Journal : l'été à Montréal, « déjà vu » près de la forêt.\\n".repeat(20000));
let at = 0;
setInterval(() => {
  for (let i = 0; i < 78; i++) {
    if (at + 8192 > text.length) at = 0;
    fs.writeSync(fd, text, at, 8192);
    at += 8192;
  }
}, 10);
`;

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

      const openChooser = async () => {
        xdotool(context, "key", "ctrl+shift+s");
        const chooser = await waitFor(
          () => programWindows(context).find((w) => w.name === "Enregistrer sous"),
          "the file chooser",
        );
        xdotool(context, "windowfocus", "--sync", chooser.id);
        await sleep(300);
      };
      // Escape gives up: nothing is written and nothing is said.
      await openChooser();
      xdotool(context, "key", "Escape");
      await waitFor(() => programWindows(context).length === 1, "the chooser to close");
      await sleep(300);
      assert.equal((await windowView(browser)).dialog, null);
      assert.ok((await title(browser)).startsWith("• Sans titre"));

      await openChooser();
      // A fresh folder, so that the chooser's completion has nothing to add to the typed name.
      const folder = join(appdata, "choisi");
      mkdirSync(folder);
      // The chooser proposes "Sans titre.txt": the folder typed before it completes the path.
      const target = join(folder, "Sans titre.txt");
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
      // The keyboard is back in the text.
      xdotool(context, "type", "!");
      await waitFor(async () => (await title(browser)).startsWith("• Sans titre.txt"), "the next key in the text");
    },
  },
  {
    name: "a file changed on disk shows its banner as soon as its window gains the focus",
    args(dir) {
      writeFileSync(join(dir, "veille.txt"), "avant\n");
      return [join(dir, "veille.txt")];
    },
    async run(context) {
      const { browser, appdata } = context;
      await editorReady(browser);
      assert.deepEqual(await bridge(browser, "new_window", { files: [] }), { ok: null });
      await waitFor(async () => (await browser.getWindowHandles()).length === 2, "a second window");
      await focusWindow(context, "Sans titre");
      // Without its periodic check, only the focus can make the window look at the disk.
      await browser.execute(function () {
        const last = setTimeout(() => undefined, 0);
        for (let id = 1; id <= last; id++) clearInterval(id);
      });
      writeFileSync(join(appdata, "veille.txt"), "après\n");
      await sleep(3000);
      assert.equal((await windowView(browser)).banner, null, "a check ran without the focus");
      await focusWindow(context, "veille.txt");
      await waitFor(async () => (await windowView(browser)).banner === CHANGED, "the changed banner", 3000);
    },
  },
  {
    name: "a file another program keeps appending to: keys answer, the change shows, a reload reads it, Ctrl+S asks",
    args(dir) {
      writeFileSync(join(dir, "journal.log"), "début du journal\n".repeat(1000));
      return [join(dir, "journal.log")];
    },
    async run(context) {
      const { browser, appdata } = context;
      const file = join(appdata, "journal.log");
      const start = readFileSync(file);
      await editorReady(browser);
      await focusWindow(context, "journal.log");
      const appender = spawn(process.execPath, ["-e", APPENDER, file], { stdio: "ignore" });
      try {
        await waitFor(async () => (await windowView(browser)).banner === CHANGED, "the changed banner");
        xdotool(context, "key", "ctrl+End");
        xdotool(context, "type", "x");
        await waitFor(async () => (await title(browser)).startsWith("• journal.log"), "the typed key");
        let view = await windowView(browser);
        assert.equal(view.banner, `${CHANGED} (vos modifications seraient perdues)`);
        assert.equal(view.status[0], "Ligne 1001, colonne 2");

        // The save asks, and Annuler leaves the growing file to its writer.
        xdotool(context, "key", "ctrl+s");
        await waitFor(async () => (await windowView(browser)).dialog === "Fichier modifié sur le disque", "the question");
        xdotool(context, "key", "Return");
        await waitFor(async () => (await windowView(browser)).dialog === null, "the answer");

        // A reload reads the file, in its own encoding even when a piece ends inside a character;
        // the file goes on growing, and the window says so again.
        await browser.execute(() => [...document.querySelectorAll(".banner button")].find((b) => b.textContent === "Recharger").click());
        await waitFor(async () => !(await title(browser)).startsWith("•"), "the reload");
        assert.equal((await windowView(browser)).status[4], "UTF-8");
        await waitFor(async () => (await windowView(browser)).banner === CHANGED, "the next change");
      } finally {
        appender.kill();
      }
      const after = readFileSync(file);
      assert.ok(after.length > start.length);
      assert.deepEqual(after.subarray(0, start.length), start);
      assert.notEqual(after[start.length], "x".charCodeAt(0));
    },
  },
  {
    name: "Ctrl+S over a file another window saved since asks first; Annuler has the keyboard and keeps the newer file",
    args(dir) {
      writeFileSync(join(dir, "partage.txt"), "version 1\n");
      return [join(dir, "partage.txt")];
    },
    async run(context) {
      const { browser, appdata } = context;
      const file = join(appdata, "partage.txt");
      await editorReady(browser);
      const first = await focusWindow(context, "partage.txt");
      const own = await browser.getWindowHandle();
      const secondHandle = await launchWindow(context, ["-n", file]);
      const second = await waitFor(
        () => programWindows(context).find((w) => w.id !== first && w.name.startsWith("partage.txt"))?.id,
        "the second window on the file",
      );
      // The second window saves its edit; the first, unmodified, still shows the old text.
      xdotool(context, "windowfocus", "--sync", second);
      await sleep(300);
      xdotool(context, "key", "ctrl+End");
      xdotool(context, "type", "version 2");
      // The window takes Ctrl+S at once, while keys typed just before may still be on their way to
      // its page: it is pressed once the page shows them.
      await browser.switchToWindow(secondHandle);
      await waitFor(
        () => browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").textContent.endsWith("version 2")),
        "the text typed in the second window",
      );
      xdotool(context, "windowfocus", "--sync", second);
      xdotool(context, "key", "ctrl+s");
      await waitFor(() => readFileSync(file, "utf8") === "version 1\nversion 2", "the second window's save");
      await browser.switchToWindow(own);

      const question = "Fichier modifié sur le disque";
      const focused = () => browser.execute(() => document.activeElement?.textContent ?? null);
      xdotool(context, "windowfocus", "--sync", first);
      await sleep(300);
      xdotool(context, "key", "ctrl+s");
      await waitFor(async () => (await windowView(browser)).dialog === question, "the question");
      assert.equal(
        await browser.execute(() => document.querySelector('[role="dialog"] .modal-body').textContent),
        "« partage.txt » a été modifié sur le disque par un autre programme. L'enregistrer maintenant remplacera cette version plus récente par la vôtre.",
      );
      assert.deepEqual(
        await browser.execute(() => [...document.querySelectorAll('[role="dialog"] button')].map((b) => b.textContent)),
        ["Enregistrer quand même", "Annuler"],
      );
      assert.equal(await focused(), "Annuler");
      xdotool(context, "key", "Return");
      await waitFor(async () => (await windowView(browser)).dialog === null, "the answer");
      await sleep(500);
      assert.equal(readFileSync(file, "utf8"), "version 1\nversion 2");

      // Asked again, the other button writes this window's text over it.
      xdotool(context, "key", "ctrl+s");
      await waitFor(async () => (await windowView(browser)).dialog === question, "the question again");
      xdotool(context, "key", "shift+Tab");
      assert.equal(await focused(), "Enregistrer quand même");
      xdotool(context, "key", "Return");
      await waitFor(() => readFileSync(file, "utf8") === "version 1\n", "the save over the newer file");
      // The file is written before the page hears the write's answer: wait for the window's state.
      await waitFor(async () => {
        const view = await windowView(browser);
        return view.banner === null && view.status.includes("Enregistré");
      }, "the banner gone and the save confirmed");
    },
  },
  {
    name: "Ctrl+S pressed right after typing saves every typed character, round after round with no pause after each answer",
    args(dir) {
      writeFileSync(join(dir, "suite.txt"), "version 1\n");
      return [join(dir, "suite.txt")];
    },
    async run(context) {
      const { browser, appdata } = context;
      const file = join(appdata, "suite.txt");
      await editorReady(browser);
      await focusWindow(context, "suite.txt");
      xdotool(context, "key", "ctrl+End");
      let saved = "version 1\n";
      for (let round = 2; round <= 6; round++) {
        const typed = round === 2 ? "version 2" : `\nversion ${round}`;
        if (round > 2) xdotool(context, "key", "Return");
        // Fast keys, and the shortcut at once: it must reach the page after them.
        xdotool(context, "type", "--delay", "1", typed.trimStart());
        xdotool(context, "key", "ctrl+s");
        const before = saved;
        await waitFor(() => readFileSync(file, "utf8") !== before, `the save of round ${round}`);
        saved = readFileSync(file, "utf8");
        assert.equal(saved, before + typed, `round ${round}`);
        await waitFor(async () => !(await title(browser)).startsWith("•"), `the answer of round ${round}`);
      }
    },
  },
  {
    name: "Ctrl+S pressed again while a 5 MB save runs is taken after it: the file ends with the newest text, nothing asked",
    args(dir) {
      writeFileSync(join(dir, "grand.txt"), "Une ligne de texte, assez longue pour le poids.\n".repeat(100_000));
      return [join(dir, "grand.txt")];
    },
    async run(context) {
      const { browser, appdata } = context;
      const file = join(appdata, "grand.txt");
      const start = readFileSync(file, "utf8");
      await editorReady(browser);
      await focusWindow(context, "grand.txt");
      xdotool(context, "key", "ctrl+End");
      let typed = "";
      for (let round = 1; round <= 4; round++) {
        for (const piece of [`a${round}`, `b${round}`]) {
          xdotool(context, "type", "--delay", "1", piece);
          xdotool(context, "key", "ctrl+s");
          typed += piece;
        }
      }
      const done = async () => readFileSync(file, "utf8") === start + typed && !(await title(browser)).startsWith("•");
      await waitFor(done, "the last save, with every typed piece");
      assert.equal((await windowView(browser)).dialog, null);
    },
  },
  {
    name: "Ctrl+Q in one window: another window with unsaved work asks in its own page, the others close",
    async run(context) {
      const { browser, appdata } = context;
      await editorReady(browser);
      await browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").focus());
      await browser.keys(["x"]);
      await waitFor(async () => (await title(browser)).startsWith("• Sans titre"), "the unsaved title");
      const file = join(appdata, "quitter.txt");
      writeFileSync(file, "rien de neuf\n");
      await launchWindow(context, ["-n", file]);
      await launchWindow(context, ["-n"]);
      // Each page must have started (its title shows its document) before it is asked to close.
      await waitFor(() => {
        const names = programWindows(context).map((w) => w.name);
        return names.some((n) => n.startsWith("quitter.txt")) && names.includes("Sans titre — KeluText");
      }, "the two new windows' pages started");

      await focusWindow(context, "quitter.txt");
      xdotool(context, "key", "ctrl+q");
      await waitFor(async () => (await windowView(browser)).dialog === "Enregistrer les modifications ?", "the question");
      await waitFor(
        async () => (await bridge(browser, "shell:window.list")).ok.length === 1,
        "the windows without changes to close",
      );
      assert.deepEqual(await bridge(browser, "shell:window.list"), { ok: [{ label: "main" }] });
      assert.deepEqual(programWindows(context).map((w) => w.name), ["• Sans titre — KeluText"]);

      // Annuler there keeps that window and its work.
      await browser.execute(() => [...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent === "Annuler").click());
      await waitFor(async () => (await windowView(browser)).dialog === null, "the answer");
      await sleep(300);
      assert.deepEqual(await bridge(browser, "shell:window.list"), { ok: [{ label: "main" }] });
      assert.equal(await browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").textContent), "x");
    },
  },
];
