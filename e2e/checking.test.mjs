// The window's layout and its checker driven with real X input: the stand-in checker's remarks
// on French text, their suggestions and "Ignorer", F7, the failure banner, Ctrl+Z in a dialog's
// field, the status bar following the cursor, and zooming with Ctrl and the wheel.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { focusWindow, installChecker, sleep, waitFor, windowView, xdotool } from "./harness.mjs";

const CURRENT = ".editor-host:not([hidden])";

/**
 * Gives the keyboard to the window titled `title` and finds where its page starts inside it
 * (below the native menu bar), so that page positions can be pointed at with the real pointer.
 */
async function pointerTarget(context, title) {
  const { browser } = context;
  const xid = await focusWindow(context, title);
  await browser.execute(() => {
    window.__pointer = null;
    addEventListener("mousemove", (event) => (window.__pointer = [event.clientX, event.clientY]));
  });
  xdotool(context, "mousemove", "--window", xid, "300", "300");
  const [x, y] = await waitFor(() => browser.execute(() => window.__pointer), "the pointer in the page");
  return { xid, dx: 300 - x, dy: 300 - y };
}

/**
 * Moves the real pointer to the middle of the index-th element that matches selector, once the
 * element is what a person sees there: a tooltip is first laid out far off-screen to be measured
 * and only then placed, and pointing at it meanwhile would leave the page.
 */
async function pointAt(context, target, selector, index = 0) {
  const box = await waitFor(
    () =>
      context.browser.execute(
        (selector, index) => {
          const element = document.querySelectorAll(selector)[index];
          if (!element) return null;
          const { x, y, width, height } = element.getBoundingClientRect();
          const middle = { x: x + width / 2, y: y + height / 2 };
          return element.contains(document.elementFromPoint(middle.x, middle.y)) ? middle : null;
        },
        selector,
        index,
      ),
    `${selector} #${index} in sight`,
  );
  const at = [Math.round(box.x + target.dx), Math.round(box.y + target.dy)];
  xdotool(context, "mousemove", "--window", target.xid, ...at.map(String));
}

/** Clicks with the real pointer on the element that matches selector and has that text. */
async function clickText(context, target, selector, text) {
  const index = await waitFor(
    () =>
      context.browser.execute(
        (selector, text) => [...document.querySelectorAll(selector)].findIndex((e) => e.textContent === text) + 1,
        selector,
        text,
      ),
    `${selector} « ${text} »`,
  );
  await pointAt(context, target, selector, index - 1);
  await sleep(100);
  xdotool(context, "click", "1");
}

const underlines = (browser) => browser.execute((current) => document.querySelectorAll(`${current} .cm-lintRange`).length, CURRENT);
/** The current editor's text as its lines show it (the texts here are too short to be cut). */
const editorText = (browser) =>
  browser.execute((current) => [...document.querySelectorAll(`${current} .cm-line`)].map((l) => l.textContent).join("\n"), CURRENT);
const status = async (browser) => (await windowView(browser)).status;

