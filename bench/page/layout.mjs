// The window's layout and the checker's remarks against typing, in a real window (Xvfb,
// WebKitWebDriver, key presses from xdotool), each figure the keystroke-to-paint median
// against a baseline measured in the same run:
//   - the window with 50 tabs vs the bare editor of the documents benchmark: typing into a
//     window's one blank document, and into a new blank one beside 49 others in another window;
//   - at the end of a 1 MB single-line document vs at its start;
//   - a French plain-text document of 200,000 characters with 5,000 remarks shown vs the same
//     document unchecked (F7).
//
//   node bench/page/layout.mjs [tabs|line|remarks]     (needs scripts/build release)
import { installChecker, sleep, waitFor } from "../../e2e/harness.mjs";
import { asciiText, frenchText, singleLine, writeFiles } from "./fixtures.mjs";
import {
  dropFiles,
  letters,
  median,
  ms,
  openWindow,
  printRatio,
  runParts,
  timeInTurn,
  timeKeys,
  typedKeys,
  waitForTabs,
} from "./window.mjs";

const TABS = 50;
const KEYS_PER_BLOCK = 50;
const BLOCKS = 2;
const REMARKS = 5000;
const CHECKED_CHARS = 200_000;

async function tabs(display, folder) {
  // The first file takes the place of the blank document; a new blank one then makes the last tab.
  const paths = writeFiles(folder, "tab", ".txt", TABS - 1, asciiText(100_000));
  const bare = await openWindow(display);
  let full = null;
  try {
    full = await openWindow(display);
    await dropFiles(full.browser, paths);
    await waitForTabs(full.browser, TABS - 1);
    await full.press("ctrl+n");
    await waitForTabs(full.browser, TABS);
    await sleep(2000);
    const block = KEYS_PER_BLOCK / 2;
    await timeInTurn([bare, full], "position", 1, () => typedKeys(block));
    const [alone, beside] = await timeInTurn([bare, full], "position", BLOCKS * 4, (i) => typedKeys(block, (i + 1) * block));
    printRatio(`keystroke to paint, the window with ${TABS} tabs`, ms(median(beside)), `bare editor ${ms(median(alone))}`, median(beside) / median(alone), 1.2);
  } finally {
    await full?.close();
    await bare.close();
  }
}

async function line(display, folder) {
  const [path] = writeFiles(folder, "line", ".txt", 1, singleLine(1_000_000));
  const win = await openWindow(display);
  try {
    await dropFiles(win.browser, [path]);
    await sleep(2000);
    await timeKeys(win, "position", letters(20));
    const samples = { start: [], end: [] };
    for (let block = 0; block < BLOCKS * 2; block += 1) {
      const where = block % 2 === 0 ? "end" : "start";
      await win.press(where === "end" ? "ctrl+End" : "ctrl+Home");
      await sleep(500);
      samples[where].push(...(await timeKeys(win, "position", letters(KEYS_PER_BLOCK))));
    }
    const end = median(samples.end);
    const start = median(samples.start);
    printRatio("keystroke to paint, end of a 1 MB single-line document", ms(end), `start ${ms(start)}`, end / start, 1.5);
  } finally {
    await win.close();
  }
}

// The remarks the current editor holds, read from its lint state.
function remarkCount(browser) {
  return browser.execute(() => {
    const view = document.querySelector(".editor-host:not([hidden]) .cm-content").cmTile.root.view;
    const lint = view.state.values.find((value) => value && typeof value.diagnostics?.size === "number");
    return lint ? lint.diagnostics.size : 0;
  });
}

async function remarks(display, folder) {
  // Every typed letter lengthens the text, which must stay within the checker's limit: the
  // document starts short by the letters typed here and ends at the limit.
  const typed = 20 + KEYS_PER_BLOCK * BLOCKS * 2;
  const [path] = writeFiles(folder, "remarques", ".txt", 1, frenchText(CHECKED_CHARS - typed));
  // The stand-in checker answers that many remarks spread over whatever text it is given.
  const win = await openWindow(display, { prepare: (dataDir) => installChecker(dataDir, `findings 0\n${REMARKS}`) });
  try {
    await dropFiles(win.browser, [path]);
    const shown = () => waitFor(async () => (await remarkCount(win.browser)) === REMARKS, `${REMARKS} remarks`, 30000);
    await shown();
    await timeKeys(win, "position", typedKeys(20));
    const samples = { checked: [], unchecked: [] };
    for (let block = 0; block < BLOCKS; block += 1) {
      await shown();
      samples.checked.push(...(await timeKeys(win, "position", typedKeys(KEYS_PER_BLOCK))));
      await win.press("F7");
      await waitFor(async () => (await remarkCount(win.browser)) === 0, "no remarks");
      await sleep(500);
      samples.unchecked.push(...(await timeKeys(win, "position", typedKeys(KEYS_PER_BLOCK))));
      await win.press("F7");
    }
    const checked = median(samples.checked);
    const unchecked = median(samples.unchecked);
    printRatio(
      `keystroke to paint, ${CHECKED_CHARS.toLocaleString("en")} characters with ${REMARKS} remarks`,
      ms(checked),
      `unchecked ${ms(unchecked)}`,
      checked / unchecked,
      1.5,
    );
  } finally {
    await win.close();
  }
}

await runParts({ tabs, line, remarks });
