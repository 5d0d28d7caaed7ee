// The page's modules in the program's own window: every language loads its colouring from its
// own chunks when first used; queued questions take the keyboard in turn.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, showTab, waitFor, windowView } from "./harness.mjs";
import { SAMPLES } from "./samples.mjs";

/** Records every console error or warning and every uncaught failure of the page from now on. */
function watchProblems(browser) {
  return browser.execute(function () {
    window.__problems = [];
    for (const level of ["error", "warn"]) {
      const original = console[level].bind(console);
      console[level] = (...args) => {
        window.__problems.push(`console.${level}: ${args.map(String).join(" ")}`);
        original(...args);
      };
    }
    addEventListener("error", (event) => window.__problems.push(`error: ${event.message}`));
    addEventListener("unhandledrejection", (event) => window.__problems.push(`rejection: ${String(event.reason)}`));
  });
}

const preloads = (browser) =>
  browser.execute(() => [...document.querySelectorAll('link[rel="modulepreload"]')].map((l) => l.getAttribute("href")));

const dialogTitle = async (browser) => (await windowView(browser)).dialog;

export default [
  {
    name: "every language loads its colouring when its file opens, with no console error",
    async run(context) {
      const { browser, appdata } = context;
      await waitFor(async () => (await windowView(browser)).tabs.length === 1, "the blank document");
      await watchProblems(browser);
      // Nothing of a language is asked for before its first use.
      assert.deepEqual(await preloads(browser), []);
      const files = SAMPLES.map(([, name, text]) => {
        const file = join(appdata, name);
        writeFileSync(file, text);
        return file;
      });
      assert.equal((await launch(context, files)).code, 0);
      await waitFor(async () => (await windowView(browser)).tabs.length === SAMPLES.length, "every file", 20000);
      for (const [id, name] of SAMPLES) {
        await showTab(browser, name);
        const spans = () =>
          browser.execute(() => document.querySelectorAll(".editor-host:not([hidden]) .cm-line span[class]").length);
        if (id === "plain") assert.equal(await spans(), 0, "plain text is not coloured");
        else await waitFor(async () => (await spans()) > 0, `${id} colouring`);
      }
      assert.deepEqual(await browser.execute(() => window.__problems), []);
      // Each module is preloaded once per window, however many languages share it.
      const links = await preloads(browser);
      assert.ok(links.length > 0);
      assert.equal(new Set(links).size, links.length, `preloaded twice: ${links.join(" ")}`);
    },
  },
  {
    name: "two close questions are answered from the keyboard in turn, then the editor has it back",
    async run({ browser }) {
      await waitFor(async () => (await windowView(browser)).tabs.length === 1, "the first document");
      await browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").focus());
      await browser.keys(["a"]);
      await browser.execute(() => document.querySelector(".newtab").click());
      await waitFor(async () => (await windowView(browser)).tabs.length === 2, "the second document");
      await browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").focus());
      await browser.keys(["b"]);
      await browser.execute(() => window.webkit.messageHandlers.kelu.postMessage(JSON.stringify({ cmd: "shell:window.close", args: {} })));
      await waitFor(async () => (await dialogTitle(browser)) === "Enregistrer les modifications ?", "the first question");
      // The primary button has the focus once painted; Tab moves to the next one, Enter chooses it.
      const primaryFocused = () =>
        browser.execute(() => document.activeElement?.matches('[role="dialog"] button.primary') ?? false);
      await waitFor(primaryFocused, "the primary button's focus");
      await browser.keys(["Tab"]);
      await browser.keys(["Enter"]);
      await waitFor(async () => (await windowView(browser)).current === "Sans titre 2", "the second question's tab");
      await waitFor(primaryFocused, "the second question's focus");
      await browser.keys(["Escape"]);
      await waitFor(async () => (await dialogTitle(browser)) === null, "the last dialog to close");
      await waitFor(
        () => browser.execute(() => document.activeElement?.closest(".cm-editor") !== null),
        "the editor's keyboard",
      );
      assert.deepEqual((await windowView(browser)).tabs, ["Sans titre", "Sans titre 2"]);
    },
  },
];
