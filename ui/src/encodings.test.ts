import { describe, expect, it } from "vitest";
import { ENCODINGS, REOPEN_ENCODINGS, encodingKey, encodingLabel, eolShort } from "./encodings";

describe("encodingLabel", () => {
  it.each([
    ["UTF-8", false, "UTF-8"],
    ["utf-8", true, "UTF-8 avec BOM"],
    ["UTF-16LE", true, "UTF-16 LE"],
    ["UTF-16LE", false, "UTF-16 LE sans BOM"],
    ["utf-16be", false, "UTF-16 BE sans BOM"],
    ["windows-1252", true, "Windows-1252"],
    ["WINDOWS-1251", false, "Windows-1251"],
    ["macintosh", false, "Mac Roman"],
    ["Macintosh", false, "Macintosh"],
    ["IBM866", false, "IBM866"],
    ["gb18030", false, "gb18030"],
  ])("%s with mark %s is %j", (encoding, bom, label) => {
    expect(encodingLabel(encoding, bom)).toBe(label);
  });

  it("agrees with how the table shows its entries outside the menus", () => {
    expect(ENCODINGS.map((e) => encodingLabel(e.encoding, e.bom))).toEqual([
      "UTF-8", "UTF-8 avec BOM", "UTF-16 LE", "UTF-16 BE", "Windows-1252", "ISO-8859-1", "ISO-8859-15",
      "Mac Roman", "Windows-1250", "ISO-8859-2", "Windows-1251", "KOI8-R", "Windows-1253", "Windows-1254",
      "Windows-1255", "Windows-1256", "Windows-1257", "Windows-874", "Shift_JIS", "EUC-JP", "GBK",
      "gb18030", "Big5", "EUC-KR",
    ]);
  });
});

describe("encodingKey", () => {
  const entryOf = (encoding: string, bom: boolean) =>
    ENCODINGS.findIndex((e) => encodingKey(e.encoding, e.bom) === encodingKey(encoding, bom));

  it.each([
    ["Shift_JIS", false, "shift_jis|0", 18],
    ["SHIFT_JIS", false, "shift_jis|0", 18],
    ["utf-8", true, "utf-8|1", 1],
    ["UTF-16LE", false, "utf-16le|0", -1],
    ["IBM866", false, "ibm866|0", -1],
  ])("%s with mark %s is %j and checks entry %i", (encoding, bom, key, index) => {
    expect(encodingKey(encoding, bom)).toBe(key);
    expect(entryOf(encoding, bom)).toBe(index);
  });
});

describe("reopen list", () => {
  it("leaves out UTF-8 with a mark and keeps the indices of the full table", () => {
    expect(REOPEN_ENCODINGS).toHaveLength(23);
    expect(REOPEN_ENCODINGS.map((e) => e.index)).toEqual([0, ...Array.from({ length: 22 }, (_, i) => i + 2)]);
    expect(REOPEN_ENCODINGS.find((e) => e.label === "UTF-16 LE")?.index).toBe(2);
    expect(REOPEN_ENCODINGS.every((e) => ENCODINGS[e.index].label === e.label)).toBe(true);
  });
});

describe("eolShort", () => {
  it.each([
    ["lf", "LF"],
    ["crlf", "CRLF"],
    ["cr", "CR"],
    ["CRLF", "LF"],
    [undefined, "LF"],
    [null, "LF"],
  ])("%s is %s", (id, short) => {
    expect(eolShort(id)).toBe(short);
  });
});
