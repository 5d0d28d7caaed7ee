import { searchPanelOpen } from "@codemirror/search";
import { EditorSelection } from "@codemirror/state";
import { afterEach, describe, expect, it, vi } from "vitest";
import { type TestWindow, testWindow } from "../documents/workspace.testing";
import { NOT_SAVED_YET, createRunCommand } from "./runCommand";
import { WindowState } from "./windowState";

afterEach(() => vi.restoreAllMocks());

function dispatch(t: TestWindow, { modal = false } = {}) {
  // Commands a second apart, unless a test sets the clock itself.
  let now = 0;
  vi.spyOn(performance, "now").mockImplementation(() => (now += 1000));
  const state = new WindowState(t.ws, () => undefined);
  state.prefs.apply(t.prefs, false);
  t.ws.hooks.prefs = () => state.prefs.current;
  const invalidated: string[] = [];
  const run = createRunCommand({
    ws: t.ws,
    state,
    modalOpen: () => modal,
    invalidate: (id) => invalidated.push(id),
    openPreferences: () => invalidated.push("(preferences)"),
    showDialog: (id: string) => invalidated.push(`(${id})`),
  });
  return { run, state, invalidated };
}

const clock = (times: number[]) => {
  const spy = vi.mocked(performance.now);
  for (const t of times) spy.mockReturnValueOnce(t);
};

describe("the guards read each command's flags", () => {
  // id, repeats within 300 ms, runs while a dialog is open
  const flags: [string, boolean, boolean][] = [
    ["undo", true, true],
    ["redo", true, true],
    ["selectAll", false, true],
    ["zoomIn", true, false],
    ["zoomOut", true, false],
    ["zoomReset", true, false],
    ["findNext", true, false],
    ["findPrev", true, false],
    ["moveLineUp", true, false],
    ["moveLineDown", true, false],
    ["deleteLine", true, false],
    ["duplicateLine", true, false],
    ["nextTab", true, false],
    ["prevTab", true, false],
    ["save", false, false],
    ["wrap", false, false],
    ["theme.dark", false, false],
    ["lang.python", false, false],
    ["enc.3", false, false],
    ["enc.99", false, false],
    ["indent.w.8", false, false],
    ["noSuchCommand", false, false],
  ];
  it.each(flags)("%s: repeats %s, during a dialog %s", (id, repeats, duringDialog) => {
    const free = dispatch(testWindow());
    clock([0, 100]);
    free.run(id);
    free.run(id);
    expect(free.invalidated).toEqual(repeats ? [id, id] : [id]);
    const held = dispatch(testWindow(), { modal: true });
    held.run(id);
    expect(held.invalidated).toEqual(duringDialog ? [id] : []);
  });
});

