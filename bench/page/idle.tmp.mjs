import { readFileSync } from "node:fs";
import { sleep, startDisplay } from "../../e2e/harness.mjs";
import { openWindow, processTree, cpuSeconds } from "./window.mjs";
const { display, stop } = await startDisplay();
const win = await openWindow(display);
await sleep(3000);
const tree = processTree(win.pid);
const per = async (label, seconds = 10) => {
  const before = tree.map((p) => cpuSeconds([p]));
  await sleep(seconds * 1000);
  console.log(label, tree.map((p, i) => `${readFileSync(`/proc/${p}/comm`, "utf8").trim()} ${(cpuSeconds([p]) - before[i]).toFixed(2)}`).join(", "));
};
await per("focused");
await win.browser.execute(() => document.activeElement.blur());
await per("blurred");
await win.browser.execute(() => { const s = document.createElement("style"); s.textContent = "* { animation: none !important; }"; document.head.append(s); document.querySelector(".cm-content").focus(); });
await per("focused, no animations");
await win.close();
stop();
