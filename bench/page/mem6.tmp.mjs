import { sleep, startDisplay } from "../../e2e/harness.mjs";
import { openWindow, webProcess, settledResidentBytes, mb } from "./window.mjs";
const { display, stop } = await startDisplay();
const win = await openWindow(display);
const web = webProcess(win);
const r0 = await settledResidentBytes(web);
const nodes = () => win.browser.execute(() => document.querySelectorAll("*").length);
console.log("start", mb(r0), "nodes", await nodes());
for (let i = 1; i <= 147; i++) {
  await win.press("ctrl+n"); await sleep(350);
  if (i % 49 === 0 || i === 5) console.log(i + 1, "docs", mb((await settledResidentBytes(web)) - r0), "nodes", await nodes());
}
await win.close();
stop();
