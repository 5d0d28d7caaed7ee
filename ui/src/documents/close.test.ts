import { describe, expect, it } from "vitest";
import { closeDoc, closeThisWindow, confirmCloseDoc } from "./close";
import { openPath } from "./open";
import { opened, stat, testWindow, type } from "./save.testing";

describe("closing", () => {
  it.each([
    // [tab closed, current before, current after]
    [1, 1, 2],
    [2, 2, 1],
    [0, 2, 2],
  ])("closing tab %i with tab %i current leaves tab %i current", async (closed, current, after) => {
    const t = testWindow();
    const docs = [t.ws.newDoc(), t.ws.newDoc(), t.ws.newDoc()];
    t.ws.activateDoc(docs[current].id);
    await closeDoc(t.ws, docs[closed]);
    const left = docs.filter((_, i) => i !== closed);
    expect(t.ws.currentId).toBe(docs[after].id);
    expect(t.ws.docs).toEqual(left);
  });

  it("a tab that needs saving is made current for its question; closing the only tab leaves a blank one", async () => {
    const t = testWindow();
    const [a, b] = [t.ws.newDoc(), t.ws.newDoc()];
    type(a.editor, "x");
    t.answers.push("discard");
    await closeDoc(t.ws, a);
    expect(t.shown).toEqual([
      "Enregistrer les modifications ?: Enregistrer les modifications apportées à « Sans titre » avant de fermer ? Sinon, elles seront perdues.",
    ]);
    expect(t.ws.currentId).toBe(b.id);
    await closeDoc(t.ws, b);
    expect(t.ws.docs).toHaveLength(1);
    expect(t.ws.docs[0].untitled).toBe(1);
  });

  it("asks the deletion question for a missing unmodified file; a new empty file closes silently", async () => {
    const t = testWindow();
    const doc = await opened(t, "/gone.txt");
    doc.missing = true;
    await confirmCloseDoc(t.ws, doc);
    expect(t.shown[0]).toBe(
      "Enregistrer les modifications ?: « gone.txt » a été supprimé ou déplacé sur le disque. L'enregistrer de nouveau avant de fermer ?",
    );
    const fresh = openPath(t.ws, "/new.txt");
    (await t.next("readText")).reject({ code: "notfound", message: "" });
    expect(await confirmCloseDoc(t.ws, (await fresh)!)).toBe(true);
  });

  it("asks again when keys were typed while the close-save wrote", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    type(doc.editor, "1");
    t.answers.push("save", "discard");
    const closing = confirmCloseDoc(t.ws, doc);
    const write = await t.next("writeText");
    type(doc.editor, "2");
    write.resolve(stat());
    expect(await closing).toBe(true);
    expect(t.shown).toHaveLength(2);
  });

  it("the window closes after every answer; Annuler keeps it with its documents", async () => {
    const t = testWindow();
    const docs = [t.ws.newDoc(), t.ws.newDoc(), t.ws.newDoc()];
    docs.forEach((d) => type(d.editor, "x"));
    t.answers.push("discard", "cancel");
    expect(await closeThisWindow(t.ws)).toBe(false);
    expect([t.ws.docs.length, t.ws.closing]).toEqual([3, false]);

    t.answers.push("discard", "discard", "discard");
    const closing = closeThisWindow(t.ws);
    expect(closeThisWindow(t.ws)).toBe(closing);
    (await t.next("destroyWindow")).resolve(undefined);
    expect(await closing).toBe(true);
    expect(t.ws.closing).toBe(true);
    expect(t.shown).toHaveLength(5);
  });

  it("a document that arrives while the window settles keeps it open; one edited after its answer is asked again", async () => {
    const t = testWindow();
    const [a, b] = [t.ws.newDoc(), t.ws.newDoc()];
    type(a.editor, "x");
    type(b.editor, "x");
    const asked: string[] = [];
    t.ws.hooks.ask = async () => {
      asked.push(t.ws.currentDoc()!.id === a.id ? "a" : "b");
      // While b's question is shown, the user types into a, already answered.
      if (asked.length === 2) type(a.editor, "y");
      return "discard";
    };
    const closing = closeThisWindow(t.ws);
    (await t.next("destroyWindow")).resolve(undefined);
    await closing;
    expect(asked).toEqual(["a", "b", "a"]);

    const u = testWindow();
    const doc = u.ws.newDoc();
    type(doc.editor, "x");
    u.ws.hooks.ask = async () => {
      u.ws.newDoc();
      return "discard";
    };
    expect(await closeThisWindow(u.ws)).toBe(false);
  });

  it("launched paths taken but not shown yet keep the window open", async () => {
    const t = testWindow();
    t.ws.newDoc();
    t.ws.launchesOpening = 1;
    expect(await closeThisWindow(t.ws)).toBe(false);
    expect(t.ws.closing).toBe(false);
  });
});
