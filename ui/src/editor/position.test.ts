import { EditorSelection, EditorState } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { cursorStatus, visualColumn } from "./position";

describe("visualColumn", () => {
  it.each([
    ["", 4, 0],
    ["\tab", 4, 6],
    ["ab\t", 4, 4],
    ["abcd\t", 4, 8],
    ["a\t\t", 8, 16],
    ["\t", 1, 1],
    ["😀", 4, 1],
    ["😀\t", 4, 4],
    ["é😀x", 4, 3],
    // A lone half of a pair is one character, as iterating by code point gives it.
    ["\uD83Dx", 4, 2],
    ["x\uDE00", 4, 2],
  ])("%j at width %i is %i columns", (text, width, columns) => {
    expect(visualColumn(text, width)).toBe(columns);
  });

  it("counts a long line without tabs by its length", () => {
    expect(visualColumn("x".repeat(1_000_000), 4)).toBe(1_000_000);
  });
});

const state = (doc: string, selection: EditorSelection) =>
  EditorState.create({
    doc,
    selection,
    extensions: EditorState.allowMultipleSelections.of(true),
  });

describe("cursorStatus", () => {
  it("gives line 1, column 1 and nothing selected without a document", () => {
    expect(cursorStatus(null, 4)).toEqual({ line: 1, column: 1, ranges: 0, selected: 0, lines: 0 });
  });

  it("places the head after a tab and two letters at column 7 of its line", () => {
    const s = state("x\n\tab", EditorSelection.single(5));
    expect(cursorStatus(s, 4)).toMatchObject({
      line: 2,
      column: 7,
      ranges: 1,
      selected: 0,
      lines: 0,
    });
  });

  it.each([
    ["one range inside a line", "abcdef", [EditorSelection.range(1, 4)], 3, 1],
    ["start of line 1 to start of line 3", "a\nb\nc", [EditorSelection.range(0, 4)], 4, 3],
    [
      "five characters and an empty cursor on another line",
      "hello\nworld",
      [EditorSelection.range(0, 5), EditorSelection.cursor(8)],
      5,
      2,
    ],
    ["three cursors", "a\nb\nc", [0, 2, 4].map((p) => EditorSelection.cursor(p)), 0, 0],
  ])("%s", (_, doc, ranges, selected, lines) => {
    const s = state(doc, EditorSelection.create(ranges));
    expect(cursorStatus(s, 4)).toMatchObject({ ranges: ranges.length, selected, lines });
  });

  it("follows the main range, not the first one", () => {
    const s = state(
      "ab\ncd",
      EditorSelection.create([EditorSelection.cursor(0), EditorSelection.cursor(5)], 1),
    );
    expect(cursorStatus(s, 4)).toMatchObject({ line: 2, column: 3 });
  });
});
