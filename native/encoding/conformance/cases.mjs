// The inputs of the comparison: for each encoding, named sets of byte strings to decode and of
// texts to encode. Random sets draw from a generator seeded per set, so a seed reproduces them.

export const SINGLE_BYTE = [
  "IBM866", "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7",
  "ISO-8859-8", "ISO-8859-8-I", "ISO-8859-10", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15",
  "ISO-8859-16", "KOI8-R", "KOI8-U", "macintosh", "windows-874", "windows-1250", "windows-1251",
  "windows-1252", "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257",
  "windows-1258", "x-mac-cyrillic",
];
export const MULTI_BYTE = ["GBK", "gb18030", "Big5", "EUC-JP", "ISO-2022-JP", "Shift_JIS", "EUC-KR"];
export const OTHERS = ["UTF-8", "UTF-16BE", "UTF-16LE", "replacement", "x-user-defined"];
export const ALL = ["UTF-8", ...SINGLE_BYTE, ...MULTI_BYTE, "replacement", "UTF-16BE", "UTF-16LE", "x-user-defined"];

// A small fast generator (mulberry32) and a stable per-set seed.
export function rng(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.int = (n) => Math.floor(next() * n);
  next.pick = (list) => list[Math.floor(next() * list.length)];
  return next;
}
export function setSeed(seed, name) {
  let h = seed >>> 0;
  for (const c of name) h = Math.imul(h ^ c.charCodeAt(0), 0x01000193) >>> 0;
  return h;
}

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);
const bytes = (...b) => Uint8Array.from(b.flat());

function allOneAndTwo(prefix = []) {
  const out = [];
  for (let a = 0; a < 256; a++) out.push(bytes(prefix, a));
  for (let a = 0; a < 256; a++) for (let b = 0; b < 256; b++) out.push(bytes(prefix, a, b));
  return out;
}

function utf8Longer() {
  const leads = [0x80, 0xc2, 0xdf, 0xe0, 0xe1, 0xec, 0xed, 0xee, 0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xff];
  const trails = [0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xff];
  const out = [];
  for (const a of leads) {
    for (const b of trails) {
      for (const c of trails) {
        out.push(bytes(a, b, c));
        for (const d of trails) out.push(bytes(a, b, c, d));
      }
    }
  }
  return out;
}

function utf16Longer() {
  const units = [0x0041, 0x00e9, 0xd800, 0xd83d, 0xdbff, 0xdc00, 0xde00, 0xdfff, 0xfffd, 0xfeff];
  const out = [];
  for (const be of [true, false]) {
    const put = (u) => (be ? [u >> 8, u & 0xff] : [u & 0xff, u >> 8]);
    for (const u of units) {
      for (const v of units) {
        out.push(bytes(put(u), put(v)));
        out.push(bytes(put(u), put(v), 0x41));
        for (const w of [0xd800, 0xdc00, 0x0041]) out.push(bytes(put(u), put(v), put(w)));
      }
    }
  }
  return out;
}

// gb18030 four-byte sequences: every one whose first byte is 81-84 (the BMP ranges), the
// supplementary and unassigned areas sampled, each ranges entry's edges, and bytes just outside
// the allowed ranges.
function gb18030FourByte(random) {
  const out = [];
  const digits = range(0x30, 0x39);
  const pointerBytes = (p) => [
    0x81 + Math.floor(p / 12600), 0x30 + Math.floor((p % 12600) / 1260),
    0x81 + Math.floor((p % 1260) / 10), 0x30 + (p % 10),
  ];
  for (let a = 0x81; a <= 0x84; a++)
    for (const b of digits) for (let c = 0x81; c <= 0xfe; c++) for (const d of digits) out.push(bytes(a, b, c, d));
  for (let a = 0x85; a <= 0xfe; a++) {
    for (let k = 0; k < 300; k++) out.push(bytes(a, random.pick(digits), 0x81 + random.int(126), random.pick(digits)));
    out.push(bytes(a, 0x30, 0x81, 0x30), bytes(a, 0x39, 0xfe, 0x39));
  }
  for (const p of [0, 1, 7456, 7457, 7458, 39418, 39419, 39420, 39421, 189000, 189001, 1237575, 1237576, 1237577])
    out.push(bytes(pointerBytes(p)));
  const outside = [0x2f, 0x3a, 0x40, 0x7f, 0x80, 0xff, 0x00];
  for (const x of outside) {
    out.push(bytes(0x81, 0x30, x, 0x30), bytes(0x81, 0x30, 0x81, x), bytes(0x81, x, 0x81, 0x30));
    out.push(bytes(0x90, 0x30, 0x81, x), bytes(0xe3, 0x32, 0x9a, x));
  }
  for (let a = 0x81; a <= 0xfe; a += 5) for (const b of digits) out.push(bytes(a, b, 0x81), bytes(a, b, 0xfe));
  return { out, pointerBytes };
}

