import { sleep, startDisplay } from "../../e2e/harness.mjs";
import { openWindow, webProcess, settledResidentBytes, residentBytes, mb } from "./window.mjs";
const { display, stop } = await startDisplay();
const mode = process.argv[2];
const win = await openWindow(display);
const web = webProcess(win);
const r0 = await settledResidentBytes(web);
const t = [];
for (let i = 1; i < 50; i++) {
  if (mode === "key") await win.press("ctrl+n");
  else await win.browser.execute(() => { window.__ws.newDoc(); });
  await sleep(350);
  if (i % 7 === 0) t.push(mb(residentBytes(web) - r0));
}
const r1 = await settledResidentBytes(web);
console.log(mode, "steps", t.join(" "), "settled", mb(r1 - r0));
await sleep(30000);
console.log("after 30 s", mb(residentBytes(web) - r0));
await win.close();
stop();
