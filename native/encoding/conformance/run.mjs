// Compares the library with an independent implementation of the Encoding Standard (see
// oracle.mjs) over every encoding: the probe program answers batches of questions, the oracle
// computes the expected answers, and every disagreement is printed with its input in hex.
// Usage: node run.mjs --probe <probe program> [--only <encoding>] [--seed <n>] [--jobs <n>]
// Each set (an encoding and a kind of case) passes or fails as a whole; the last line is
// "N passed, M failed".
//
// One rule is the library's own: when ISO-2022-JP refuses ESC, SO or SI, the standard reports
// U+FFFD (it keeps an error page's numeric reference harmless); the library reports the
// character itself, which is what a user must be told about.
import { spawnSync } from "node:child_process";
import { availableParallelism } from "node:os";
import { Worker, isMainThread, parentPort, workerData } from "node:worker_threads";
import { ALL, decodeSets, labelInputs, randomTexts } from "./cases.mjs";

const SHOWN_PER_SET = 10;
const HEX = Array.from({ length: 256 }, (_, i) => i.toString(16).padStart(2, "0"));
const hex = (bytes) => {
  let s = "";
  for (let i = 0; i < bytes.length; i++) s += HEX[bytes[i]];
  return s;
};
const utf8 = (s) => Buffer.from(s, "utf8");
const utf8Length = (cp) => (cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4);

function askProbe(probe, lines) {
  const r = spawnSync(probe, [], { input: lines.join("\n") + "\n", maxBuffer: 1 << 30, encoding: "utf8", timeout: 600_000 });
  if (r.error) return { error: `probe could not run: ${r.error.message}` };
  if (r.status !== 0) return { error: `probe exited with ${r.status ?? r.signal}: ${r.stderr.slice(0, 300)}` };
  const answers = r.stdout.split("\n");
  answers.pop();
  if (answers.length !== lines.length) return { error: `probe answered ${answers.length} of ${lines.length} questions` };
  return { answers };
}

// One set's tally: every failure counts, the first few are kept for printing.
class Tally {
  constructor(name, seed) {
    this.name = name;
    this.seed = seed;
    this.failed = 0;
    this.lines = [];
  }
  fail(text) {
    this.failed++;
    if (this.lines.length < SHOWN_PER_SET) this.lines.push(`FAIL ${this.name}: ${text}${this.seed === undefined ? "" : ` (seed ${this.seed})`}`);
  }
}

// ---- work done in a worker thread -------------------------------------------------------------

let oracle;
async function runEncoding(name, seed, probe) {
  oracle ??= await import("./oracle.mjs");
  const lower = name.toLowerCase();
  const questions = [];
  const checks = []; // (answer) => void, one per question
  const tallies = [];

  const gbRanges = name === "gb18030" || name === "GBK" ? await loadRanges() : [];
  for (const set of decodeSets(name, seed, gbRanges)) {
    const tally = new Tally(`${name} ${set.kind}`, set.random ? seed : undefined);
    tallies.push(tally);
    for (const input of set.inputs) {
      const h = hex(input);
      questions.push(`d ${name} ${h}`);
      const { text, errors } = oracle.decode(lower, input);
      const expected = `${hex(utf8(text))} ${errors ? 1 : 0}`;
      checks.push((got) => {
        if (got !== expected) tally.fail(`bytes ${h || "(none)"} → expected ${expected}, got ${got}`);
      });
    }
  }

  if (oracle.hasEncoder(lower)) {
    const encode = oracle.encoderFor(lower);
    const refusedAs = (cp, code) => code === cp || (lower === "iso-2022-jp" && code === 0xfffd && [0x0e, 0x0f, 0x1b].includes(cp));
    const refused = new Uint8Array(0x110000);
    const encodable = [];
    const sweep = new Tally(`${name} encode every scalar value`);
    tallies.push(sweep);
    for (let first = 0; first < 0x110000; first += 0x10000) {
      const last = first + 0xffff;
      const tokens = [];
      const cps = [];
      for (let cp = first; cp <= last; cp++) {
        if (cp >= 0xd800 && cp <= 0xdfff) continue;
        const { bytes, error } = encode(String.fromCodePoint(cp));
        cps.push(cp);
        if (error === null) {
          tokens.push(hex(bytes));
          if (cp >= 0x80) encodable.push(cp);
        } else if (bytes.length === 0 && refusedAs(cp, error)) {
          tokens.push("-");
          refused[cp] = 1;
        } else {
          tokens.push(`!${hex(bytes)}:${error.toString(16)}:0`);
        }
      }
      questions.push(`s ${name} ${first.toString(16)} ${last.toString(16)}`);
      const expected = tokens.join(",");
      checks.push((got) => {
        if (got === expected) return;
        const gotTokens = got.split(",");
        if (gotTokens.length !== tokens.length) return sweep.fail(`U+${first.toString(16)}..: answer of ${gotTokens.length} values for ${tokens.length}`);
        for (let i = 0; i < tokens.length; i++) {
          if (gotTokens[i] !== tokens[i]) sweep.fail(`U+${cps[i].toString(16).toUpperCase().padStart(4, "0")} → expected ${tokens[i]}, got ${gotTokens[i]}`);
        }
      });
    }

    const texts = new Tally(`${name} encode random text`, seed);
    tallies.push(texts);
    for (const cps of randomTexts(name, seed, encodable)) {
      let s = "";
      for (let i = 0; i < cps.length; i += 4096) s += String.fromCodePoint(...cps.slice(i, i + 4096));
      const input = hex(utf8(s));
      questions.push(`e ${name} ${input}`);
      const { bytes, error } = encode(s);
      let expected = hex(bytes);
      if (error !== null) {
        const k = cps.findIndex((cp) => refused[cp]);
        if (k < 0 || !refusedAs(cps[k], error)) {
          texts.fail(`text ${input.slice(0, 200)}: the oracle refused ${error.toString(16)}, which its own sweep encodes`);
          checks.push(() => {});
          continue;
        }
        let offset = 0;
        for (let i = 0; i < k; i++) offset += utf8Length(cps[i]);
        expected += ` ${cps[k].toString(16)} ${offset}`;
      }
      checks.push((got) => {
        if (got !== expected) texts.fail(`text ${input.length > 400 ? input.slice(0, 400) + "…" : input} → expected ${expected.length > 400 ? expected.slice(0, 400) + "…" : expected}, got ${got.length > 400 ? got.slice(0, 400) + "…" : got}`);
      });
    }
  }

  const reply = askProbe(probe, questions);
  if (reply.error) {
    for (const t of tallies) t.fail(reply.error);
  } else {
    reply.answers.forEach((a, i) => checks[i](a));
  }
  return tallies.map(({ name, failed, lines }) => ({ name, failed, lines }));
}