function gb18030RangeEdges(ranges, pointerBytes) {
  const out = [];
  for (const [p] of ranges) for (const q of [p - 1, p, p + 1]) if (q >= 0) out.push(bytes(pointerBytes(q)));
  return out;
}

function eucJpTriples() {
  const out = [];
  for (let b = 0; b < 256; b++) for (let c = 0; c < 256; c++) out.push(bytes(0x8f, b, c));
  return out;
}

const ESC = 0x1b;
export const ISO2022JP_ESCAPES = [
  [ESC, 0x28, 0x42], [ESC, 0x28, 0x4a], [ESC, 0x28, 0x49], [ESC, 0x24, 0x40], [ESC, 0x24, 0x42],
];
function iso2022jpAfterEscapes() {
  const out = [];
  for (const esc of ISO2022JP_ESCAPES) out.push(...allOneAndTwo(esc));
  const odd = [[ESC], [ESC, 0x28], [ESC, 0x24], [ESC, 0x28, 0x43], [ESC, 0x24, 0x41], [ESC, 0x41], [ESC, ESC]];
  for (const esc of odd) for (let b = 0; b < 256; b++) out.push(bytes(esc, b));
  for (const a of ISO2022JP_ESCAPES) {
    for (const b of ISO2022JP_ESCAPES) {
      out.push(bytes(a, b), bytes(a, b, 0x41), bytes(a, 0x21, 0x21, b, 0x5c), bytes(a, 0x41, b, 0x7e));
    }
    out.push(bytes(a, 0x0e), bytes(a, 0x0f), bytes(a, 0x0a, 0x21, 0x21), bytes(a, 0x21, 0x0a));
  }
  return out;
}

// Random byte strings shaped for the encoding: ASCII, high bytes, valid pieces and escapes.
function randomBytes(name, random, count) {
  const out = [];
  const pieceFor = () => {
    if (name === "ISO-2022-JP" && random() < 0.3) return random.pick(ISO2022JP_ESCAPES);
    if (name === "UTF-8" && random() < 0.5) {
      const cp = random() < 0.5 ? 0x80 + random.int(0x780) : random() < 0.7 ? 0x800 + random.int(0xf800) : 0x10000 + random.int(0x100000);
      return [...Buffer.from(String.fromCodePoint(cp >= 0xd800 && cp < 0xe000 ? 0xfffd : cp))];
    }
    if (name === "gb18030" || name === "GBK") {
      if (random() < 0.2) return [0x81 + random.int(126), 0x30 + random.int(10), 0x81 + random.int(126), 0x30 + random.int(10)];
    }
    return [random() < 0.35 ? random.int(0x80) : 0x80 + random.int(0x80)];
  };
  for (let i = 0; i < count; i++) {
    const length = 1 + random.int(100);
    const b = [];
    while (b.length < length) b.push(...pieceFor());
    out.push(Uint8Array.from(b));
  }
  // A few long inputs, past the decoders' internal blocks.
  for (let i = 0; i < 3; i++) {
    const b = [];
    const asciiHeavy = i !== 2;
    while (b.length < 70000) {
      if (asciiHeavy && random() < 0.9) b.push(0x20 + random.int(0x5f));
      else b.push(...pieceFor());
    }
    out.push(Uint8Array.from(b));
  }
  return out;
}

