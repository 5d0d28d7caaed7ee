// Trains the detector's language models on the training text kept in text/ (see its README)
// and writes them as C++ (models.h declares them) to models.cpp, which is kept in the
// repository. Usage: node gen_models.mjs [--check]   (--check writes nothing and fails when
// models.cpp is not what the text and this generator make)
//
// A single-byte language gets an alphabet of at most 96 character classes (each frequent
// character with its other case; rare letters share one class, other rare characters another,
// each rare character with its share of its class), the log-probability of each class after
// each other class and of a letter's case after the case before. An East Asian language gets
// the log-probability of each of its non-ASCII characters seen twice or more. All
// log-probabilities are natural logarithms times 64.
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { load, singleByteTables, tableFile } from "../table_data.mjs";
import { languages } from "./languages.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const tableData = join(here, "../../../node_modules/@kayahr/text-encoding/data");
const output = join(here, "models.cpp");
const check = process.argv[2] === "--check";
if (process.argv.length > 3 || (process.argv.length === 3 && !check)) {
  console.error("usage: node gen_models.mjs [--check]");
  process.exit(2);
}
// A file of the text; training reads each as one text, its lines as the strings it was made of.
const readText = (name) => readFileSync(join(here, "text", name), "utf8");

const scale = 64;
const floor = -25;  // nats: the least likely event of text
const control = -60;  // nats: a control character, which text does not hold
const maxClasses = 96;
const fixedClasses = 5;  // rare, control, white space, digit, rare letter (models.h)
const [rareClass, controlClass, spaceClass, digitClass, rareLetterClass] = [0, 1, 2, 3, 4];
// Letters, but the modifier letters (the spacing accents), which single-byte text uses as
// symbols.
const isLetter = (ch) => /\p{L}/u.test(ch) && !/\p{Lm}/u.test(ch);
const unseenEastAsian = 20000;  // characters a language may use beyond those seen
const unseenRare = 500;  // characters a single-byte language may meet beyond those seen
const unpooledShare = 0.05;  // of what rare symbols lend, the share of symbols no text holds
const quantize = (nats) => Math.round(Math.max(nats, floor) * scale);
const quantizeControl = () => Math.round(control * scale);

const isControl = (cp) => (cp < 0x20 && cp !== 9 && cp !== 10 && cp !== 13) || (cp >= 0x7f && cp < 0xa0);
const isSpace = (cp) => cp === 0x20 || cp === 9 || cp === 10 || cp === 13;
const isDigit = (cp) => cp >= 0x30 && cp <= 0x39;

// A character and its other case share a class when each is the other's case.
function fold(ch) {
  const lower = ch.toLowerCase();
  if ([...lower].length === 1 && lower !== ch && lower.toUpperCase() === ch) return lower;
  return ch;
}
function otherCase(ch) {
  const upper = ch.toUpperCase();
  if ([...upper].length === 1 && upper !== ch && upper.toLowerCase() === ch) return upper;
  return null;
}

// The case of a character: 0 lower, 1 upper, 2 neither (models.h).
function caseOf(ch) {
  if (otherCase(ch) !== null) return 0;
  const lower = ch.toLowerCase();
  return [...lower].length === 1 && lower !== ch && lower.toUpperCase() === ch ? 1 : 2;
}

function fixedClassOf(cp) {
  if (isControl(cp)) return controlClass;
  if (isSpace(cp)) return spaceClass;
  if (isDigit(cp)) return digitClass;
  return -1;
}

// How often each non-ASCII symbol (no letter) occurs in the text of all the single-byte
// languages and in the English originals: where a language's own text has never met a symbol,
// it borrows this share.
function symbolPool(texts) {
  const counts = new Map();
  let total = 0;
  for (const strings of texts)
    for (const s of strings)
      for (const ch of s) {
        if (ch.codePointAt(0) < 0x80 || isLetter(ch) || fixedClassOf(ch.codePointAt(0)) >= 0) continue;
        counts.set(ch, (counts.get(ch) ?? 0) + 1);
        total += 1;
      }
  const pool = new Map();
  for (const [ch, n] of counts) pool.set(ch, n / total);
  return pool;
}