export default [
  {
    name: "French plain text: underlines, a suggestion replaces its range, Ignorer removes the remark and its twins, F7 hides the checker",
    prepare: (dataDir) => installChecker(dataDir, "markers 0"),
    args(dir) {
      // The emoji is two UTF-16 units: a range counted otherwise would replace the wrong letters.
      writeFileSync(join(dir, "texte.txt"), "😀 Une FAUTE, puis FAUTE encore et FAUTE enfin.\n");
      return [join(dir, "texte.txt")];
    },
    async run(context) {
      const { browser } = context;
      const target = await pointerTarget(context, "texte.txt");
      await waitFor(async () => (await underlines(browser)) === 3, "three underlines");
      assert.ok((await status(browser)).includes("✓ KeluCorrect"));

      // The first remark's tooltip, opened by the pointer resting on it.
      await pointAt(context, target, `${CURRENT} .cm-lintRange`, 0);
      const tooltip = await waitFor(
        () =>
          browser.execute(() => {
            const tip = document.querySelector(".cm-tooltip-lint");
            if (!tip) return null;
            return {
              message: tip.querySelector(".cm-diagnosticText").textContent,
              actions: [...tip.querySelectorAll(".cm-diagnosticAction")].map((b) => b.textContent),
              source: tip.querySelector(".cm-diagnosticSource").textContent,
            };
          }),
        "the remark's tooltip",
      );
      assert.deepEqual(tooltip, {
        message: "Mot « inconnu »\nà revoir",
        actions: ["faute", "fête", "Ignorer"],
        source: "KeluCorrect · Orthographe",
      });
      await clickText(context, target, ".cm-tooltip-lint .cm-diagnosticAction", "faute");
      await waitFor(async () => (await editorText(browser)).includes("Une faute, "), "the suggestion");
      assert.equal(await editorText(browser), "😀 Une faute, puis FAUTE encore et FAUTE enfin.\n");
      await waitFor(async () => (await underlines(browser)) === 2, "the next check's two underlines");

      // Ignorer on one takes away its twin (same message, same word) at once, and for good.
      await pointAt(context, target, `${CURRENT} .cm-lintRange`, 0);
      await clickText(context, target, ".cm-tooltip-lint .cm-diagnosticAction", "Ignorer");
      await waitFor(async () => (await underlines(browser)) === 0, "the ignored remarks to go");
      xdotool(context, "key", "ctrl+End");
      xdotool(context, "type", "FAUTE");
      await waitFor(async () => (await editorText(browser)).endsWith("enfin.\nFAUTE"), "the typed word");
      // Checked again after the quiet time: an ignored remark stays away wherever it comes back.
      await sleep(2000);
      assert.equal(await underlines(browser), 0);

      xdotool(context, "key", "F7");
      await waitFor(async () => !(await status(browser)).includes("✓ KeluCorrect"), "the checker button to go");
      assert.equal(await underlines(browser), 0);
    },
  },
  {
    name: "a failing checker shows its banner once; dismissed, the button alone still says so",
    prepare: (dataDir) => installChecker(dataDir, "garbage 0\ndictionnaire introuvable"),
    args(dir) {
      writeFileSync(join(dir, "panne.txt"), "Un texte en français.\n");
      return [join(dir, "panne.txt")];
    },
    async run(context) {
      const { browser } = context;
      const text = "KeluCorrect n'a pas pu vérifier ce texte : réponse d'KeluCorrect illisible : dictionnaire introuvable";
      const button = () =>
        browser.execute(() => {
          const b = [...document.querySelectorAll(".statusbar button")].find((e) => e.textContent === "✓ KeluCorrect");
          return { failed: b.classList.contains("failed"), title: b.title };
        });
      await waitFor(async () => (await windowView(browser)).banner === text, "the failure banner");
      let shown = await button();
      assert.equal(shown.failed, true);
      assert.ok(shown.title.startsWith(`${text}\n`), shown.title);

      const target = await pointerTarget(context, "panne.txt");
      await clickText(context, target, ".banner button", "×");
      await waitFor(async () => (await windowView(browser)).banner === null, "the banner to go");
      xdotool(context, "key", "ctrl+End");
      xdotool(context, "type", "Encore.");
      await waitFor(async () => (await editorText(browser)).endsWith("Encore."), "the typed text");
      await sleep(2000);
      assert.equal((await windowView(browser)).banner, null);
      shown = await button();
      assert.equal(shown.failed, true);
      assert.ok(shown.title.startsWith(`${text}\n`), shown.title);
    },
  },
  {
    name: "Ctrl+Z in the preferences dialog's field or the search field undoes there, not in the editor",
    async run(context) {
      const { browser } = context;
      const target = await pointerTarget(context, "Sans titre");
      xdotool(context, "type", "abc");
      await waitFor(async () => (await editorText(browser)) === "abc", "the typed text");
      xdotool(context, "key", "ctrl+comma");
      await waitFor(async () => (await windowView(browser)).dialog === "Préférences", "the preferences dialog");
      const field = '[role="dialog"] input[type="text"]';
      await pointAt(context, target, field);
      xdotool(context, "click", "1");
      await waitFor(() => browser.execute((field) => document.activeElement === document.querySelector(field), field), "the field's focus");
      xdotool(context, "type", "Mono");
      const value = () => browser.execute((field) => document.querySelector(field).value, field);
      await waitFor(async () => (await value()) === "Mono", "the typed family");
      xdotool(context, "key", "ctrl+z");
      await waitFor(async () => (await value()) === "", "the field's undo");
      assert.equal(await editorText(browser), "abc");
      xdotool(context, "key", "Escape");
      await waitFor(async () => (await windowView(browser)).dialog === null, "the dialog to close");
      // The search panel's field too.
      xdotool(context, "key", "ctrl+f");
      const search = () => browser.execute(() => document.activeElement?.name === "search" && document.activeElement.value);
      await waitFor(async () => (await search()) === "", "the search field");
      xdotool(context, "type", "xyz");
      await waitFor(async () => (await search()) === "xyz", "the typed search");
      xdotool(context, "key", "ctrl+z");
      await waitFor(async () => (await search()) === "", "the search field's undo");
      assert.equal(await editorText(browser), "abc");
      // Back in the text, the same key undoes there.
      xdotool(context, "key", "Escape");
      await waitFor(() => browser.execute(() => document.activeElement?.classList.contains("cm-content")), "the editor's keyboard");
      xdotool(context, "key", "ctrl+z");
      await waitFor(async () => (await editorText(browser)) === "", "the editor's undo");
    },
  },
  {
    name: "the status bar follows the cursor and the selections typed with real keys",
    args(dir) {
      writeFileSync(join(dir, "statut.txt"), "\tab cd\nsecond ab\n");
      return [join(dir, "statut.txt")];
    },
    async run(context) {
      const { browser } = context;
      await focusWindow(context, "statut.txt");
      const first = async (count) => (await status(browser)).slice(0, count);
      const shown = async (expected) => {
        const same = async () => JSON.stringify(await first(expected.length)) === JSON.stringify(expected);
        await waitFor(same, expected.join(" | ")).catch(() => undefined);
        assert.deepEqual(await first(expected.length), expected);
      };
      xdotool(context, "key", "ctrl+Home", "Right", "Right", "Right");
      // A tab reaches the next stop of 4 columns: after tab, a and b the cursor is in column 7.
      await shown(["Ligne 1, colonne 7", ""]);
      xdotool(context, "key", "shift+Left", "shift+Left");
      await shown(["Ligne 1, colonne 5", "2 caractères", ""]);
      xdotool(context, "key", "ctrl+shift+l");
      // The first range stays the main one: the position is its end.
      await shown(["Ligne 1, colonne 7", "2 sélections, 4 caractères (2 lignes)", ""]);
      xdotool(context, "key", "Escape", "ctrl+a");
      await shown(["Ligne 3, colonne 1", "17 caractères (3 lignes)", ""]);
    },
  },
  {
    name: "Ctrl with the wheel over the text zooms in and out",
    async run(context) {
      const { browser } = context;
      const fontSize = () =>
        browser.execute((current) => {
          const editor = document.querySelector(`${current} .cm-editor`);
          return editor && getComputedStyle(editor).fontSize;
        }, CURRENT);
      await waitFor(async () => (await fontSize()) === "14px", "the editor");
      const target = await pointerTarget(context, "Sans titre");
      await pointAt(context, target, `${CURRENT} .cm-content`);
      xdotool(context, "keydown", "ctrl", "click", "4", "keyup", "ctrl");
      await waitFor(async () => (await fontSize()) === "15.4px", "the zoom in");
      xdotool(context, "keydown", "ctrl", "click", "5", "keyup", "ctrl");
      await waitFor(async () => (await fontSize()) === "14px", "the zoom out");
      await sleep(500);
      assert.equal(await fontSize(), "14px");
    },
  },
];
