// Speed of the line sort and the document statistics, each as a ratio to a baseline timed in the
// same run: sorting 200,000 lines (split, sort, join) against sorting the same list with the
// same collator alone, and the statistics of a 5 MB text against one pass counting its code
// points. Each figure is the median of alternating runs.
//
//   node bench/ui/transforms.mjs
import { resolve } from "node:path";
import { runnerImport } from "vite";

const ROOT = resolve(import.meta.dirname, "../..");
const load = async (path) =>
  (await runnerImport(resolve(ROOT, path), { configFile: false, logLevel: "warn" })).module;
const { sortText } = await load("ui/src/editor/transforms.ts");
const { docStats } = await load("ui/src/editor/stats.ts");

// A fixed pseudo-random sequence, so every run measures the same texts.
let seed = 12345;
const random = () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31), seed / 2 ** 31);
const WORDS = ["école", "Été", "aujourd'hui", "l’arbre", "peut-être", "Zèbre", "10", "9", "a", "À", "x_2", "😀"];
const phrase = (n) => Array.from({ length: n }, () => WORDS[Math.floor(random() * WORDS.length)]).join(" ");

const lines = Array.from({ length: 200_000 }, () => phrase(1 + Math.floor(random() * 6)));
const sortInput = lines.join("\n");
let statsInput = "";
while (statsInput.length < 5 * 1024 * 1024) statsInput += `${phrase(12)}\n`;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Runs measured and baseline in turn; answers their median times in ms. */
function compare(measured, baseline, rounds = 9) {
  const a = [];
  const b = [];
  measured();
  baseline();
  for (let i = 0; i < rounds; i++) {
    let start = performance.now();
    measured();
    a.push(performance.now() - start);
    start = performance.now();
    baseline();
    b.push(performance.now() - start);
  }
  return [median(a), median(b)];
}

const collator = new Intl.Collator("fr-CA", { numeric: true, sensitivity: "base" });
const [sortMs, collatorMs] = compare(
  () => sortText(sortInput),
  () => [...lines].sort(collator.compare),
);

// Results go somewhere, so no run can be skipped as unused.
let sink = 0;
const [statsMs, passMs] = compare(
  () => (sink += docStats(statsInput).words),
  () => {
    let n = 0;
    for (let i = 0; i < statsInput.length; i++) {
      const unit = statsInput.charCodeAt(i);
      if (unit >= 0xd800 && unit <= 0xdbff) {
        const next = statsInput.charCodeAt(i + 1);
        if (next >= 0xdc00 && next <= 0xdfff) i++;
      }
      n++;
    }
    sink += n;
  },
);

const ms = (n) => `${n.toFixed(1)} ms`;
console.log(`sort 200,000 lines        ${ms(sortMs)} vs collator alone ${ms(collatorMs)}: ratio ${(sortMs / collatorMs).toFixed(2)} (target ≤ 1.5)`);
console.log(`statistics of ${(statsInput.length / 2 ** 20).toFixed(1)} MB   ${ms(statsMs)} vs code-point pass ${ms(passMs)}: ratio ${(statsMs / passMs).toFixed(2)} (target ≤ 4)`);
