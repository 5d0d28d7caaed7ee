import { describe, expect, it } from "vitest";
import { docStats, formatSize } from "./stats";

// The separators of this runtime's "fr-CA" data (a no-break space or a narrow one, by version).
const parts = new Intl.NumberFormat("fr-CA").formatToParts(1234.5);
const group = parts.find((p) => p.type === "group")!.value;
const decimal = parts.find((p) => p.type === "decimal")!.value;

describe("docStats", () => {
  it.each([
    ["the empty text", "", { lines: 1, words: 0, chars: 0, charsNoSpaces: 0 }],
    ["a final line feed counts an empty last line", "a\n", { lines: 2, words: 1, chars: 2, charsNoSpaces: 1 }],
    ["elisions and hyphens join a word", "aujourd'hui l’école peut-être", { lines: 1, words: 3, chars: 29, charsNoSpaces: 27 }],
    ["a comma splits a number; a lone dash or apostrophe is no word", "3,5 - ' _x", { lines: 1, words: 3, chars: 10, charsNoSpaces: 7 }],
    ["an astral character counts once", "😀a", { lines: 1, words: 1, chars: 2, charsNoSpaces: 2 }],
    ["letters outside the plane make words", "𝐀𝐁 x", { lines: 1, words: 2, chars: 4, charsNoSpaces: 3 }],
    ["every Unicode space is a blank", "a\u00a0b\u2003c\u3000\td\r\n", { lines: 2, words: 4, chars: 10, charsNoSpaces: 4 }],
    ["digits of other scripts are word characters", "٣٤ ३", { lines: 1, words: 2, chars: 4, charsNoSpaces: 3 }],
    ["a lone surrogate is one character, no word", "a\ud800b \udc00", { lines: 1, words: 2, chars: 5, charsNoSpaces: 4 }],
  ])("%s", (_name, text, expected) => {
    expect(docStats(text)).toEqual(expected);
  });

  it("counts words exactly as the word pattern matches them", () => {
    const pool = ["a", "É", "7", "'", "’", "_", "-", " ", "\n", ",", "😀", "𝐀", "\u00a0", "ß", "—"];
    let seed = 7;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31), seed / 2 ** 31);
    for (let round = 0; round < 300; round++) {
      let text = "";
      for (let i = 0; i < 12; i++) text += pool[Math.floor(random() * pool.length)];
      const words = text.match(/[\p{L}\p{N}][\p{L}\p{N}'’_-]*/gu)?.length ?? 0;
      const blanks = text.match(/\p{White_Space}/gu)?.length ?? 0;
      const chars = [...text].length;
      expect(docStats(text), JSON.stringify(text)).toEqual({
        lines: text.split("\n").length,
        words,
        chars,
        charsNoSpaces: chars - blanks,
      });
    }
  });
});

describe("formatSize", () => {
  it.each([
    [0, "0 octets"],
    [1, "1 octets"],
    [1023, "1023 octets"],
    [1024, "1 Ko"],
    [1536, `1${decimal}5 Ko`],
    [1024 * 1023, `1${group}023 Ko`],
    [1048575, `1${group}024 Ko`],
    [1048576, "1 Mo"],
    [1024 ** 3 - 1, `1${group}024 Mo`],
    [1024 ** 3, "1 Go"],
    [1.25 * 1024 ** 3, `1${decimal}3 Go`],
    [1024 ** 4, `1${group}024 Go`],
  ])("%d bytes → %s", (bytes, expected) => {
    expect(formatSize(bytes)).toBe(expected);
  });
});