// The decoding sets of one encoding: [{ kind, inputs, random }].
export function decodeSets(name, seed, gbRanges) {
  const sets = [];
  const random = (kind) => rng(setSeed(seed, `${name} ${kind}`));
  if (SINGLE_BYTE.includes(name) || name === "x-user-defined") {
    sets.push({ kind: "decode every byte", inputs: [...range(0, 255).map((b) => bytes(b)), Uint8Array.from(range(0, 255))] });
  } else if (name === "replacement") {
    sets.push({ kind: "decode every byte", inputs: [new Uint8Array(), ...range(0, 255).map((b) => bytes(b))] });
  } else {
    sets.push({ kind: "decode 1- and 2-byte sequences", inputs: allOneAndTwo() });
  }
  if (name === "UTF-8") sets.push({ kind: "decode 3- and 4-byte sequences", inputs: utf8Longer() });
  if (name.startsWith("UTF-16")) sets.push({ kind: "decode surrogate sequences", inputs: utf16Longer() });
  if (name === "EUC-JP") sets.push({ kind: "decode 0x8F triples", inputs: eucJpTriples() });
  if (name === "ISO-2022-JP") sets.push({ kind: "decode after escape sequences", inputs: iso2022jpAfterEscapes() });
  if (name === "gb18030" || name === "GBK") {
    const { out, pointerBytes } = gb18030FourByte(random("decode four-byte sequences"));
    out.push(...gb18030RangeEdges(gbRanges, pointerBytes));
    sets.push({ kind: "decode four-byte sequences", inputs: out, random: true });
  }
  const kind = "decode random input";
  sets.push({ kind, inputs: randomBytes(name, random(kind), 3000), random: true });
  return sets;
}

// Random texts for an encoder: mostly characters it can encode, some it cannot.
export function randomTexts(name, seed, encodable) {
  const random = rng(setSeed(seed, `${name} encode random text`));
  const anyScalar = () => {
    for (;;) {
      const cp = random() < 0.6 ? random.int(0x10000) : 0x10000 + random.int(0x100000);
      if (cp < 0xd800 || cp > 0xdfff) return cp;
    }
  };
  const pick = () => (random() < 0.3 || encodable.length === 0 ? random.int(0x80) : random.pick(encodable));
  const out = [];
  for (let i = 0; i < 2000; i++) {
    const length = 1 + random.int(40);
    const clean = random() < 0.5;
    const cps = [];
    for (let k = 0; k < length; k++) cps.push(!clean && random() < 0.1 ? anyScalar() : pick());
    out.push(cps);
  }
  // Long texts, past the encoders' blocks: clean ones, and ones with one stray character.
  for (let i = 0; i < 6; i++) {
    const cps = Array.from({ length: 30000 }, () => (random() < 0.8 ? 0x20 + random.int(0x5f) : pick()));
    if (i >= 3) cps[random.int(cps.length)] = anyScalar();
    out.push(cps);
  }
  return out;
}

// Label strings: every label, then near-misses of each that must not match (or, for ASCII
// case and ASCII white space, must).
export function labelInputs(labels, seed) {
  const random = rng(setSeed(seed, "labels"));
  const out = new Set();
  const spaces = ["\t", "\n", "\f", "\r", " "];
  const foreign = ["\v", "\u00a0", "\u3000", "\ufeff", "\u2028", "\u0000", "\u0085", "\u1680"];
  for (const l of labels) {
    out.add(l);
    out.add(l.toUpperCase());
    out.add(random.pick(spaces) + l + random.pick(spaces) + random.pick(spaces));
    out.add(" \t\n\f\r" + l.toUpperCase() + "\r\n");
    out.add(l.replaceAll("-", "_"));
    out.add(l.replaceAll("_", "-"));
    out.add(l.slice(0, -1));
    out.add(l + "x");
    out.add(l.slice(0, 1) + " " + l.slice(1));
    out.add(random.pick(foreign) + l);
    out.add(l + random.pick(foreign));
    for (const [ascii, lookalike] of [["k", "\u212a"], ["i", "\u0131"], ["i", "\u0130"], ["s", "\u017f"], ["a", "\u00e0"]]) {
      if (l.includes(ascii)) out.add(l.replace(ascii, lookalike));
    }
  }
  for (const extra of ["", " ", "\t\n", "utf-7", "utf-32", "iso-8859-1-i", "x-mac-roman ", "ucs2", "cp-1252"]) out.add(extra);
  return [...out];
}
