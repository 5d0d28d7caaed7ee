// The page's modules in a real window of the program, through the check page: every language
// loads its colouring from its own chunks when first used; queued dialogs take the keyboard in
// turn.
import assert from "node:assert/strict";
import { checkBinary, checkPage, runCheck, waitFor } from "./harness.mjs";

function dialogTitle(browser) {
  return browser.execute(() => document.querySelector('[role="dialog"] h2')?.textContent ?? null);
}

export default [
  {
    name: "every language loads its colouring in turn, with no console error",
    program: checkBinary,
    async run({ browser }) {
      await checkPage(browser);
      const { before, results, preloads, problems, failed } = await runCheck(browser, "languages");
      assert.equal(failed, undefined);
      // Nothing of a language is asked for before its first use.
      assert.deepEqual(before, []);
      assert.equal(results.length, 30);
      for (const { id, spans, error } of results) {
        assert.equal(error, undefined, `${id}: ${error}`);
        if (id === "plain") assert.equal(spans, 0, "plain text is not coloured");
        else assert.ok(spans > 0, `${id} shows no colour`);
      }
      assert.deepEqual(problems, []);
      // Each module is preloaded once per window, however many languages share it.
      assert.ok(preloads.length > 0);
      assert.equal(new Set(preloads).size, preloads.length, `preloaded twice: ${preloads.join(" ")}`);
    },
  },
  {
    name: "two queued questions are answered from the keyboard in turn, then the editor has it back",
    program: checkBinary,
    async run({ browser }) {
      await checkPage(browser);
      await browser.execute(() => void window.keluChecks.ask());
      await waitFor(async () => (await dialogTitle(browser)) === "Enregistrer les modifications ?", "the question");
      // The primary button has the focus (given once the dialog has painted); Tab moves to the
      // next one, Enter chooses it.
      const primaryFocused = () =>
        browser.execute(() => document.activeElement?.matches('[role="dialog"] button.primary') ?? false);
      await waitFor(primaryFocused, "the primary button's focus");
      await browser.keys(["Tab"]);
      await browser.keys(["Enter"]);
      await waitFor(async () => (await dialogTitle(browser)) === "Enregistrement impossible", "the queued message");
      await browser.keys(["Escape"]);
      await waitFor(async () => (await dialogTitle(browser)) === null, "the last dialog to close");
      const { values, editorFocused, problems, failed } = await runCheck(browser, "answers");
      assert.equal(failed, undefined);
      assert.deepEqual(values, ["discard", "ok"]);
      assert.ok(editorFocused, "the editor has the keyboard again");
      assert.deepEqual(problems, []);
    },
  },
];
