// Text transforms of the "Transformer" menu: a driver that rewrites the selection (or the word at
// a cursor, or whole lines) as one undoable change, and the text functions it applies.
import { EditorSelection, type EditorState, type SelectionRange } from "@codemirror/state";
import type { EditorView } from "@codemirror/view";
import { LOCALE } from "../locale";

/** "word": a cursor takes the word it touches; "doc": a cursor takes the whole text, and every
 * span widens to whole lines. */
export type TransformScope = "word" | "doc";

interface Span {
  from: number;
  to: number;
}

/** A group of overlapping spans, transformed once. */
interface Group extends Span {
  replacement: string;
  /** Where the replacement starts once every change is applied. */
  newFrom: number;
}

function spanOf(state: EditorState, range: SelectionRange, scope: TransformScope): Span | null {
  let { from, to } = range;
  if (range.empty) {
    if (scope === "word") {
      const word = state.wordAt(range.head);
      if (!word) return null;
      ({ from, to } = word);
    } else {
      from = 0;
      to = state.doc.length;
    }
  }
  if (scope === "doc") {
    from = state.doc.lineAt(from).from;
    to = state.doc.lineAt(to).to;
  }
  return { from, to };
}

/** Replaces every selection range's span with `fn` of its text, in one transaction. Spans that
 * overlap once widened (two cursors on one line, a cursor inside a selection) are joined and
 * transformed once. */
export function transformText(
  view: EditorView,
  fn: (text: string) => string,
  scope: TransformScope,
): void {
  const { state } = view;
  const { ranges, mainIndex } = state.selection;
  const spans = ranges.map((range) => spanOf(state, range, scope));

  // Ranges are in document order, but a cursor's whole-text span starts before the others.
  const order = spans
    .map((span, index) => ({ span, index }))
    .filter((entry): entry is { span: Span; index: number } => entry.span !== null)
    .sort((a, b) => a.span.from - b.span.from || b.span.to - a.span.to);

  const groupOf: (Group | undefined)[] = [];
  const groups: Group[] = [];
  for (const { span, index } of order) {
    let last = groups[groups.length - 1];
    // Spans that only touch stay apart (each selection keeps its own replacement); an empty
    // span at the start of another is the same place.
    if (!last || (span.from >= last.to && span.from !== last.from)) {
      last = { from: span.from, to: span.to, replacement: "", newFrom: 0 };
      groups.push(last);
    } else {
      last.to = Math.max(last.to, span.to);
    }
    groupOf[index] = last;
  }

  const changes = [];
  let delta = 0;
  for (const group of groups) {
    const text = state.sliceDoc(group.from, group.to);
    group.replacement = fn(text);
    group.newFrom = group.from + delta;
    delta += group.replacement.length - text.length;
    if (group.replacement !== text) {
      changes.push({ from: group.from, to: group.to, insert: group.replacement });
    }
  }
  const changeSet = state.changes(changes);

  const selection = ranges.map((range, index) => {
    const group = groupOf[index];
    if (!group) return EditorSelection.cursor(changeSet.mapPos(range.head));
    const end = group.newFrom + group.replacement.length;
    if (!range.empty) return EditorSelection.range(group.newFrom, end);
    return EditorSelection.cursor(Math.min(group.newFrom + range.head - group.from, end));
  });

  view.dispatch({
    changes: changeSet,
    selection: EditorSelection.create(selection, mainIndex),
    userEvent: "input",
    scrollIntoView: true,
  });
}

export const upperCase = (text: string): string => text.toLocaleUpperCase(LOCALE);

export const lowerCase = (text: string): string => text.toLocaleLowerCase(LOCALE);

// Digit runs compare by value (2 before 10); case and accents do not order lines (a = A = à).
const lineCollator = new Intl.Collator(LOCALE, { numeric: true, sensitivity: "base" });

/** A sorted copy; lines that compare equal keep their order ascending, and come out in reverse
 * order descending (the ascending result reversed). */
export function sortLines(lines: readonly string[], descending = false): string[] {
  const sorted = [...lines].sort(lineCollator.compare);
  return descending ? sorted.reverse() : sorted;
}

/** Sorts the text's lines, empty ones included. */
export function sortText(text: string, descending = false): string {
  return sortLines(text.split("\n"), descending).join("\n");
}

/** Removes the spaces and tabs that end each line; other blanks (a no-break space) stay. */
export function trimTrailing(text: string): string {
  return text
    .split("\n")
    .map((line) => {
      // A scan from the end, not a regular expression: a long run of blanks followed by text
      // would make a pattern anchored at the line end backtrack over every position of it.
      let end = line.length;
      while (end > 0 && (line.charCodeAt(end - 1) === 0x20 || line.charCodeAt(end - 1) === 0x09)) end--;
      return line.slice(0, end);
    })
    .join("\n");
}

// Lines start after a line feed only: a multiline "^" would also start one after U+2028.

/** Each tab of a line's leading run of tabs becomes `width` spaces; a line that starts with a
 * space keeps its tabs. */
export function tabsToSpaces(text: string, width: number): string {
  return text.replace(/(?<=^|\n)\t+/g, (tabs) => " ".repeat(tabs.length * width));
}

/** A line's leading run of n spaces becomes ⌊n / width⌋ tabs and n mod width spaces; a line
 * that starts with a tab is left as it is. */
export function spacesToTabs(text: string, width: number): string {
  return text.replace(
    /(?<=^|\n) +/g,
    (spaces) => "\t".repeat(Math.floor(spaces.length / width)) + " ".repeat(spaces.length % width),
  );
}
