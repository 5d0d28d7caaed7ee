// What the window looks like and its dialogs: colours in light and dark, dialog widths, the print
// rules, the About heading, and one undo step per Ctrl+Z press.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { bridge, focusWindow, sleep, waitFor, windowView, xdotool } from "./harness.mjs";

const styleOf = (browser, selector, property) =>
  browser.execute(
    (selector, property) => {
      const element = document.querySelector(selector);
      return element ? getComputedStyle(element).getPropertyValue(property) : null;
    },
    selector,
    property,
  );

/** Runs a command id as the native menu would, through a key binding of the current editor. */
const press = (browser, keys) => browser.keys(keys);

async function dialogOpen(browser, title) {
  await waitFor(async () => (await windowView(browser)).dialog === title, `the dialog ${title}`);
}

async function closeDialog(browser) {
  await browser.keys(["Escape"]);
  await waitFor(async () => (await windowView(browser)).dialog === null, "the dialog to close");
}

const editorFocus = (browser) =>
  browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").focus());

export default [
  {
    name: "light and dark colours, a wide and an ordinary dialog, and the print rules",
    async run(context) {
      const { browser } = context;
      await waitFor(async () => (await windowView(browser)).tabs.length === 1, "the blank document");
      assert.equal(await styleOf(browser, ".cm-editor", "background-color"), "rgb(255, 255, 255)");
      assert.equal(await styleOf(browser, ".statusbar", "background-color"), "rgb(247, 247, 245)");
      // Affichage → Thème → Sombre, in the native menu.
      await focusWindow(context);
      xdotool(context, "key", "F10");
      await sleep(300);
      xdotool(context, "key", "Right", "Right", "Right", "Down", "Down", "Down", "Down", "Down", "Right");
      await sleep(300);
      xdotool(context, "key", "Down", "Down", "Return");
      await waitFor(async () => (await styleOf(browser, ".cm-editor", "background-color")) === "rgb(40, 44, 52)", "the dark editor");
      assert.equal(await styleOf(browser, ".statusbar", "background-color"), "rgb(27, 29, 34)");

      await editorFocus(browser);
      await press(browser, ["Control", ","]);
      await dialogOpen(browser, "Préférences");
      const wide = await styleOf(browser, ".modal", "max-width");
      await closeDialog(browser);
      // Aide → À propos, the last menu of the bar.
      xdotool(context, "key", "F10");
      await sleep(300);
      xdotool(context, "key", "Left", "Down", "Return");
      await dialogOpen(browser, "À propos d'KeluText");
      const ordinary = await styleOf(browser, ".modal", "max-width");
      assert.ok(parseFloat(wide) > parseFloat(ordinary), `${wide} vs ${ordinary}`);
      const info = (await bridge(browser, "app_info")).ok;
      assert.equal(await browser.execute(() => document.querySelector('[role="dialog"] h3')?.textContent), `KeluText ${info.version}`);
      await closeDialog(browser);

      const print = await browser.execute(function () {
        const rules = [];
        for (const sheet of document.styleSheets) {
          for (const rule of sheet.cssRules) {
            if (rule instanceof CSSMediaRule && rule.media.mediaText === "print") {
              for (const inner of rule.cssRules) rules.push(inner.cssText);
            }
          }
        }
        return rules.join("\n");
      });
      assert.match(print, /@page\s*\{\s*margin: 15mm;/);
      assert.match(print, /#root\s*\{\s*display: none;/);
      assert.match(print, /#print-area\s*\{\s*display: block;/);
    },
  },
  {
    name: "one Ctrl+Z press undoes one step",
    args(dir) {
      writeFileSync(join(dir, "pas.txt"), "");
      return [join(dir, "pas.txt")];
    },
    async run({ browser }) {
      await waitFor(async () => (await windowView(browser)).tabs.length === 1, "the file");
      await editorFocus(browser);
      const text = () => browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").innerText.trim());
      await browser.keys(["u", "n"]);
      await browser.pause(700); // the history joins keys typed close together into one step
      await browser.keys([" ", "d", "e", "u", "x"]);
      await waitFor(async () => (await text()) === "un deux", "the typing");
      await browser.keys(["Control", "z"]);
      await waitFor(async () => (await text()) === "un", "one undo step");
      await browser.pause(300);
      assert.equal(await text(), "un");
    },
  },
];
