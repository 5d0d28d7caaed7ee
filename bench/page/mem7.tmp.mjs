import { readFileSync } from "node:fs";
import { sleep, startDisplay } from "../../e2e/harness.mjs";
import { openWindow, webProcess, settledResidentBytes, mb } from "./window.mjs";
function maps(pid) {
  const out = new Map(); let key = null;
  for (const line of readFileSync(`/proc/${pid}/smaps`, "utf8").split("\n")) {
    const head = line.match(/^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$/);
    if (head) { key = `${head[1]} ${head[3]} ${((parseInt(head[2],16)-parseInt(head[1],16))/1048576).toFixed(1)}M ${head[4] || "anon"}`; continue; }
    const rss = line.match(/^Rss:\s+(\d+) kB/);
    if (rss) out.set(key, Number(rss[1]));
  }
  return out;
}
const { display, stop } = await startDisplay();
const win = await openWindow(display);
const web = webProcess(win);
await settledResidentBytes(web);
const a = maps(web);
const steps = Number(process.argv[2] ?? 5);
for (let i = 1; i <= steps; i++) { await win.press("ctrl+n"); await sleep(350); }
await settledResidentBytes(web);
const b = maps(web);
const diffs = [...b].map(([k, v]) => [k, v - (a.get(k) ?? 0)]).filter(([, d]) => Math.abs(d) >= 256).sort((x, y) => y[1] - x[1]);
let total = 0; for (const [, d] of diffs) total += d;
for (const [k, d] of diffs.slice(0, 25)) console.log(`${(d/1024).toFixed(1)} MB  ${k}`);
console.log("total of shown", (total/1024).toFixed(1), "MB, mappings", diffs.length);
await win.close();
stop();
