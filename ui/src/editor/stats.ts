// Counts of a document's text and the size of its file, as the statistics dialog shows them.
import { LOCALE } from "../locale";

export interface DocStats {
  lines: number;
  words: number;
  /** Unicode code points: a character outside the Basic Multilingual Plane counts once. */
  chars: number;
  charsNoSpaces: number;
}

// A word starts with a letter or digit of any script and goes on through letters, digits,
// apostrophes, underscores and hyphens (the pattern [\p{L}\p{N}][\p{L}\p{N}'’_-]*):
// "aujourd'hui", "l’école" and "peut-être" are one word, "3,5" is two.
const WORD_CHAR = 1;
const JOINER = 2;
const BLANK = 4;
const LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;
const WHITE_SPACE = /\p{White_Space}/u;

function classOf(ch: string): number {
  return (
    (LETTER_OR_DIGIT.test(ch) ? WORD_CHAR : 0) |
    ("'’_-".includes(ch) ? JOINER : 0) |
    (WHITE_SPACE.test(ch) ? BLANK : 0)
  );
}

// The class of every character of the Basic Multilingual Plane, built on first use, so that
// counting a large text is one pass of table reads.
let bmpClasses: Uint8Array | null = null;

function bmpTable(): Uint8Array {
  if (!bmpClasses) {
    bmpClasses = new Uint8Array(0x10000);
    for (let unit = 0; unit < 0x10000; unit++) {
      // A lone surrogate is neither a letter nor a blank.
      if (unit < 0xd800 || unit > 0xdfff) bmpClasses[unit] = classOf(String.fromCharCode(unit));
    }
  }
  return bmpClasses;
}

export function docStats(text: string): DocStats {
  const table = bmpTable();
  let lines = 1;
  let chars = 0;
  let blanks = 0;
  let words = 0;
  let inWord = false;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    let cls: number;
    const next = unit >= 0xd800 && unit <= 0xdbff ? text.charCodeAt(i + 1) : 0;
    if (next >= 0xdc00 && next <= 0xdfff) {
      cls = classOf(text.slice(i, i + 2));
      i++;
    } else {
      cls = table[unit];
      if (unit === 0x0a) lines++;
    }
    chars++;
    if (cls & BLANK) blanks++;
    if (cls & WORD_CHAR) {
      if (!inWord) words++;
      inWord = true;
    } else if (!(cls & JOINER)) {
      inWord = false;
    }
  }
  return { lines, words, chars, charsNoSpaces: chars - blanks };
}

const UNITS = ["octets", "Ko", "Mo", "Go"] as const;
const oneDecimal = new Intl.NumberFormat(LOCALE, { maximumFractionDigits: 1 });

/** A size in steps of 1024: "1023 octets", "1,5 Ko", "1 024 Ko" (1 048 575 bytes), "1 Mo"; Go
 * is the largest unit. */
export function formatSize(bytes: number): string {
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit++;
  }
  if (unit === 0) return `${bytes} octets`;
  return `${oneDecimal.format(value)} ${UNITS[unit]}`;
}
