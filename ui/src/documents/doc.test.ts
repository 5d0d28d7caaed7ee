import { describe, expect, it } from "vitest";
import { dirName, docTitle, fileName, firstLine, metaKey, nextUntitled } from "./doc";

describe("paths and titles", () => {
  it.each([
    ["C:\\Docs\\notes.txt", "notes.txt", "C:\\Docs"],
    ["C:\\Docs\\", "Docs", "C:\\Docs"],
    ["/notes.txt", "notes.txt", "/"],
    ["/home/ana/notes.txt", "notes.txt", "/home/ana"],
    ["notes.txt", "notes.txt", ""],
    ["a/b\\c", "c", "a/b"],
  ])("%s: name %s, folder %s", (path, name, folder) => {
    expect(fileName(path)).toBe(name);
    expect(dirName(path)).toBe(folder);
  });

  it("numbers untitled documents from the first free number", () => {
    const untitled = (n: number) => ({ path: null, untitled: n });
    expect(nextUntitled([untitled(1), untitled(3)])).toBe(2);
    expect(nextUntitled([])).toBe(1);
    expect(nextUntitled([{ path: "/a", untitled: 0 }, untitled(1)])).toBe(2);
    expect(docTitle(untitled(1))).toBe("Sans titre");
    expect(docTitle(untitled(2))).toBe("Sans titre 2");
    expect(docTitle({ path: "/home/ana/notes.txt", untitled: 0 })).toBe("notes.txt");
  });

  it("reads the first line up to 300 characters", () => {
    expect(firstLine("#!/bin/sh\necho")).toBe("#!/bin/sh");
    expect(firstLine("x".repeat(400))).toHaveLength(300);
    expect(firstLine(`${"y".repeat(350)}\nz`)).toHaveLength(300);
    expect(metaKey({ encoding: "UTF-8", bom: false, eol: "crlf" })).toBe("UTF-8|false|crlf");
  });
});
