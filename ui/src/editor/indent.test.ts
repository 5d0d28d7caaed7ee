import { describe, expect, it } from "vitest";
import { inferIndent } from "./indent";

// Lines of "x" indented by the given numbers of spaces.
const spaced = (...levels: number[]) => levels.map((n) => " ".repeat(n) + "x").join("\n");

describe("inferIndent", () => {
  it.each<[string, string, ReturnType<typeof inferIndent>]>([
    ["an empty text", "", null],
    ["no indented line", "a\nb\n\nc\n", null],
    ["blank lines only", "   \n\t \n", null],
    ["0,4,8,4,0", spaced(0, 4, 8, 4, 0), { tabs: false, width: 4 }],
    ["0,2,4,2", spaced(0, 2, 4, 2), { tabs: false, width: 2 }],
    ["steps 2,2,4", spaced(0, 2, 4, 0), { tabs: false, width: 2 }],
    ["steps 2,2,4,4 (tie goes to the smaller)", spaced(0, 2, 0, 4, 0), { tabs: false, width: 2 }],
    ["0,12,0 (only steps above 8)", spaced(0, 12, 0), null],
    ["one space only", spaced(0, 1, 0, 1), null],
    [
      "blank lines keep the previous level",
      spaced(0, 6) + "\n  \u00a0\n" + spaced(8) + "\n\n" + spaced(10),
      { tabs: false, width: 2 },
    ],
    // Blank means only Unicode white space: U+0085 is white space, U+FEFF is not.
    ["a line of U+0085 is blank", "    a\n\u0085\n      b", { tabs: false, width: 2 }],
    ["a line of U+FEFF is not blank", "    a\n\ufeff\n      b", { tabs: false, width: 4 }],
    [
      "comment lines do not outvote tab lines",
      "\ta\n\tb\n/**\n * c\n * d\n */",
      { tabs: true, width: 0 },
    ],
    [
      "a comment inside code indented by 4 adds no step of 3",
      "x\n    /**\n     * a\n     */\n        y",
      { tabs: false, width: 4 },
    ],
    ["two spaces and * count (Markdown list)", "- a\n  * b\n  * c\n- d", { tabs: false, width: 2 }],
    [
      "three tab lines and three space lines go to spaces",
      "\ta\n\tb\n\tc\n" + spaced(0, 2, 4, 2),
      { tabs: false, width: 2 },
    ],
    [
      "four tab lines and three space lines give tabs",
      "\ta\n\tb\n\tc\n\td\n" + spaced(0, 2, 4, 2),
      { tabs: true, width: 0 },
    ],
    ["a tab then spaces is a tab line", "x\n\t  a\ny", { tabs: true, width: 0 }],
    [
      "a tab line resets the previous level",
      "    a\n\tb\n    c\n\td\n    e\n      f\n    g",
      { tabs: false, width: 4 },
    ],
  ])("%s", (_name, text, expected) => {
    expect(inferIndent(text)).toEqual(expected);
  });

  it("reads no further than the line limit, blank lines included", () => {
    const late = "\n".repeat(2000) + spaced(0, 4, 0);
    expect(inferIndent(late)).toBeNull();
    expect(inferIndent(late, 2004)).toEqual({ tabs: false, width: 4 });
    expect(inferIndent("x\n    y\n", 1)).toBeNull();
  });
});
