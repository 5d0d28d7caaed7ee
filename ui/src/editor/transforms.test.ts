import { history, undo, undoDepth } from "@codemirror/commands";
import { EditorSelection, EditorState, type Transaction } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { afterEach, describe, expect, it } from "vitest";
import {
  lowerCase,
  sortLines,
  sortText,
  spacesToTabs,
  tabsToSpaces,
  transformText,
  trimTrailing,
  upperCase,
} from "./transforms";

let views: EditorView[] = [];
afterEach(() => {
  for (const view of views) view.destroy();
  views = [];
});

/** An editor whose selection is given by markers in the text: "[" anchor, "]" head, "|" cursor. */
function editor(marked: string) {
  const ranges = [];
  let text = "";
  let anchor = -1;
  for (const ch of marked) {
    if (ch === "|") ranges.push(EditorSelection.cursor(text.length));
    else if (ch === "[") anchor = text.length;
    else if (ch === "]") ranges.push(EditorSelection.range(anchor, text.length));
    else text += ch;
  }
  const transactions: Transaction[] = [];
  const view = new EditorView({
    state: EditorState.create({
      doc: text,
      selection: ranges.length ? EditorSelection.create(ranges) : undefined,
      extensions: [history(), EditorState.allowMultipleSelections.of(true)],
    }),
    dispatchTransactions: (trs, v) => {
      transactions.push(...trs);
      v.update(trs);
    },
  });
  views.push(view);
  return { view, transactions };
}

/** The text with the selection written back as markers (anchor before head for a range). */
function marked(view: EditorView): string {
  const { doc, selection } = view.state;
  let out = "";
  let pos = 0;
  for (const range of selection.ranges) {
    out += doc.sliceString(pos, range.from);
    out += range.empty ? "|" : `[${doc.sliceString(range.from, range.to)}]`;
    pos = range.to;
  }
  return out + doc.sliceString(pos);
}

describe("transformText", () => {
  it.each([
    ["a cursor inside a word takes that word and stays put", "l'é|cole est", upperCase, "word", "l'É|COLE est"],
    ["a cursor between two spaces changes nothing", "un | deux", upperCase, "word", "un | deux"],
    ["a selection takes exactly its text, then selects the replacement", "ab[cd]ef", upperCase, "word", "ab[CD]ef"],
    ["a longer replacement keeps the cursor where it was", "stra|ße", upperCase, "word", "STRA|SSE"],
    ["a cursor past a shorter replacement moves to its end", "ab|", (t: string) => t.slice(1), "doc", "b|"],
    ["doc scope with a cursor takes the whole text", "b\na|\nc", (t: string) => sortText(t), "doc", "a\nb|\nc"],
    ["doc scope widens a selection to whole lines", "x  \ny[y  \nz]z  \nw  ", trimTrailing, "doc", "x  \n[yy\nzz]\nw  "],
    ["a selection limits a conversion to the lines it touches", "\tx\n\t[y]\n\tz", (t: string) => tabsToSpaces(t, 4), "doc", "\tx\n[    y]\n\tz"],
    ["a selection ending at the start of a line takes that line", "[a \nb \n]c \nd ", trimTrailing, "doc", "[a\nb\nc]\nd "],
  ] as const)("%s", (_name, before, fn, scope, after) => {
    const { view } = editor(before);
    transformText(view, fn, scope);
    expect(marked(view)).toBe(after);
  });

  it("is one transaction with the user event \"input\", scrolled into view, undone at once", () => {
    const { view, transactions } = editor("un |deux [trois] quatre|");
    transformText(view, upperCase, "word");
    expect(view.state.doc.toString()).toBe("un DEUX TROIS QUATRE");
    expect(transactions).toHaveLength(1);
    expect(transactions[0].isUserEvent("input")).toBe(true);
    expect(transactions[0].scrollIntoView).toBe(true);
    expect(undoDepth(view.state)).toBe(1);
    undo(view);
    expect(view.state.doc.toString()).toBe("un deux trois quatre");
  });

  it("does not join a transform to the typing just before it", () => {
    const { view } = editor("abc|");
    view.dispatch(view.state.replaceSelection("d"), { userEvent: "input.type" });
    transformText(view, upperCase, "word");
    undo(view);
    expect(view.state.doc.toString()).toBe("abcd");
  });

  it.each([
    ["two cursors in one word", "ab|c|d", upperCase, "word", "ABCD"],
    ["two cursors on one line (doc scope)", "b|\nc a| b\na", (t: string) => `<${t}>`, "doc", "<b\nc a b\na>"],
    ["a cursor inside a selected line", "[x\ny]\nz|", (t: string) => `<${t}>`, "doc", "<x\ny\nz>"],
    ["two selections on the same line", "[a]b[c]\nd", (t: string) => `<${t}>`, "doc", "<abc>\nd"],
  ] as const)("transforms overlapping spans once: %s", (_name, before, fn, scope, text) => {
    const { view } = editor(before);
    transformText(view, fn, scope);
    expect(view.state.doc.toString()).toBe(text);
  });

  it("keeps touching selections apart and shifts later ranges by earlier growth", () => {
    const { view } = editor("[ß][ß] x [ß]");
    transformText(view, upperCase, "word");
    expect(marked(view)).toBe("[SS][SS] x [SS]");
  });

  it("leaves cursors that touch no word where they were while other ranges change", () => {
    const { view } = editor("[ß] | . |");
    transformText(view, upperCase, "word");
    expect(marked(view)).toBe("[SS] | . |");
  });

  it("runs on an empty document", () => {
    const { view } = editor("|");
    transformText(view, (t) => sortText(t, true), "doc");
    expect(marked(view)).toBe("|");
  });
});