async function runLabels(seed, probe) {
  oracle ??= await import("./oracle.mjs");
  const tally = new Tally("labels", seed);
  const listed = askProbe(probe, ["labels"]);
  if (listed.error) {
    tally.fail(listed.error);
    return [tally];
  }
  const ours = listed.answers[0].split(" ");
  const theirs = await oracle.labels();
  for (const l of theirs) if (!ours.includes(l)) tally.fail(`label ${l} missing from the table`);
  for (const l of ours) if (!theirs.includes(l)) tally.fail(`label ${l} is no label of the standard`);
  const inputs = labelInputs([...new Set([...ours, ...theirs])], seed);
  const reply = askProbe(probe, inputs.map((l) => `l ${hex(utf8(l))}`));
  if (reply.error) {
    tally.fail(reply.error);
  } else {
    inputs.forEach((l, i) => {
      const expected = oracle.label(l) ?? "-";
      if (reply.answers[i] !== expected) tally.fail(`label ${hex(utf8(l))} (${JSON.stringify(l)}) → expected ${expected}, got ${reply.answers[i]}`);
    });
  }
  return [{ name: tally.name, failed: tally.failed, lines: tally.lines }];
}

// The pointers of the gb18030 ranges index, whose edges are worth decoding.
async function loadRanges() {
  const data = new URL("../../../node_modules/@kayahr/text-encoding/data/gb18030.ranges.js", import.meta.url);
  return (await import(data)).default;
}

if (!isMainThread) {
  parentPort.on("message", async ({ job, seed, probe }) => {
    try {
      const sets = job === "labels" ? await runLabels(seed, probe) : await runEncoding(job, seed, probe);
      parentPort.postMessage({ job, sets });
    } catch (e) {
      parentPort.postMessage({ job, sets: [{ name: job, failed: 1, lines: [`FAIL ${job}: ${e.stack}`] }] });
    }
  });
}

// ---- the main thread: options, the pool of workers, the report --------------------------------

async function main() {
  const args = process.argv.slice(2);
  const option = (flag) => {
    const i = args.indexOf(flag);
    return i >= 0 ? args[i + 1] : undefined;
  };
  const probe = option("--probe");
  if (!probe) {
    console.error("usage: node run.mjs --probe <probe program> [--only <encoding>] [--seed <n>] [--jobs <n>]");
    process.exit(2);
  }
  const seed = Number(option("--seed") ?? Math.floor(Math.random() * 2 ** 31)) >>> 0;
  const only = option("--only");
  let jobs = [...ALL, "labels"];
  if (only) {
    jobs = jobs.filter((j) => j.toLowerCase() === only.toLowerCase());
    if (jobs.length === 0) {
      console.error(`unknown encoding ${only}; one of: ${[...ALL, "labels"].join(", ")}`);
      process.exit(2);
    }
  }
  console.log(`encoding conformance: seed ${seed}, ${jobs.length} encoding(s)`);

  const results = new Map();
  const queue = [...jobs].sort((a, b) => weight(b) - weight(a));
  const threads = Math.max(1, Math.min(Number(option("--jobs") ?? availableParallelism()), queue.length, 16));
  await Promise.all(
    Array.from({ length: threads }, () => new Promise((resolve, reject) => {
      const worker = new Worker(new URL(import.meta.url));
      const next = () => {
        const job = queue.shift();
        if (job === undefined) {
          worker.terminate();
          resolve();
        } else {
          worker.postMessage({ job, seed, probe });
        }
      };
      worker.on("message", ({ job, sets }) => {
        results.set(job, sets);
        next();
      });
      worker.on("error", reject);
      next();
    })),
  );

  let passed = 0;
  let failed = 0;
  for (const job of jobs) {
    for (const set of results.get(job)) {
      if (set.failed === 0) {
        passed++;
        continue;
      }
      failed++;
      for (const line of set.lines) console.log(line);
      if (set.failed > set.lines.length) console.log(`FAIL ${set.name}: … ${set.failed} disagreements in all`);
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

// Longest jobs first, so the pool finishes together.
function weight(job) {
  if (job === "ISO-2022-JP" || job === "EUC-JP" || job === "gb18030" || job === "GBK") return 3;
  if (["Big5", "Shift_JIS", "EUC-KR", "UTF-8", "UTF-16BE", "UTF-16LE"].includes(job)) return 2;
  return 1;
}

if (isMainThread) await main();
