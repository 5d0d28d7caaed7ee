import { describe, expect, it } from "vitest";
import {
  DEFAULT_PREFS,
  FALLBACK_FONT_STACK,
  type Prefs,
  editorFontFamily,
  editorFontPx,
  isDark,
  sanitizePrefs,
  stepZoom,
} from "./prefs";

const KEY_ORDER = [
  "theme",
  "fontFamily",
  "fontSize",
  "zoom",
  "wrap",
  "lineNumbers",
  "highlightLine",
  "showWhitespace",
  "indentWithTabs",
  "indentWidth",
  "detectIndent",
  "spelling",
  "spellInternational",
];

const withKey = (key: string, value: unknown) => sanitizePrefs({ [key]: value });

describe("sanitizePrefs", () => {
  it.each([null, undefined, 42, "x", true, [], [1, 2], () => 1])(
    "gives the defaults for %s",
    (value) => {
      expect(sanitizePrefs(value)).toEqual(DEFAULT_PREFS);
    },
  );

  it("always yields the 13 keys in order and drops unknown ones", () => {
    const out = sanitizePrefs({ zoom: 2, extra: 1, theme: "dark" });
    expect(Object.keys(out)).toEqual(KEY_ORDER);
    expect(Object.keys(sanitizePrefs(null))).toEqual(KEY_ORDER);
    expect(out).not.toHaveProperty("extra");
  });

  it("returns a new object that does not share the defaults", () => {
    const out = sanitizePrefs({});
    out.fontSize = 20;
    expect(DEFAULT_PREFS.fontSize).toBe(14);
  });

  it.each<[string, unknown, unknown]>([
    ["fontSize", 5.4, 6],
    ["fontSize", 13.5, 14],
    ["fontSize", 72.5, 72],
    ["fontSize", 12.5, 13],
    ["fontSize", "16", 14],
    ["fontSize", Number.NaN, 14],
    ["fontSize", Number.POSITIVE_INFINITY, 14],
    ["zoom", 0.55, 0.6],
    ["zoom", 0.44, 0.5],
    ["zoom", 0, 0.5],
    ["zoom", 7, 4],
    ["zoom", 1.25, 1.3],
    ["zoom", "1.5", 1],
    ["indentWidth", 4.5, 4],
    ["indentWidth", 0, 1],
    ["indentWidth", 40, 16],
    ["indentWidth", 8, 8],
    ["indentWidth", "8", 4],
    ["theme", "Dark", "system"],
    ["theme", "light", "light"],
    ["theme", "dark", "dark"],
    ["theme", 1, "system"],
    ["wrap", false, false],
    ["wrap", "false", true],
    ["wrap", 0, true],
    ["showWhitespace", true, true],
    ["spellInternational", "true", false],
    ["fontFamily", 12, ""],
    ["fontFamily", "  Fira Code; } ", "Fira Code"],
    ["fontFamily", "<style>Hack{}</style>", "styleHack/style"],
    ["fontFamily", "x".repeat(300), "x".repeat(200)],
    ["fontFamily", ` ${"y".repeat(199)}😀z`, `${"y".repeat(199)}😀`],
  ])("%s %j gives %j", (key, value, expected) => {
    expect(withKey(key, value)[key as keyof Prefs]).toEqual(expected);
  });

  it("keeps every value that passes", () => {
    const good: Prefs = {
      theme: "dark",
      fontFamily: "Hack",
      fontSize: 20,
      zoom: 1.5,
      wrap: false,
      lineNumbers: false,
      highlightLine: false,
      showWhitespace: true,
      indentWithTabs: true,
      indentWidth: 2,
      detectIndent: false,
      spelling: false,
      spellInternational: true,
    };
    expect(sanitizePrefs(good)).toEqual(good);
  });
});

describe("stepZoom", () => {
  it.each<[number, -1 | 0 | 1, number]>([
    [4, 1, 4],
    [0.5, -1, 0.5],
    [1.1, 1, 1.2],
    [0.7, 1, 0.8],
    [1, -1, 0.9],
    [3.9, 1, 4],
    [2.3, 0, 1],
  ])("stepZoom(%s, %s) is %s", (zoom, direction, expected) => {
    expect(stepZoom(zoom, direction)).toBe(expected);
  });
});

describe("editor font", () => {
  const prefs = (over: Partial<Prefs>): Prefs => ({ ...DEFAULT_PREFS, ...over });

  it.each([
    [14, 1.1, 15.4],
    [13, 0.7, 9.1],
    [72, 4, 288],
  ])("size %s at zoom %s is %s px", (fontSize, zoom, px) => {
    expect(editorFontPx(prefs({ fontSize, zoom }))).toBe(px);
  });

  it.each([
    ["", FALLBACK_FONT_STACK],
    ["Hack", `Hack, ${FALLBACK_FONT_STACK}`],
    ["Fira Code", `"Fira Code", ${FALLBACK_FONT_STACK}`],
    ["Fira Code, monospace", `Fira Code, monospace, ${FALLBACK_FONT_STACK}`],
    ['My "Odd" Font', `"My Odd Font", ${FALLBACK_FONT_STACK}`],
    ["O'Font", `"O'Font", ${FALLBACK_FONT_STACK}`],
  ])("family %j gives %j", (fontFamily, expected) => {
    expect(editorFontFamily(prefs({ fontFamily }))).toBe(expected);
  });
});

describe("isDark", () => {
  it.each<[Prefs["theme"], boolean | null, boolean]>([
    ["system", true, true],
    ["system", false, false],
    ["system", null, false],
    ["light", true, false],
    ["light", null, false],
    ["dark", false, true],
    ["dark", null, true],
  ])("isDark(%s, %s) is %s", (theme, systemDark, expected) => {
    expect(isDark(theme, systemDark)).toBe(expected);
  });
});