describe("text functions", () => {
  it("sorts numerically, ignores case and accents, and reverses for descending", () => {
    const lines = ["b", "A", "a", "10", "9"];
    expect(sortLines(lines)).toEqual(["9", "10", "A", "a", "b"]);
    expect(sortLines(lines, true)).toEqual(["b", "a", "A", "10", "9"]);
    expect(lines).toEqual(["b", "A", "a", "10", "9"]);
    expect(sortLines(["à", "a", "é", "e", "", "b"])).toEqual(["", "à", "a", "b", "é", "e"]);
    expect(sortText("b\n\na")).toBe("\na\nb");
  });

  it("maps case by the French rules, lengthening where needed", () => {
    expect(upperCase("straße çà")).toBe("STRASSE ÇÀ");
    expect(lowerCase("ÉCOLE İ")).toBe("école i̇");
  });

  it.each([
    ["spaces and tabs at line ends go", "a \t \nb\t\n c  ", "a\nb\n c"],
    ["a trailing no-break space stays", "a\u00a0\nb\u00a0 ", "a\u00a0\nb\u00a0"],
    ["blank lines become empty", "  \n\t\n", "\n\n"],
    ["a long run of blanks before text is kept, quickly", `${" ".repeat(200000)}x `, `${" ".repeat(200000)}x`],
  ])("trimTrailing: %s", (_name, text, expected) => {
    expect(trimTrailing(text)).toBe(expected);
  });

  it.each([
    ["two leading tabs become eight spaces", "\t\tx\t", "        x\t"],
    ["a tab after a leading space stays", " \tx", " \tx"],
    ["only at the start of every line", "a\tb\n\tc\n\n\t", "a\tb\n    c\n\n    "],
    ["not after a line separator that is not a line feed", "a\u2028\tb", "a\u2028\tb"],
  ])("tabsToSpaces at width 4: %s", (_name, text, expected) => {
    expect(tabsToSpaces(text, 4)).toBe(expected);
  });

  it.each([
    ["six leading spaces become a tab and two spaces", "      x  y", "\t  x  y"],
    ["a line that starts with a tab is left as it is", "\t    x", "\t    x"],
    ["fewer spaces than the width stay spaces", "   x\n        y", "   x\n\t\ty"],
  ])("spacesToTabs at width 4: %s", (_name, text, expected) => {
    expect(spacesToTabs(text, 4)).toBe(expected);
  });
});
