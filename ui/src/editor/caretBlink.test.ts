import { EditorState } from "@codemirror/state";
import { drawSelection, EditorView } from "@codemirror/view";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { caretBlink } from "./caretBlink";

let view: EditorView | null = null;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  view?.destroy();
  view = null;
  vi.useRealTimers();
});

function focusedEditor(blinkRate?: number): EditorView {
  const parent = document.createElement("div");
  document.body.append(parent);
  const config = blinkRate === undefined ? {} : { cursorBlinkRate: blinkRate };
  view = new EditorView({
    state: EditorState.create({ doc: "abc", extensions: [drawSelection(config), caretBlink] }),
    parent,
  });
  view.focus();
  vi.advanceTimersByTime(50);  // the editor notices its focus a moment later
  return view;
}

const hidden = (v: EditorView) =>
  v.scrollDOM.querySelector(".cm-cursorLayer")!.classList.contains("cm-caretHidden");

// Whether the caret is hidden at any moment of the next ms, looked at every 100 ms.
function hiddenWithin(v: EditorView, ms: number): boolean {
  let seen = false;
  for (let t = 0; t < ms; t += 100) {
    vi.advanceTimersByTime(100);
    seen ||= hidden(v);
  }
  return seen;
}

// Just after an input: the caret is shown, blinks at once and up to the tenth second, then
// stays shown.
function blinksThenRests(v: EditorView): void {
  expect(hidden(v)).toBe(false);
  vi.advanceTimersByTime(600);
  expect(hidden(v)).toBe(true);
  vi.advanceTimersByTime(8300);
  expect(hiddenWithin(v, 1000)).toBe(true);
  expect(hiddenWithin(v, 60_000)).toBe(false);
}

describe("caretBlink", () => {
  it("flips the caret every half period while focused; a caret move shows it and starts again", () => {
    const v = focusedEditor();
    expect(v.hasFocus).toBe(true);
    const seen = [hidden(v)];
    for (let i = 0; i < 3; i += 1) {
      vi.advanceTimersByTime(600);
      seen.push(hidden(v));
    }
    expect(seen).toEqual([false, true, false, true]);
    v.dispatch({ selection: { anchor: 1 } });
    expect(hidden(v)).toBe(false);
    vi.advanceTimersByTime(599);
    expect(hidden(v)).toBe(false);
    vi.advanceTimersByTime(1);
    expect(hidden(v)).toBe(true);
  });

  it.each<[string, (v: EditorView) => void]>([
    ["typing", (v) => v.dispatch({ changes: { from: 3, insert: "d" }, selection: { anchor: 4 } })],
    ["a caret move", (v) => v.dispatch({ selection: { anchor: 1 } })],
    [
      "a focus change",
      (v) => {
        v.contentDOM.blur();
        vi.advanceTimersByTime(50);
        v.focus();
        vi.advanceTimersByTime(50);
      },
    ],
  ])(
    "stops blinking 10 s after the last input with the caret shown; %s starts it again",
    (_, input) => {
      const v = focusedEditor();
      blinksThenRests(v);
      input(v);
      blinksThenRests(v);
    },
  );

  it("keeps the caret shown without focus or with the blink turned off", () => {
    const off = focusedEditor(0);
    vi.advanceTimersByTime(3000);
    expect(hidden(off)).toBe(false);
    off.destroy();
    const v = focusedEditor();
    vi.advanceTimersByTime(600);
    expect(hidden(v)).toBe(true);
    v.contentDOM.blur();
    vi.advanceTimersByTime(50);
    expect(v.hasFocus).toBe(false);
    expect(hidden(v)).toBe(false);
    vi.advanceTimersByTime(3000);
    expect(hidden(v)).toBe(false);
  });
});
