// Documents in a real window: files from the command line, their banners, saving, reloading,
// the disk check and closing, read and driven as a person sees the window.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, truncateSync, utimesSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  bridge,
  editorReady,
  focusWindow,
  showTab,
  typeInEditor,
  waitFor,
  windowView,
  xdotool,
} from "./harness.mjs";

const LOSSY = "Certains octets ne sont pas valides en UTF-8 avec BOM : ils sont affichés « � » et seraient perdus à l'enregistrement. Essayez Outils → Rouvrir avec l'encodage.";
const MIXED = "Fins de ligne mélangées : elles seront enregistrées en CRLF.";
const NEW_FILE = "Nouveau fichier : il sera créé à l'enregistrement.";
const READ_ONLY = "Lecture seule : vous ne pouvez pas modifier ce fichier. Utilisez « Enregistrer sous… » pour en garder une copie.";
const CHANGED = "Le fichier a été modifié par un autre programme. Recharger ?";
const DELETED = "Le fichier a été supprimé ou déplacé sur le disque. Enregistrez pour le recréer.";

/**
 * A folder whose files nobody may write, root included: a read-only bind mount where the system
 * allows one, else (as an ordinary user) plain permissions. Answers the file, or null.
 */
function readOnlyFile(dir) {
  const source = join(dir, "ro-source");
  const target = join(dir, "ro");
  mkdirSync(source);
  mkdirSync(target);
  writeFileSync(join(source, "lecture.txt"), "protégé\n");
  if (process.getuid?.() !== 0) {
    execFileSync("chmod", ["a-w", join(source, "lecture.txt")]);
    return join(source, "lecture.txt");
  }
  try {
    execFileSync("mount", ["--bind", source, target], { stdio: "ignore" });
    execFileSync("mount", ["-o", "remount,bind,ro", target], { stdio: "ignore" });
    return join(target, "lecture.txt");
  } catch {
    return null;
  }
}

function unmount(dir) {
  try {
    execFileSync("umount", [join(dir, "ro")], { stdio: "ignore" });
  } catch {
    // nothing mounted
  }
}

let readOnly = null;

// Enough French prose for the detector to tell windows-1252 with confidence.
const FRENCH =
  "L'été dernier, à Montréal, nous avons goûté des pâtisseries très sucrées près de la forêt; " +
  "le garçon répétait « déjà vu » à chaque fenêtre, et l'hôtel était complet jusqu'à Noël.";

// The largest file that is read at all: a mark, then U+0000 characters. The mark spares it the
// binary test, and the file takes no room on disk.
function largestReadable(dir) {
  const path = join(dir, "enorme.txt");
  writeFileSync(path, Buffer.from([0xef, 0xbb, 0xbf]));
  truncateSync(path, 1024 * 1024 * 1024);
  return [path];
}

const dialogBody = (browser) => browser.execute(() => document.querySelector('[role="dialog"] .modal-body')?.textContent);

