import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, basename } from "node:path";
import { sleep, startDisplay } from "../../e2e/harness.mjs";
import { sourceText, writeFiles } from "./fixtures.mjs";
import { openWindow } from "./window.mjs";
const folder = mkdtempSync(join(tmpdir(), "kb-"));
const text = sourceText(5_000_000);
const paths = writeFiles(folder, "s", ".js", 4, text);
const firstLine = text.slice(0, text.indexOf("\n"));
const { display, stop } = await startDisplay();
const win = await openWindow(display);
for (const path of paths) {
  const r = await win.browser.executeAsync(function (path, name, firstLine, done) {
    window.__prof = [];
    const marks = [];
      const hosts = new Set(document.querySelectorAll(".editor-host"));
      const shown = () => {
        const host = document.querySelector(".editor-host:not([hidden])");
        return host && !hosts.has(host) && host.querySelector(".cm-line")?.textContent === firstLine;
      };
    const start = performance.now();
    window.__keluEvents.dispatchEvent(new CustomEvent("kelu:drop", { detail: { paths: [path] } }));
    const frame = () => requestAnimationFrame(() => {
      marks.push(["raf", performance.now()]);
      if (!shown()) return frame();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { marks.push(["painted", performance.now()]); done([...window.__prof, ...marks].sort((a,b)=>a[1]-b[1]).map(([l,t]) => `${l} ${(t - start).toFixed(0)}`).join(", ")); };
      channel.port2.postMessage(null);
    });
    frame();
  }, path, basename(path), firstLine);
  console.log(r);
  await sleep(1000);
}
await win.close();
stop();
