import { redo, undo } from "@codemirror/commands";
import { EditorSelection, EditorState, Text } from "@codemirror/state";
import { EditorView, runScopeHandlers } from "@codemirror/view";
import { afterEach, describe, expect, it, vi } from "vitest";
import { keyBindings } from "../menu/keys";
import { DEFAULT_PREFS, type Prefs } from "../prefs";
import type { IndentSetting } from "./indent";
import {
  colourWhenLoaded,
  createEditorState,
  docOf,
  languageCompartment,
  reconfigureEditor,
  replaceKeepingCursor,
  sameDoc,
  textOf,
  setLanguage,
} from "./editor";

const views: EditorView[] = [];
afterEach(() => views.splice(0).forEach((v) => v.destroy()));

function editor(
  text: string,
  {
    indent = { tabs: false, width: 4 },
    prefs = DEFAULT_PREFS,
    run = (_: string) => {},
    language = "plain",
  }: { indent?: IndentSetting; prefs?: Prefs; run?: (id: string) => void; language?: string } = {},
): EditorView {
  const parent = document.createElement("div");
  document.body.append(parent);
  const state = createEditorState(text, {
    prefs,
    dark: false,
    indent,
    keys: keyBindings(run),
    language,
    onUpdate: () => undefined,
    onTooLong: () => undefined,
  });
  const view = new EditorView({ state, parent });
  colourWhenLoaded(view, language);
  views.push(view);
  return view;
}

function key(view: EditorView, init: KeyboardEventInit): boolean {
  return runScopeHandlers(view, new KeyboardEvent("keydown", init), "editor");
}

describe("the editor", () => {
  it.each([
    [{ key: "f", ctrlKey: true }, "find"],
    [{ key: "h", ctrlKey: true }, "replace"],
    [{ key: "g", ctrlKey: true }, "gotoLine"],
    [{ key: "F3" }, "findNext"],
  ])("%o runs the application's command, not the library's", (init, id) => {
    const ran: string[] = [];
    const view = editor("text", { run: (c) => ran.push(c) });
    expect(key(view, init)).toBe(true);
    expect(ran).toEqual([id]);
  });

  it.each([
    [{ tabs: true, width: 8 }, "\tone\n\ttwo", 8],
    [{ tabs: false, width: 2 }, "  one\n  two", 2],
  ])("Tab with %o indents the selected lines and Shift+Tab takes it back", (indent, indented, size) => {
    const view = editor("one\ntwo", { indent });
    view.dispatch({ selection: EditorSelection.range(0, 7) });
    key(view, { key: "Tab" });
    expect(view.state.doc.toString()).toBe(indented);
    expect(view.state.tabSize).toBe(size);
    key(view, { key: "Tab", shiftKey: true });
    expect(view.state.doc.toString()).toBe("one\ntwo");
  });

  it("editors of one font share one theme, and a font change gives its editors another", () => {
    const a = editor("a");
    const b = editor("b");
    expect(b.dom.className).toBe(a.dom.className);
    const larger = { ...DEFAULT_PREFS, fontSize: 20 };
    reconfigureEditor(b, larger, false);
    expect(b.dom.className).not.toBe(a.dom.className);
    reconfigureEditor(a, larger, false);
    expect(a.dom.className).toBe(b.dom.className);
  });

  it("shows gutters only while line numbers are on, the fold gutter with them", () => {
    const view = editor("a", { prefs: { ...DEFAULT_PREFS, lineNumbers: false, highlightLine: false } });
    expect(view.dom.querySelector(".cm-gutters")).toBeNull();
    expect(view.dom.querySelector(".cm-activeLine")).toBeNull();
    reconfigureEditor(view, { ...DEFAULT_PREFS, lineNumbers: true }, false);
    expect(view.dom.querySelector(".cm-lineNumbers")).not.toBeNull();
    expect(view.dom.querySelector(".cm-foldGutter")).not.toBeNull();
  });

  it("replaces the text keeping line, clamped column and scroll, as one undoable change", () => {
    const lines = (n: number, width: number) =>
      Array.from({ length: n }, (_, i) => `${i + 1}`.padEnd(width, "x")).join("\n");
    const view = editor(lines(100, 20));
    const line80 = view.state.doc.line(80);
    view.dispatch({ selection: { anchor: line80.from + 12 } });
    view.scrollDOM.scrollTop = 345;
    replaceKeepingCursor(view, lines(50, 20));
    const head = view.state.selection.main.head;
    expect(view.state.doc.lineAt(head).number).toBe(50);
    expect(head - view.state.doc.line(50).from).toBe(12);
    expect(view.scrollDOM.scrollTop).toBe(345);
    replaceKeepingCursor(view, lines(50, 5));
    expect(view.state.selection.main.head).toBe(view.state.doc.line(50).to);
    undo(view);
    undo(view);
    expect(view.state.doc.toString()).toBe(lines(100, 20));
    redo(view);
    expect(view.state.doc.lines).toBe(50);
  });

  it.each(["", "a", "un\ndeux\n", "\n\n", "a\r\nb\rc\nd", "\r", "fin\r\n"])(
    "cuts %j into the lines the library would",
    (text) => {
      const doc = docOf(text);
      const library = EditorState.create({ doc: text }).doc;
      expect([doc.lines, doc.toJSON()]).toEqual([library.lines, library.toJSON()]);
    },
  );

  it("compares texts by content", () => {
    const a = Text.of(["abc", "def"]);
    expect(sameDoc(a, a)).toBe(true);
    expect(sameDoc(a, Text.of(["abc", "def"]))).toBe(true);
    expect(sameDoc(a, Text.of(["abc", "deg"]))).toBe(false);
    expect(sameDoc(a, EditorState.create({ doc: "abc\ndef" }).doc)).toBe(true);
  });

  it.each(["", "\n", "un\n\ndeux\n", "ligne\n".repeat(5000) + "fin"])("gives the text whole, as it holds it", (text) => {
    expect(textOf(EditorState.create({ doc: text }).doc)).toBe(text);
  });

  it("a later language choice wins over a slower earlier load", async () => {
    const view = editor("{}");
    const json = setLanguage(view, "json");
    await setLanguage(view, "plain");
    await json;
    expect(languageCompartment.get(view.state)).toEqual([]);
    await setLanguage(view, "no-such-language");
    expect(languageCompartment.get(view.state)).toEqual([]);
    await setLanguage(view, "json");
    expect(languageCompartment.get(view.state)).not.toEqual([]);
  });

  it("a view for a language loaded before starts coloured; one for a language still to load gets it once loaded", async () => {
    const first = editor("a { color: red }", { language: "css" });
    expect(languageCompartment.get(first.state)).toEqual([]);
    await vi.waitFor(() => expect(languageCompartment.get(first.state)).not.toEqual([]));
    const second = editor("b { color: blue }", { language: "css" });
    expect(languageCompartment.get(second.state)).toBe(languageCompartment.get(first.state));
    expect(languageCompartment.get(editor("texte").state)).toEqual([]);
  });
});