export default [
  {
    name: "a file too long for the editor, opened anyway, is refused in words and the window goes on",
    args: largestReadable,
    async run(context) {
      const { browser } = context;
      const [path] = context.args;
      await waitFor(async () => (await windowView(browser)).dialog === "Fichier volumineux", "the question", 30000);
      await focusWindow(context);
      xdotool(context, "key", "Return"); // "Ouvrir quand même"
      await waitFor(async () => (await windowView(browser)).dialog === "Ouverture impossible", "the refusal", 60000);
      assert.equal(
        await dialogBody(browser),
        `« ${path} » est trop volumineux (1024 Mo) pour l'éditeur de KeluText, qui affiche au plus 900 millions de caractères.`,
      );
      xdotool(context, "key", "Return");
      await waitFor(async () => (await windowView(browser)).dialog === null, "the message to close");
      xdotool(context, "type", "--delay", "20", "encore là");
      const typed = () => browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").textContent);
      await waitFor(async () => (await typed()) === "encore là", "the typed text");
      assert.deepEqual((await windowView(browser)).tabs, ["Sans titre"]);
    },
  },
  {
    name: "files from the command line open in tabs, each with its language and its banner",
    args(dir) {
      writeFileSync(join(dir, "notes.md"), "# Titre\n\nDu *texte*.\n");
      writeFileSync(join(dir, "mixte.txt"), "un\r\ndeux\nTrois\r\n");
      writeFileSync(join(dir, "abime.txt"), Buffer.from([0xef, 0xbb, 0xbf, 0x62, 0xff, 0x0a]));
      readOnly = readOnlyFile(dir);
      return [join(dir, "notes.md"), join(dir, "mixte.txt"), join(dir, "abime.txt"), join(dir, "neuf.txt"), ...(readOnly ? [readOnly] : [])];
    },
    async run({ browser, appdata }) {
      try {
        const expected = ["notes.md", "mixte.txt", "abime.txt", "neuf.txt", ...(readOnly ? ["lecture.txt"] : [])];
        await waitFor(async () => (await windowView(browser)).tabs.length === expected.length, "every tab");
        const view = await windowView(browser);
        assert.deepEqual(view.tabs, expected);
        assert.equal(view.current, expected[expected.length - 1]);
        const cases = [
          ["notes.md", null, "Markdown"],
          ["mixte.txt", MIXED, "Texte brut"],
          ["abime.txt", LOSSY, "Texte brut"],
          ["neuf.txt", NEW_FILE, "Texte brut"],
          ...(readOnly ? [["lecture.txt", READ_ONLY, "Texte brut"]] : []),
        ];
        for (const [name, banner, language] of cases) {
          await showTab(browser, name);
          const shown = await windowView(browser);
          assert.equal(shown.current, name);
          assert.equal(shown.banner, banner, name);
          assert.ok(shown.status.includes(language), `${name}: ${shown.status.join(" | ")}`);
        }
        // The Markdown document is coloured.
        await showTab(browser, "notes.md");
        await waitFor(
          () => browser.execute(() => document.querySelectorAll(".editor-host:not([hidden]) .cm-line span[class]").length > 0),
          "the Markdown colouring",
        );
        const title = (await bridge(browser, "shell:window.title")).ok;
        assert.match(title, /^notes\.md \(.+\) — KeluText$/);
      } finally {
        unmount(appdata);
      }
    },
  },
  {
    name: "a save writes the file's own encoding and line endings; the title loses its dot",
    args(dir) {
      writeFileSync(join(dir, "latin.txt"), Buffer.from(`${FRENCH}\r\n`, "latin1"));
      return [join(dir, "latin.txt")];
    },
    async run({ browser, appdata }) {
      await typeInEditor(browser, ["Control", "End"]);
      await browser.keys(["ê", "t", "é"]);
      await waitFor(async () => (await bridge(browser, "shell:window.title")).ok.startsWith("• latin.txt"), "the dot");
      await browser.keys(["Control", "s"]);
      await waitFor(async () => (await bridge(browser, "shell:window.title")).ok.startsWith("latin.txt"), "the saved title");
      assert.deepEqual(readFileSync(join(appdata, "latin.txt")), Buffer.from(`${FRENCH}\r\nêté`, "latin1"));
      const view = await windowView(browser);
      assert.ok(view.status.some((item) => item.startsWith("Enregistré : ")), view.status.join(" | "));
    },
  },
  {
    name: "outside changes and a deletion raise their banners; Recharger keeps the cursor and scroll",
    args(dir) {
      const lines = Array.from({ length: 300 }, (_, i) => `ligne ${i + 1}`).join("\n");
      writeFileSync(join(dir, "long.txt"), lines);
      writeFileSync(join(dir, "autre.txt"), "a");
      return [join(dir, "autre.txt"), join(dir, "long.txt")];
    },
    async run({ browser, appdata }) {
      const file = join(appdata, "long.txt");
      await editorReady(browser);
      await browser.execute(() => {
        document.querySelector(".editor-host:not([hidden]) .cm-scroller").scrollTop = 1500;
      });
      await new Promise((done) => setTimeout(done, 300));
      const scrolled = () =>
        browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-scroller").scrollTop);
      const before = await scrolled();
      writeFileSync(file, readFileSync(file, "utf8").replace("ligne 1\n", "ligne 1 modifiée\n"));
      await waitFor(async () => (await windowView(browser)).banner === CHANGED, "the changed banner", 6000);
      await browser.execute(() => [...document.querySelectorAll(".banner button")].find((b) => b.textContent === "Recharger").click());
      await waitFor(async () => (await windowView(browser)).banner === null, "the reload");
      await new Promise((done) => setTimeout(done, 300));
      assert.equal(await scrolled(), before);
      assert.ok((await windowView(browser)).status.includes("Fichier rechargé"));

      // Only the time stamp: still an outside change.
      utimesSync(file, new Date(), new Date(Date.now() + 5000));
      await waitFor(async () => (await windowView(browser)).banner === CHANGED, "the touched banner", 6000);
      rmSync(file);
      await waitFor(async () => (await windowView(browser)).banner === DELETED, "the deleted banner", 6000);
      await waitFor(async () => (await bridge(browser, "shell:window.title")).ok.startsWith("• long.txt"), "the dot");
      assert.ok((await windowView(browser)).status.includes("Modifié"));
    },
  },
  {
    name: "a document shown again after another tab has its scroll place, cursor and undo as it left them",
    args(dir) {
      const lines = Array.from({ length: 300 }, (_, i) => `ligne ${i + 1}`).join("\n");
      writeFileSync(join(dir, "long.txt"), lines);
      writeFileSync(join(dir, "autre.txt"), "a");
      return [join(dir, "autre.txt"), join(dir, "long.txt")];
    },
    async run({ browser }) {
      await typeInEditor(browser, ["Control", "End"]);
      await browser.keys(["x"]);
      await browser.execute(() => {
        document.querySelector(".editor-host:not([hidden]) .cm-scroller").scrollTop = 1500;
      });
      await new Promise((done) => setTimeout(done, 300));
      // The scroll offset, the line at the top of the text area, and how many editor views exist.
      const seen = () =>
        browser.execute(() => {
          const scroller = document.querySelector(".editor-host:not([hidden]) .cm-scroller");
          const box = scroller.getBoundingClientRect();
          const top = document.elementFromPoint(box.left + box.width / 2, box.top + 4)?.closest(".cm-line");
          return {
            scrollTop: scroller.scrollTop,
            topLine: top?.textContent ?? null,
            editors: document.querySelectorAll(".cm-editor").length,
          };
        });
      const before = { ...(await seen()), status: (await windowView(browser)).status };
      assert.match(before.topLine, /^ligne [1-9]\d+$/);
      await showTab(browser, "autre.txt");
      await waitFor(async () => (await windowView(browser)).current === "autre.txt", "the other tab");
      assert.equal((await seen()).editors, 1);
      await showTab(browser, "long.txt");
      await new Promise((done) => setTimeout(done, 300));
      assert.deepEqual({ ...(await seen()), status: (await windowView(browser)).status }, before);
      assert.ok((await bridge(browser, "shell:window.title")).ok.startsWith("• long.txt"));
      await browser.keys(["Control", "z"]);
      await waitFor(async () => (await bridge(browser, "shell:window.title")).ok.startsWith("long.txt"), "the undone edit");
    },
  },
  {
    name: "the close button asks for each unsaved document; Annuler keeps the window, the next close asks again",
    async run({ browser }) {
      await typeInEditor(browser, ["x"]);
      const question = "Enregistrer les modifications ?";
      for (let round = 0; round < 2; round++) {
        assert.deepEqual(await bridge(browser, "shell:window.close"), { ok: null });
        await waitFor(async () => (await windowView(browser)).dialog === question, "the question");
        await browser.execute(() => [...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent === "Annuler").click());
        await waitFor(async () => (await windowView(browser)).dialog === null, "the answer");
        assert.deepEqual(await bridge(browser, "shell:window.list"), { ok: [{ label: "main" }] });
      }
    },
  },
  {
    name: "printing fills the print area with the document's title and text",
    args(dir) {
      writeFileSync(join(dir, "imprimer.txt"), "\tune ligne\n");
      return [join(dir, "imprimer.txt")];
    },
    async run({ browser, appdata }) {
      await editorReady(browser);
      // The page's own print flow, without the native dialog that print_page would open.
      const area = await browser.execute(function () {
        const area = document.getElementById("print-area");
        return area ? area.childElementCount : -1;
      });
      assert.equal(area, 0);
      await browser.execute(function () {
        window.webkit.messageHandlers.kelu.postMessage = ((post) => (message) =>
          JSON.parse(message).cmd === "print_page" ? Promise.resolve("null") : post(message))(
          window.webkit.messageHandlers.kelu.postMessage.bind(window.webkit.messageHandlers.kelu),
        );
      });
      await browser.keys(["Control", "p"]);
      const printed = await waitFor(
        () =>
          browser.execute(function () {
            const area = document.getElementById("print-area");
            const title = area.querySelector(".print-title")?.textContent;
            return title ? { title, text: area.querySelector("pre").textContent } : null;
          }),
        "the print area",
      );
      assert.deepEqual(printed, { title: join(appdata, "imprimer.txt"), text: "\tune ligne\n" });
    },
  },
];
