// The native menu bar while typing, in a real window (Xvfb, WebKitWebDriver, key presses from
// xdotool): 200 keystrokes in a document must make no call to the shell's menu API (the check
// marks send only what changed, and typing changes none).
//
//   node bench/page/menu.mjs     (needs scripts/build release)
import { closeContext, editorReady, focusWindow, openContext, sleep, startDisplay, waitFor, xdotool } from "../../e2e/harness.mjs";

const KEYSTROKES = 200;

const { display, stop } = await startDisplay();
const context = await openContext(display);
try {
  const { browser } = context;
  await editorReady(browser);
  // The focus gain makes the window's menu bar the active one again: before counting.
  await focusWindow(context);
  await sleep(1000); // start-up's last calls (menu, recent list) are done
  await browser.execute(function () {
    const handler = window.webkit.messageHandlers.kelu;
    const post = handler.postMessage.bind(handler);
    window.__menuCalls = [];
    handler.postMessage = (message) => {
      const { cmd } = JSON.parse(message);
      if (cmd.startsWith("shell:menu.")) window.__menuCalls.push(cmd);
      return post(message);
    };
    document.querySelector(".editor-host:not([hidden]) .cm-content").focus();
  });
  const keys = Array.from({ length: KEYSTROKES }, (_, i) => (i % 40 === 39 ? "Return" : "a"));
  xdotool(context, "key", "--delay", "15", ...keys);
  await waitFor(
    () => browser.execute(() => document.querySelector(".editor-host:not([hidden]) .cm-content").innerText.length),
    "the typing",
  );
  await sleep(500);
  const calls = await browser.execute(() => window.__menuCalls);
  console.log(`${KEYSTROKES} keystrokes: ${calls.length} calls to the shell's menu API (goal 0)${calls.length ? `: ${calls.join(" ")}` : ""}`);
} finally {
  await closeContext(context);
  stop();
}
