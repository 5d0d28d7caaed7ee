import { Text } from "@codemirror/state";
import { afterEach, describe, expect, it, vi } from "vitest";
import { type EditorTarget, languageCompartment } from "../editor/editor";
import { BANNERS, LARGE_FILE_CHARS, TOO_LONG_EDIT } from "./doc";
import { testWindow } from "./workspace.testing";

afterEach(() => vi.useRealTimers());

function type(view: EditorTarget, text: string) {
  view.dispatch({ changes: { from: view.state.doc.length, insert: text }, userEvent: "input" });
}

describe("documents of a window", () => {
  it("gives untitled documents the first free number and titles the window", () => {
    const t = testWindow();
    const { ws } = t;
    const one = ws.newDoc();
    ws.newDoc();
    const three = ws.newDoc();
    expect(t.title).toBe("Sans titre 3 — KeluText");
    ws.disposeDoc(ws.docs[1]);
    const again = ws.newDoc();
    expect(again.untitled).toBe(2);
    expect([one.untitled, three.untitled]).toEqual([1, 3]);
    for (const doc of [...ws.docs]) ws.disposeDoc(doc);
    ws.updateWindowTitle();
    expect(t.title).toBe("KeluText");
  });

  it("shows the modified state in the title and drops it when edits are undone", async () => {
    const t = testWindow();
    const doc = t.ws.createDoc({ path: "/home/ana/notes.txt", text: "abc" });
    t.ws.activateDoc(doc.id);
    expect(t.title).toBe("notes.txt (/home/ana) — KeluText");
    type(doc.editor, "d");
    expect(doc.modified).toBe(true);
    expect(t.title).toBe("• notes.txt (/home/ana) — KeluText");
    const { undo } = await import("@codemirror/commands");
    undo(doc.editor);
    expect(doc.modified).toBe(false);
    expect(t.title).toBe("notes.txt (/home/ana) — KeluText");
  });

  it("another encoding makes the document modified and forced; back again unmodified, still forced", () => {
    const { ws } = testWindow();
    const doc = ws.createDoc({ path: "/a.txt", text: "é", encoding: "windows-1252" });
    ws.setDocMeta(doc, { encoding: "UTF-8", bom: true });
    expect([doc.modified, doc.encodingForced]).toEqual([true, true]);
    ws.setDocMeta(doc, { encoding: "windows-1252", bom: false });
    expect([doc.modified, doc.encodingForced]).toEqual([false, true]);
    ws.setDocMeta(doc, { eol: "crlf" });
    expect(doc.modified).toBe(true);
  });

  it.each([
    [LARGE_FILE_CHARS, undefined, "markdown", null],
    [LARGE_FILE_CHARS + 1, undefined, "plain", BANNERS.large],
    [LARGE_FILE_CHARS + 1, { kind: "warn" as const, text: "lossy" }, "plain", "lossy"],
  ])("a text of %i characters (request banner %o) opens as %s", (length, banner, lang, shown) => {
    const { ws } = testWindow();
    const doc = ws.createDoc({ path: "/big.md", text: "a".repeat(length), banner });
    expect(doc.lang).toBe(lang);
    expect(doc.banner?.text ?? null).toBe(shown);
  });

  it("detects the indentation, or takes the preferences, and keeps the width within 1..16", () => {
    const t = testWindow();
    expect(t.ws.createDoc({ path: null, text: "a\n\tb\n\tc\n" }).indent).toEqual({ tabs: true, width: 4 });
    expect(t.ws.createDoc({ path: null, text: "a\n  b\n    c\n" }).indent).toEqual({ tabs: false, width: 2 });
    t.prefs = { ...t.prefs, detectIndent: false, indentWithTabs: true, indentWidth: 8 };
    expect(t.ws.createDoc({ path: null, text: "a\n  b\n" }).indent).toEqual({ tabs: true, width: 8 });
  });

  it("defaults the line ending by platform", () => {
    expect(testWindow().ws.createDoc({ path: null, text: "" }).eol).toBe("lf");
    expect(testWindow({ platform: () => "windows" }).ws.createDoc({ path: null, text: "" }).eol).toBe("crlf");
  });

  it("says why a change that would pass the editor's limit is not applied, once while it shows", async () => {
    const shown: string[] = [];
    let close = () => {};
    const t = testWindow({
      showMessage: (title, body) => {
        shown.push(`${title}: ${String(body)}`);
        return new Promise((done) => (close = () => done("ok")));
      },
    });
    const doc = t.ws.newDoc();
    type(doc.editor, "abc");
    // 900 million characters whose pieces the text shares, as a paste of a copy of itself would.
    let big = Text.of(Array.from({ length: 900 }, () => "x".repeat(999)));
    for (let i = 0; i < 10; i++) big = big.append(big);
    const paste = () => doc.editor.dispatch({ changes: { from: 3, insert: big }, userEvent: "input.paste" });
    paste();
    paste();
    expect(doc.editor.state.doc.toString()).toBe("abc");
    expect(shown).toEqual([`Modification impossible: ${TOO_LONG_EDIT}`]);
    expect(TOO_LONG_EDIT).toBe(
      "Cette modification rendrait le texte trop volumineux pour l'éditeur de KeluText, qui affiche au plus 900 millions de caractères : elle n'a pas été appliquée.",
    );
    close();
    await Promise.resolve();
    await Promise.resolve();
    paste();
    expect(shown).toHaveLength(2);
  });

  it("keeps a flash until four seconds after its first showing", () => {
    vi.useFakeTimers();
    const { ws } = testWindow();
    ws.flash("Enregistré");
    vi.advanceTimersByTime(3000);
    ws.flash("Enregistré");
    vi.advanceTimersByTime(1000);
    expect(ws.flashText).toBeNull();
    ws.flash("A");
    vi.advanceTimersByTime(2000);
    ws.flash("B");
    vi.advanceTimersByTime(2000);
    expect(ws.flashText).toBe("B");
  });

  it("only the shown document has a view; a hidden one keeps its text, selection, history and settings", async () => {
    const t = testWindow();
    const a = t.ws.createDoc({ path: "/a.txt", text: "un\ndeux" });
    t.ws.activateDoc(a.id);
    a.editor.dispatch({ selection: { anchor: 5 } });
    type(a.editor, " trois");
    const b = t.ws.newDoc();
    const editors = () => t.ws.hooks.editors().querySelectorAll(".cm-editor");
    expect([a.editor.view, b.editor.view?.dom.parentElement]).toEqual([null, b.host]);
    expect(editors()).toHaveLength(1);
    // Edits, undo and settings reach the hidden document's state and its flags.
    type(a.editor, "!");
    t.ws.setDocLanguage(a, "python");
    const { undo } = await import("@codemirror/commands");
    undo(a.editor);
    undo(a.editor);
    expect([a.editor.state.doc.toString(), a.modified]).toEqual(["un\ndeux", false]);
    type(a.editor, "?");
    await vi.waitFor(() => expect(languageCompartment.get(a.editor.state)).not.toEqual([]), { timeout: 15000 });
    t.ws.activateDoc(a.id);
    expect([b.editor.view, a.editor.view?.state.doc.toString(), a.editor.view?.state.selection.main.head]).toEqual([
      null,
      "un\ndeux?",
      5,
    ]);
    expect(t.title).toBe("• a.txt (/) — KeluText");
    expect(a.host.querySelector(".cm-content")?.textContent).toBe("undeux?");
    t.ws.disposeDoc(a);
    expect(editors()).toHaveLength(0);
  });

  it("a colouring still loading when its document is hidden reaches the hidden document", async () => {
    const t = testWindow();
    const doc = t.ws.createDoc({ path: "/a.rs", text: "fn main() {}" });
    t.ws.activateDoc(doc.id);
    t.ws.newDoc();
    expect(doc.editor.view).toBeNull();
    await vi.waitFor(() => expect(languageCompartment.get(doc.editor.state)).not.toEqual([]), { timeout: 15000 });
  });

  it("a language chosen by hand replaces the detected one once loaded", async () => {
    const { ws } = testWindow();
    const doc = ws.createDoc({ path: "/a.txt", text: "x = 1" });
    ws.setDocLanguage(doc, "python");
    expect([doc.lang, doc.langAuto]).toEqual(["python", false]);
    // A language chunk may take a while to import on a loaded machine.
    await vi.waitFor(() => expect(languageCompartment.get(doc.editor.state)).not.toEqual([]), { timeout: 15000 });
  });
});