describe("the command dispatch", () => {
  it("drops a repeat within 300 ms of the last id that passed", () => {
    const t = testWindow();
    const { run, invalidated } = dispatch(t);
    clock([0, 200, 400, 700, 710, 720]);
    for (const id of ["newTabNoSuchCommand", "newTabNoSuchCommand", "newTabNoSuchCommand", "newTabNoSuchCommand"]) run(id);
    expect(invalidated).toHaveLength(3);
    // Repeatable ids always pass: the beginning of the id decides.
    run("zoomIn");
    run("zoomIn");
    expect(invalidated.slice(3)).toEqual(["zoomIn", "zoomIn"]);
  });

  it("a save within 300 ms is a repeat only for the same document, text and settings", () => {
    const t = testWindow();
    const { run, invalidated } = dispatch(t);
    const a = t.ws.newDoc();
    a.editor.dispatch({ changes: { from: 0, insert: "un" } });
    clock([0, 100, 150, 200, 250, 300, 350]);
    run("save");
    run("save"); // the same text: a repeat
    a.editor.dispatch({ changes: { from: 2, insert: "!" } });
    run("save"); // typed since
    a.editor.dispatch({ selection: { anchor: 0 } });
    run("save"); // only the cursor moved: a repeat
    t.ws.setDocMeta(a, { eol: "crlf" });
    run("save"); // other line endings to write
    t.ws.newDoc();
    run("save"); // another document
    run("save");
    expect(invalidated).toEqual(["save", "save", "save", "save"]);
  });

  it("lets only undo, redo and select all through an open dialog", () => {
    const t = testWindow();
    const { run, invalidated } = dispatch(t, { modal: true });
    for (const id of ["save", "findNext", "closeTab", "undo", "redo", "selectAll"]) run(id);
    expect(invalidated).toEqual(["undo", "redo", "selectAll"]);
  });

  it("carries out the prefixed ids, and a failed condition matches nothing", () => {
    const t = testWindow();
    const { run, state } = dispatch(t);
    run("lang.python"); // no document yet
    const doc = t.ws.newDoc();
    run("lang.python");
    run("enc.4");
    run("eol.crlf");
    expect([doc.lang, doc.langAuto, doc.encoding, doc.eol, doc.encodingForced]).toEqual([
      "python",
      false,
      "windows-1252",
      "crlf",
      true,
    ]);
    run("enc.99");
    expect(doc.encoding).toBe("windows-1252");
    run("reopen.0");
    expect(t.ws.flashText).toBe(NOT_SAVED_YET);
    run("reopen.99");
    expect(t.calls).toEqual([]);
    doc.indent = { tabs: true, width: 0 };
    run("indent.spaces");
    expect(doc.indent).toEqual({ tabs: false, width: 4 });
    run("indent.tabs");
    run("indent.w.8");
    expect(doc.indent).toEqual({ tabs: true, width: 8 });
    run("indent.w.99");
    expect(doc.indent.width).toBe(8);
    run("theme.dark");
    expect(state.prefs.current.theme).toBe("dark");
    run("theme.bogus");
    expect(state.prefs.current.theme).toBe("system");
  });

  it("cycles tabs, and does nothing with one", () => {
    const t = testWindow();
    const { run } = dispatch(t);
    const a = t.ws.newDoc();
    run("nextTab");
    expect(t.ws.currentId).toBe(a.id);
    t.ws.newDoc();
    const c = t.ws.newDoc();
    expect(t.ws.currentId).toBe(c.id);
    run("nextTab");
    expect(t.ws.currentId).toBe(a.id);
    run("prevTab");
    expect(t.ws.currentId).toBe(c.id);
  });

  it.each([
    [null, "KeluCorrect n'est pas installé."],
    [{ installed: true, enabled: false, version: "2.1", hasApp: true }, "KeluCorrect est installé, mais pas activé pour KeluText. Ouvrez KeluCorrect → Paramètres → Intégration et cochez KeluText."],
  ])("the checker switch with status %o explains instead of switching", async (status, text) => {
    const t = testWindow();
    const { run, state } = dispatch(t);
    state.checker = status;
    run("spelling");
    await Promise.resolve();
    expect(t.shown).toEqual([`KeluCorrect: ${text}`]);
    expect(state.prefs.current.spelling).toBe(true);
  });

  it("switches view settings and steps the zoom", () => {
    const t = testWindow();
    const { run, state } = dispatch(t);
    run("wrap");
    run("zoomIn");
    run("zoomIn");
    expect([state.prefs.current.wrap, state.prefs.current.zoom]).toEqual([false, 1.2]);
    run("zoomReset");
    expect(state.prefs.current.zoom).toBe(1);
  });

  it("find selects the search field's text; replace goes to the replace field once searching", async () => {
    const t = testWindow();
    const { run } = dispatch(t);
    const doc = t.ws.newDoc();
    run("find");
    expect(searchPanelOpen(doc.editor.state)).toBe(true);
    const field = (name: string) => doc.editor.view!.dom.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
    field("search").value = "mot";
    await new Promise((done) => requestAnimationFrame(done));
    await new Promise((done) => requestAnimationFrame(done));
    expect(document.activeElement).toBe(field("search"));
    expect([field("search").selectionStart, field("search").selectionEnd]).toEqual([0, 3]);
    run("replace");
    await new Promise((done) => requestAnimationFrame(done));
    await new Promise((done) => requestAnimationFrame(done));
    expect(document.activeElement).toBe(field("replace"));
  });

  it("select all matches without a panel selects the selected word's occurrences, nothing with a bare cursor", () => {
    const t = testWindow();
    const { run } = dispatch(t);
    const doc = t.ws.newDoc();
    doc.editor.dispatch({ changes: { from: 0, insert: "mot et mot" }, selection: EditorSelection.cursor(1) });
    run("selectAllMatches");
    expect(doc.editor.state.selection.ranges).toHaveLength(1);
    doc.editor.dispatch({ selection: EditorSelection.range(0, 3) });
    run("selectAllMatches");
    expect(doc.editor.state.selection.ranges.map((r) => [r.from, r.to])).toEqual([
      [0, 3],
      [7, 10],
    ]);
  });

  it("runs the text transforms on the current editor, the conversions setting the indentation", () => {
    const t = testWindow();
    const { run, invalidated } = dispatch(t);
    const doc = t.ws.newDoc();
    doc.editor.dispatch({ changes: { from: 0, insert: "été\n    b\na" }, selection: EditorSelection.cursor(1) });
    run("upper");
    expect(doc.editor.state.doc.line(1).text).toBe("ÉTÉ");
    run("sortAsc");
    expect(doc.editor.state.doc.toString()).toBe("    b\na\nÉTÉ");
    run("spacesToTabs");
    expect(doc.editor.state.doc.line(1).text).toBe("\tb");
    expect(doc.indent).toEqual({ tabs: true, width: 4 });
    run("stats");
    run("about");
    expect(invalidated.filter((id) => id.startsWith("("))).toEqual(["(stats)", "(about)"]);
  });
});
