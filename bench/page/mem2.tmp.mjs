import { sleep, startDisplay } from "../../e2e/harness.mjs";
import { openWindow, webProcess, settledResidentBytes, mb } from "./window.mjs";
const { display, stop } = await startDisplay();
const N = 150;
for (const variant of process.argv.slice(2)) {
  const win = await openWindow(display);
  const web = webProcess(win);
  const r0 = await settledResidentBytes(web);
  await win.browser.execute(function (variant, n, process) {
    window.__variant = variant;
    for (let i = 0; i < n; i++) process === "new" ? window.__ws.newDoc() : window.__ws.createDoc({ path: null, text: "" });
  }, variant.split(":")[0], N, variant.split(":")[1]);
  const r1 = await settledResidentBytes(web, 20);
  console.log(`${variant}: ${mb(r0)} → ${mb(r1)}: ${((r1 - r0) / N / 1024).toFixed(0)} KiB per doc`);
  await win.close();
}
stop();