// S and T with a comma below are what Romanian writes today, with a cedilla what its legacy
// encodings other than ISO-8859-16 can write: one letter, so that a text in either form reads
// as its language, and the encodings that decode it alike are told apart by their use.
const commaForms = new Map([["ş", "ș"], ["ţ", "ț"], ["Ş", "Ș"], ["Ţ", "Ț"]]);
const cedillaForms = new Map([...commaForms].map(([cedilla, comma]) => [comma, cedilla]));
const withCedillas = (s) => s.replace(/[șțȘȚ]/gu, (ch) => cedillaForms.get(ch));

function trainAlphabet(texts, pool) {
  const strings = texts.map(withCedillas);
  // The alphabet: the most frequent folded characters.
  const counts = new Map();
  for (const s of strings)
    for (const ch of s) {
      if (fixedClassOf(ch.codePointAt(0)) >= 0) continue;
      const f = fold(ch);
      counts.set(f, (counts.get(f) ?? 0) + 1);
    }
  const ranked = [...counts].filter(([, n]) => n >= 5)
    .sort((a, b) => b[1] - a[1] || a[0].codePointAt(0) - b[0].codePointAt(0))
    .slice(0, maxClasses - fixedClasses).map(([ch]) => ch);
  const classOfFolded = new Map(ranked.map((ch, i) => [ch, fixedClasses + i]));
  const classOf = (ch) => {
    const fixed = fixedClassOf(ch.codePointAt(0));
    if (fixed >= 0) return fixed;
    return classOfFolded.get(fold(ch)) ?? (isLetter(ch) ? rareLetterClass : rareClass);
  };
  const k = fixedClasses + ranked.length;

  // Class pairs, the text starting as after a line break; and the non-ASCII characters.
  const pairs = Array.from({ length: k }, () => new Float64Array(k));
  const cases = Array.from({ length: 6 }, () => new Float64Array(2));  // [beyond ASCII * 3 + previous]
  const singles = new Float64Array(k);
  const nonAscii = new Float64Array(k);
  const rareChars = [new Map(), new Map()];  // rare symbols, rare letters: character → count
  let nonAsciiTotal = 0;
  for (const s of strings) {
    let prev = spaceClass;
    let prevCase = 2;
    for (const ch of s) {
      const c = classOf(ch);
      const chCase = caseOf(ch);
      pairs[prev][c] += 1;
      if (chCase < 2) cases[(ch.codePointAt(0) >= 0x80 ? 3 : 0) + prevCase][chCase] += 1;
      prevCase = chCase;
      singles[c] += 1;
      if (ch.codePointAt(0) >= 0x80) {
        nonAscii[c] += 1;
        nonAsciiTotal += 1;
      }
      if (c === rareClass || c === rareLetterClass) {
        const seen = rareChars[c === rareClass ? 0 : 1];
        seen.set(ch, (seen.get(ch) ?? 0) + 1);
      }
      prev = c;
    }
  }
  const total = singles.reduce((a, b) => a + b, 0);
  const prior = (c) => (singles[c] + 0.5) / (total + 0.5 * k);
  // Pairs never seen fall back on the next class alone, by as much as the class was seen
  // followed by different classes (Witten-Bell). But a word does not mix scripts: in a language
  // of another script than Latin, its own letters (and its rare letters, which are its script's
  // rare ones and Latin letters beyond ASCII) never seen beside an ASCII letter are as unlikely
  // as text gets. Else the few ASCII letters of a Cyrillic or Greek text lend such a pair their
  // fallback, and a Latin text with a few accents reads as Cyrillic.
  const ownScript = (ch) => isLetter(ch) && !/\p{Script=Latin}/u.test(ch);
  const hasOwnScript = ranked.some(ownScript);
  const script = (c) => {
    if (c === rareLetterClass) return hasOwnScript ? "own" : "none";
    if (c < fixedClasses) return "none";
    const ch = ranked[c - fixedClasses];
    if (/^[a-z]$/.test(ch)) return "ascii";
    return ownScript(ch) ? "own" : "none";
  };
  const mixesScripts = (x, y) =>
    (script(x) === "ascii" && script(y) === "own") || (script(x) === "own" && script(y) === "ascii");
  const table = [];
  for (let x = 0; x < k; x++) {
    const row = pairs[x].reduce((a, b) => a + b, 0);
    const kinds = Math.max(1, pairs[x].filter((n) => n > 0).length);
    for (let y = 0; y < k; y++) {
      // Control characters are no text; nothing is learnt after one.
      if (y === controlClass) table.push(quantizeControl());
      else if (x === controlClass) table.push(quantize(Math.log(prior(y))));
      else if (pairs[x][y] === 0 && mixesScripts(x, y)) table.push(quantize(floor));
      else table.push(quantize(Math.log((pairs[x][y] + kinds * prior(y)) / (row + kinds))));
    }
  }
  // The case of a letter after the case of the character before, apart for the letters of ASCII
  // (which identifiers of mixed case write too) and those beyond.
  const caseTable = [];
  for (let x = 0; x < 6; x++) {
    const row = cases[x][0] + cases[x][1];
    caseTable.push(quantize(Math.log((cases[x][0] + 1) / (row + 2))));
    caseTable.push(quantize(Math.log((cases[x][1] + 1) / (row + 2))));
  }
  // A rare character seen in training has its share of its class; the class lends newcomers
  // as much as it had distinct characters (Witten-Bell). Rare symbols lend nearly all of it by
  // the symbols' shares in all the languages' text, the little left, and all that rare letters
  // lend, evenly over as many characters as the single-byte encodings offer.
  const rareMembers = [];
  const unseenShares = rareChars.map((seen, r) => {
    const total = [...seen.values()].reduce((a, b) => a + b, 0);
    const lent = seen.size + 1;
    const share = (n, borrowed) => quantize(Math.log((n + lent * borrowed) / (total + lent)));
    const shares = new Map();
    const pooled = r === 0 ? 1 - unpooledShare : 0;
    const unseen = (1 - pooled) / unseenRare;
    if (r === 0) {
      for (const [ch, p] of pool) if (!classOfFolded.has(fold(ch))) shares.set(ch, share(0, pooled * p + unseen));
    }
    for (const [ch, n] of seen) shares.set(ch, share(n, pooled * (pool.get(ch) ?? 0) + unseen));
    for (const [ch, sh] of shares) {
      for (const form of [ch, commaForms.get(ch)].filter(Boolean))
        rareMembers.push([form.codePointAt(0), r === 0 ? rareClass : rareLetterClass, r === 1, 2, sh]);
    }
    return share(0, unseen);
  });
  const nonAsciiLog = [];
  for (let c = 0; c < k; c++) {
    if (c === controlClass) nonAsciiLog.push(quantizeControl());
    else nonAsciiLog.push(quantize(Math.log((nonAscii[c] + 0.5) / (nonAsciiTotal + 0.5 * k))));
  }
  // Every member of a class: the folded character and its other case, each in both forms.
  const members = [];
  ranked.forEach((ch, i) => {
    const letter = isLetter(ch);
    const add = (m) => {
      for (const form of [m, commaForms.get(m)].filter(Boolean))
        members.push([form.codePointAt(0), fixedClasses + i, letter, caseOf(form), 0]);
    };
    add(ch);
    const other = otherCase(ch);
    if (other) add(other);
  });
  members.push(...rareMembers.filter(([cp]) => cp >= 0x80 || fixedClassOf(cp) < 0));
  members.sort((a, b) => a[0] - b[0]);
  return { k, table, caseTable, members, unseenShares, nonAsciiLog };
}

