import { describe, expect, it } from "vitest";
import {
  type ParsedId,
  encId,
  eolId,
  indentKindId,
  indentWidthId,
  langId,
  parseCommandId,
  recentId,
  reopenId,
  themeId,
} from "./ids";

describe("command ids", () => {
  const roundTrips: [string, ParsedId][] = [
    [recentId("/home/ana/R&D: notes/a&b.txt"), { kind: "recent", path: "/home/ana/R&D: notes/a&b.txt" }],
    [recentId(""), { kind: "recent", path: "" }],
    [langId("python"), { kind: "lang", lang: "python" }],
    [encId(0), { kind: "enc", index: 0 }],
    [encId(23), { kind: "enc", index: 23 }],
    [encId(24), { kind: "none" }],
    [reopenId(2), { kind: "reopen", index: 2 }],
    [reopenId(99), { kind: "none" }],
    [eolId("crlf"), { kind: "eol", eol: "crlf" }],
    [themeId("light"), { kind: "theme", theme: "light" }],
    [indentKindId(true), { kind: "indentKind", tabs: true }],
    [indentKindId(false), { kind: "indentKind", tabs: false }],
    [indentWidthId(8), { kind: "indentWidth", width: 8 }],
    [indentWidthId(16), { kind: "indentWidth", width: 16 }],
    [indentWidthId(0), { kind: "none" }],
    [indentWidthId(17), { kind: "none" }],
  ];
  it.each(roundTrips)("reads back %j", (id, parsed) => {
    expect(parseCommandId(id)).toEqual(parsed);
  });

  it("reads ids no builder makes as nothing, and ids without a parameter as plain", () => {
    for (const id of ["enc.", "enc.-1", "enc.1.5", "reopen.x", "eol.LF", "eol.", "indent.w.4a"]) {
      expect(parseCommandId(id)).toEqual({ kind: "none" });
    }
    for (const id of ["save", "indent", "indent.tab", "recent", "zoomIn"]) {
      expect(parseCommandId(id)).toEqual({ kind: "plain", id });
    }
  });
});
