// The reference answers, from @exodus/bytes (an independent implementation of the Encoding
// Standard), through its own JavaScript codecs only. Node's built-in TextDecoder and ICU differ
// from the standard in many places, so before the package loads, the global TextDecoder is
// replaced by a guard that takes nothing but ASCII (the package copies pure-ASCII input through
// it) and throws on anything else, and TextEncoder is removed.
import { createRequire } from "node:module";
import { dirname, join } from "node:path";

class PlatformDecoderReached extends Error {}

class AsciiOnlyTextDecoder {
  constructor(label = "utf-8") {
    this.label = String(label).toLowerCase();
  }
  decode(input = new Uint8Array()) {
    const bytes = input instanceof Uint8Array ? input : new Uint8Array(input.buffer ?? input);
    if (this.label !== "utf-8" || bytes.some((b) => b >= 0x80)) {
      throw new PlatformDecoderReached("the oracle reached the platform decoder");
    }
    let s = "";
    for (let i = 0; i < bytes.length; i += 4096) s += String.fromCharCode(...bytes.subarray(i, i + 4096));
    return s;
  }
}
globalThis.TextDecoder = AsciiOnlyTextDecoder;
delete globalThis.TextEncoder;

const pkg = dirname(createRequire(import.meta.url).resolve("@exodus/bytes"));
const load = (file) => import(join(pkg, "fallback", file));
const utf8 = await load("utf8.js");
const utf16 = await load("utf16.js");
const util = await load("encoding.util.js");
const singleByte = await load("single-byte.js");
const multiByte = await load("multi-byte.js");
const api = await load("encoding.js");

const multiByteNames = new Set(["gbk", "gb18030", "big5", "euc-jp", "iso-2022-jp", "shift_jis", "euc-kr"]);
const REPLACEMENT = "\uFFFD";

// The loose answer, and whether strict decoding refuses the same input.
function withErrors(loose, strict) {
  const text = loose();
  if (!text.includes(REPLACEMENT)) return { text, errors: false };
  try {
    strict();
    return { text, errors: false };
  } catch (e) {
    if (e instanceof PlatformDecoderReached) throw e;
    return { text, errors: true };
  }
}

function decodeUtf16(bytes, loose, form) {
  // As the package's TextDecoder finishes a stream: the odd byte, with a high surrogate before
  // it, is one replacement.
  const enc = form === "uint8-le" ? "utf-16le" : "utf-16be";
  let suffix = "";
  if (bytes.length % 2 !== 0) {
    if (!loose) throw new TypeError("odd");
    suffix = REPLACEMENT;
    bytes = bytes.subarray(0, bytes.length - util.unfinishedBytes(bytes, bytes.length, enc));
  }
  return utf16.decodeApiJS(bytes, loose, form) + suffix;
}

const decoders = new Map();
function decoderFor(name) {
  let d = decoders.get(name);
  if (d) return d;
  if (name === "utf-8") {
    d = (b, loose) => utf8.decodeFast(b, loose);
  } else if (name === "utf-16le" || name === "utf-16be") {
    const form = name === "utf-16le" ? "uint8-le" : "uint8-be";
    d = (b, loose) => decodeUtf16(b, loose, form);
  } else if (name === "replacement") {
    // The package decodes this encoding only behind a byte-order-mark sniff; the standard's
    // decoder is one error for any input at all.
    d = (b, loose) => {
      if (b.length > 0 && !loose) throw new TypeError("replacement");
      return b.length > 0 ? REPLACEMENT : "";
    };
  } else if (multiByteNames.has(name)) {
    const loose = multiByte.multibyteDecoder(name, true);
    const strict = multiByte.multibyteDecoder(name, false);
    d = (b, l) => (l ? loose(b) : strict(b));
  } else {
    const decode = singleByte.encodingDecoder(name);
    d = (b, loose) => decode(b, loose);
  }
  decoders.set(name, d);
  return d;
}

// decode(name, bytes) → { text, errors }; name is the lower-case encoding name.
export function decode(name, bytes) {
  const d = decoderFor(name);
  return withErrors(() => d(bytes, true), () => d(bytes, false));
}

// An encoder for one encoding: encode(string) → { bytes, error: null | code point reported }.
// Encoding goes on after an error, but bytes are those produced before the first one.
export function encoderFor(name) {
  if (name === "utf-8") return (s) => ({ bytes: utf8.encode(s, false), error: null });
  if (multiByteNames.has(name)) {
    let first = null;
    const encode = multiByte.multibyteEncoder(name, (code, u8, i) => {
      if (first === null) first = { code, bytes: u8.slice(0, i) };
      return 0;
    });
    return (s) => {
      first = null;
      const bytes = encode(s);
      return first ? { bytes: first.bytes, error: first.code } : { bytes, error: null };
    };
  }
  const map = singleByte.encodeMap(name);
  return (s) => {
    const out = [];
    for (const ch of s) {
      const cp = ch.codePointAt(0);
      const b = cp < map.length ? map[cp] : 0;
      if (b === 0 && cp !== 0) return { bytes: Uint8Array.from(out), error: cp };
      out.push(b);
    }
    return { bytes: Uint8Array.from(out), error: null };
  };
}

// The standard's encodings with an encoder.
export const hasEncoder = (name) => !["utf-16le", "utf-16be", "replacement"].includes(name);

// get an encoding → the canonical name, or null.
export const label = (s) => api.labelToName(s);

// Every label of the package's table, names included.
export async function labels() {
  const table = (await load("encoding.labels.js")).default;
  return Object.entries(table).flatMap(([name, aliases]) => [name, ...aliases]);
}