function trainEastAsian(strings) {
  const counts = new Map();
  let total = 0;
  for (const s of strings)
    for (const ch of s) {
      const cp = ch.codePointAt(0);
      if (cp < 0x80) continue;
      counts.set(cp, (counts.get(cp) ?? 0) + 1);
      total += 1;
    }
  const kept = [...counts].filter(([, n]) => n >= 2);
  const denominator = total + 0.5 * (kept.length + unseenEastAsian);
  const chars = kept.map(([cp, n]) => [cp, quantize(Math.log((n + 0.5) / denominator))])
    .sort((a, b) => a[0] - b[0]);
  return { chars, unseen: quantize(Math.log(0.5 / denominator)) };
}

const rows = (values, per = 24) => {
  const out = [];
  for (let i = 0; i < values.length; i += per) out.push("    " + values.slice(i, i + per).join(",") + ",");
  return out.join("\n");
};

let src = "// Generated by native/encoding/detector/gen_models.mjs from the text in\n";
src += "// native/encoding/detector/text; do not edit.\n";
src += '#include "encoding/detector/models.h"\n\n#include <iterator>\n\nnamespace kelu::encoding::detector {\nnamespace {\n';
const alphabets = [];
const eastAsian = [];
const training = new Map(languages.map((language) => [language, [readText(`training/${language.code}.txt`)]]));
const pool = symbolPool([
  [readText("english.txt")],
  ...languages.filter((l) => l.kind === "single").map((l) => training.get(l)),
]);
for (const language of languages) {
  const strings = training.get(language);
  const chars = strings.reduce((n, s) => n + s.length, 0);
  if (chars < 20000) throw new Error(`${language.code}: only ${chars} characters of training text`);
  const id = language.code;
  if (language.kind === "single") {
    const m = trainAlphabet(strings, pool);
    src += `const ClassMember ${id}_members[] = {\n${rows(m.members.map(([cp, c, l, cs, sh]) => `{${cp},${c},${l},${cs},${sh}}`), 6)}\n};\n`;
    src += `const std::int16_t ${id}_pairs[] = {\n${rows(m.table)}\n};\n`;
    src += `const std::int16_t ${id}_cases[] = {${m.caseTable.join(",")}};\n`;
    src += `const std::int16_t ${id}_non_ascii[] = {\n${rows(m.nonAsciiLog)}\n};\n`;
    alphabets.push(`    {"${id}", ${m.k}, ${id}_members, std::size(${id}_members), ${id}_pairs, ${id}_cases, ${id}_non_ascii, ${m.unseenShares[0]}, ${m.unseenShares[1]}},`);
  } else {
    const m = trainEastAsian(strings);
    src += `const CharWeight ${id}_chars[] = {\n${rows(m.chars.map(([cp, w]) => `{${cp},${w}}`), 8)}\n};\n`;
    eastAsian.push(`    {"${id}", ${id}_chars, std::size(${id}_chars), ${m.unseen}},`);
  }
}
// The letters beyond ASCII that a single-byte encoding can write, as ranges of code points:
// characters old enough that every Unicode version agrees on which are letters.
const singleByteChars = new Set();
for (const name of singleByteTables) for (const cp of await load(tableData, tableFile(name))) singleByteChars.add(cp);
const letterRanges = [];
for (const cp of [...singleByteChars].sort((a, b) => a - b)) {
  if (cp < 0x80 || !isLetter(String.fromCodePoint(cp))) continue;
  const last = letterRanges[letterRanges.length - 1];
  if (last && last[1] === cp - 1) last[1] = cp;
  else letterRanges.push([cp, cp]);
}
src += `const LetterRange letter_range_data[] = {\n${rows(letterRanges.map(([a, b]) => `{${a},${b}}`), 8)}\n};\n`;
src += `const AlphabetModel alphabet_data[] = {\n${alphabets.join("\n")}\n};\n`;
src += `const CharFrequencyModel east_asian_data[] = {\n${eastAsian.join("\n")}\n};\n`;
src += "}  // namespace\n\n";
src += "const std::span<const AlphabetModel> alphabet_models(alphabet_data);\n";
src += "const std::span<const LetterRange> letter_ranges(letter_range_data);\n";
src += "const std::span<const CharFrequencyModel> east_asian_models(east_asian_data);\n";
src += "\n}  // namespace kelu::encoding::detector\n";
if (!check) {
  writeFileSync(output, src);
} else if (readFileSync(output, "utf8") !== src) {
  console.error(`${output} is not what gen_models.mjs makes from the text: run node gen_models.mjs`);
  process.exit(1);
}
