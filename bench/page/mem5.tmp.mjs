import { readFileSync } from "node:fs";
import { sleep, startDisplay } from "../../e2e/harness-log.tmp.mjs";
import { openWindow, webProcess, settledResidentBytes, mb } from "./window-log.tmp.mjs";
function smaps(pid) {
  const groups = new Map();
  let name = null;
  for (const line of readFileSync(`/proc/${pid}/smaps`, "utf8").split("\n")) {
    const head = line.match(/^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/);
    if (head) { name = head[1] || "[anon]"; if (name.startsWith("/memfd:")) name = name.replace(/\(deleted\)/, ""); continue; }
    const rss = line.match(/^Rss:\s+(\d+) kB/);
    if (rss) groups.set(name, (groups.get(name) ?? 0) + Number(rss[1]));
  }
  return groups;
}
const { display, stop } = await startDisplay();
const win = await openWindow(display);
const web = webProcess(win);
await settledResidentBytes(web);
const before = smaps(web);
const rollup = () => readFileSync(`/proc/${web}/smaps_rollup`, "utf8").split("\n").filter(l => /^(Rss|Anonymous|Shared|Private)/.test(l)).join("; ");
console.log(rollup());
const n = Number(process.argv[2] ?? 49);
for (let i = 1; i <= n; i++) { await win.press("ctrl+n"); await sleep(350); }
await settledResidentBytes(web);
const after = smaps(web);
console.log(rollup());
const diff = [...after].map(([k, v]) => [k, v - (before.get(k) ?? 0)]).filter(([, d]) => Math.abs(d) > 500).sort((a, b) => b[1] - a[1]);
for (const [k, d] of diff) console.log(`${(d / 1024).toFixed(1)} MB ${k}`);
await win.close();
stop();
