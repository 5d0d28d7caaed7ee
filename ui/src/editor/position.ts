// Where the cursor stands and how much is selected, as the status bar shows it.
import type { EditorState } from "@codemirror/state";

// A tab or the first half of a surrogate pair: the only characters that are not one column.
const NOT_ONE_COLUMN = /[\t\uD800-\uDBFF]/;

/**
 * The width of a text in columns: a character outside the Basic Multilingual Plane counts once,
 * and a tab moves to the next multiple of `width`.
 */
export function visualColumn(text: string, width: number): number {
  // Long lines without tabs or astral characters (minified files, logs) take one native scan.
  if (!NOT_ONE_COLUMN.test(text)) return text.length;
  let column = 0;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code === 9) {
      column += width - (column % width);
      continue;
    }
    if (code >= 0xd800 && code <= 0xdbff) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) i++;
    }
    column++;
  }
  return column;
}

export interface CursorStatus {
  /** Line of the main selection's head, from 1. */
  line: number;
  /** Column of the head, from 1. */
  column: number;
  /** Number of selection ranges, empty ones included; 0 without a document. */
  ranges: number;
  /** Selected UTF-16 code units over all ranges. */
  selected: number;
  /** Lines spanned by all ranges, each counted on its own; 0 when nothing is selected. */
  lines: number;
}

const NO_CURSOR: CursorStatus = { line: 1, column: 1, ranges: 0, selected: 0, lines: 0 };

/** The cursor and selection figures of an editor state; `width` is the tab width (at least 1). */
export function cursorStatus(state: EditorState | null, width: number): CursorStatus {
  if (state === null) return NO_CURSOR;
  const { doc, selection } = state;
  const head = selection.main.head;
  const line = doc.lineAt(head);
  const column = visualColumn(doc.sliceString(line.from, head), width) + 1;
  let selected = 0;
  for (const range of selection.ranges) selected += range.to - range.from;
  let lines = 0;
  if (selected > 0) {
    for (const range of selection.ranges) {
      lines += doc.lineAt(range.to).number - doc.lineAt(range.from).number + 1;
    }
  }
  return { line: line.number, column, ranges: selection.ranges.length, selected, lines };
}
