import { describe, expect, it } from "vitest";
import { BANNERS } from "./doc";
import { openPath } from "./open";
import { checkDisk, dismissBanner } from "./reload";
import { closeDoc, closeThisWindow, confirmCloseDoc, saveAllDocs, saveDoc } from "./save";
import { type TestWindow, readResult, testWindow as heldWindow, tick } from "./workspace.testing";

const GONE = { exists: false, mtime: 0, size: 0 };

/** A window whose files nobody else writes: a save's look at the disk finds what it knows. */
function testWindow(): TestWindow {
  const t = heldWindow();
  t.disk = (paths) => paths.map((path) => t.ws.docs.find((doc) => doc.path === path)?.knownStat ?? GONE);
  return t;
}

const stat = (mtime = 2000) => ({ exists: true, mtime, size: 1 });
const type = (view: import("@codemirror/view").EditorView, text: string) =>
  view.dispatch({ changes: { from: view.state.doc.length, insert: text } });

async function opened(t: TestWindow, path: string, text = "abc", changes = {}) {
  const opening = openPath(t.ws, path);
  (await t.next("readText")).resolve(readResult(text, changes));
  const doc = (await opening)!;
  (await t.next("recent")).resolve([path]);
  return doc;
}

describe("saving", () => {
  it("proposes Sans titre.txt in the default folder, then writes and flashes", async () => {
    const t = testWindow();
    const doc = t.ws.newDoc();
    type(doc.view, "texte");
    const saving = saveDoc(t.ws, doc);
    const dialog = await t.next("saveDialog");
    expect(dialog.args[0]).toEqual({ title: "Enregistrer", defaultPath: "/home/ana/Documents/Sans titre.txt" });
    dialog.resolve("/home/ana/texte.md");
    const write = await t.next("writeText");
    expect(write.args).toEqual(["/home/ana/texte.md", "texte", "UTF-8", false, "lf"]);
    write.resolve(stat());
    expect(await saving).toBe(true);
    expect(doc).toMatchObject({ path: "/home/ana/texte.md", untitled: 0, modified: false, lang: "markdown" });
    expect(t.ws.flashText).toBe("Enregistré : /home/ana/texte.md");
    expect(t.title).toBe("texte.md (/home/ana) — KeluText");
  });

  it("save as proposes the file's own path and keeps a language chosen by hand", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a/notes.txt");
    t.ws.setDocLanguage(doc, "python");
    const saving = saveDoc(t.ws, doc, true);
    const dialog = await t.next("saveDialog");
    expect(dialog.args[0]).toEqual({ title: "Enregistrer sous", defaultPath: "/a/notes.txt" });
    dialog.resolve("/a/notes.md");
    (await t.next("writeText")).resolve(stat());
    await saving;
    expect(doc.lang).toBe("python");
  });

  it("keys typed while the write runs stay unsaved", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    type(doc.view, "1");
    const saving = saveDoc(t.ws, doc);
    const write = await t.next("writeText");
    type(doc.view, "2");
    write.resolve(stat());
    await saving;
    expect(write.args[1]).toBe("abc1");
    expect(doc.modified).toBe(true);
    expect(doc.saved.toString()).toBe("abc1");
  });

  it("a second save waits for the first write, then writes the newer text", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    type(doc.view, "1");
    const first = saveDoc(t.ws, doc);
    const write1 = await t.next("writeText");
    type(doc.view, "2");
    const second = saveDoc(t.ws, doc);
    await tick();
    expect(t.calls.filter((c) => c.command === "writeText")).toEqual([]);
    write1.resolve(stat(1));
    const write2 = await t.next("writeText");
    expect(write2.args[1]).toBe("abc12");
    write2.resolve(stat(2));
    await Promise.all([first, second]);
    expect([doc.modified, doc.stat?.mtime]).toEqual([false, 2]);
  });

  it("an unmappable character offers UTF-8 and leaves the document unmodified in UTF-8", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt", "abc", { encoding: "windows-1252" });
    type(doc.view, "€→");
    t.answers.push("utf8");
    const saving = saveDoc(t.ws, doc);
    (await t.next("writeText")).reject({ code: "unmappable", message: "« → » n'existe pas en windows-1252 (ligne 1)." });
    const again = await t.next("writeText");
    expect(again.args.slice(2)).toEqual(["UTF-8", false, "lf"]);
    again.resolve(stat());
    expect(await saving).toBe(true);
    expect(t.shown).toEqual([
      "Encodage: « → » n'existe pas en windows-1252 (ligne 1). Enregistrer en UTF-8 (tous les caractères y existent) ?",
    ]);
    expect([doc.encoding, doc.bom, doc.modified]).toEqual(["UTF-8", false, false]);
  });

  it("another failure offers save as; keeps warn banners only", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt", "abc", { readonly: true });
    expect(doc.banner?.text).toBe(BANNERS.readonly);
    t.answers.push("as");
    const saving = saveDoc(t.ws, doc);
    (await t.next("writeText")).reject({ code: "permission", message: "Accès refusé." });
    (await t.next("saveDialog")).resolve("/b.txt");
    (await t.next("writeText")).resolve(stat());
    expect(await saving).toBe(true);
    expect([doc.path, doc.banner, doc.readonly]).toEqual(["/b.txt", null, false]);

    const lossy = await opened(t, "/c.txt", "x", { lossy: true });
    const kept = lossy.banner;
    const saving2 = saveDoc(t.ws, lossy);
    (await t.next("writeText")).resolve(stat());
    await saving2;
    expect(lossy.banner).toBe(kept);
  });

  it("save all stops at the first document that is not saved", async () => {
    const t = testWindow();
    const docs = [t.ws.newDoc(), t.ws.newDoc(), t.ws.newDoc()];
    docs.forEach((d) => type(d.view, "x"));
    const saving = saveAllDocs(t.ws);
    (await t.next("saveDialog")).resolve("/one.txt");
    (await t.next("writeText")).resolve(stat());
    (await t.next("saveDialog")).resolve(null);
    await saving;
    expect(docs.map((d) => d.path)).toEqual(["/one.txt", null, null]);
    expect(t.calls.map((c) => c.command)).toEqual(["recent"]);
  });
});

describe("saving over a file that changed on disk", () => {
  const QUESTION =
    "Fichier modifié sur le disque: « a.txt » a été modifié sur le disque par un autre programme. L'enregistrer maintenant remplacera cette version plus récente par la vôtre.";
  const known = { exists: true, mtime: 1000, size: 3 };

  it.each([
    // [case, state the document knows, state on disk at the save, asks]
    ["written by another program", known, { exists: true, mtime: 5000, size: 9 }, true],
    ["only its time stamp moved", known, { exists: true, mtime: 1001, size: 3 }, true],
    ["created where there was none", GONE, { exists: true, mtime: 5000, size: 9 }, true],
    ["unchanged", known, known, false],
    ["gone from disk", known, GONE, false],
  ] as const)("%s", async (_, before, onDisk, asks) => {
    for (const answer of ["cancel", "overwrite"]) {
      const t = testWindow();
      const doc = await opened(t, "/a.txt", "abc", { stat: before });
      t.disk = () => [onDisk];
      t.answers.push(answer);
      const saving = saveDoc(t.ws, doc);
      const writes = !asks || answer === "overwrite";
      if (writes) (await t.next("writeText")).resolve(stat());
      expect(await saving).toBe(writes);
      expect(t.shown).toEqual(asks ? [QUESTION] : []);
      expect(t.calls.map((c) => c.command)).toEqual(writes ? ["recent"] : []);
      expect(doc.view.state.doc.toString()).toBe("abc");
    }
  });

  it("Ignorer on the changed banner, a save or a reload makes the file's new state the known one", async () => {
    const t = heldWindow();
    const doc = await opened(t, "/a.txt", "abc", { stat: known });
    const checking = checkDisk(t.ws);
    (await t.next("statFiles")).resolve([stat(5000)]);
    await checking;
    expect(doc.banner?.kind).toBe("changed");
    dismissBanner(t.ws, doc);
    t.disk = () => [stat(5000)];
    const saving = saveDoc(t.ws, doc);
    (await t.next("writeText")).resolve(stat(6000));
    expect(await saving).toBe(true);
    expect(t.shown).toEqual([]);
    expect(doc.knownStat).toEqual(stat(6000));
  });

  it("a save waiting for the document's previous write is checked against that write", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    let onDisk = doc.knownStat!;
    t.disk = () => [onDisk];
    type(doc.view, "1");
    const first = saveDoc(t.ws, doc);
    const write1 = await t.next("writeText");
    type(doc.view, "2");
    const second = saveDoc(t.ws, doc);
    onDisk = stat(1);
    write1.resolve(onDisk);
    (await t.next("writeText")).resolve(stat(2));
    expect(await Promise.all([first, second])).toEqual([true, true]);
    expect(t.shown).toEqual([]);
  });

  it("a path chosen in the save dialog is not looked at: the dialog asked about replacing it", async () => {
    const t = heldWindow();
    const doc = await opened(t, "/a.txt");
    const saving = saveDoc(t.ws, doc, true);
    (await t.next("saveDialog")).resolve("/a.txt");
    (await t.next("writeText")).resolve(stat());
    expect(await saving).toBe(true);
  });

  it("Annuler stops save all and keeps the window open with its text", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    type(doc.view, "!");
    t.disk = () => [stat(5000)];
    t.answers.push("cancel");
    await saveAllDocs(t.ws);
    t.answers.push("save", "cancel");
    expect(await closeThisWindow(t.ws)).toBe(false);
    expect(t.shown.filter((text) => text === QUESTION)).toHaveLength(2);
    expect([t.ws.docs.length, doc.view.state.doc.toString(), doc.modified]).toEqual([1, "abc!", true]);
    expect(t.calls.map((c) => c.command)).toEqual([]);
  });
});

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
    type(a.view, "x");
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
    type(doc.view, "1");
    t.answers.push("save", "discard");
    const closing = confirmCloseDoc(t.ws, doc);
    const write = await t.next("writeText");
    type(doc.view, "2");
    write.resolve(stat());
    expect(await closing).toBe(true);
    expect(t.shown).toHaveLength(2);
  });

  it("the window closes after every answer; Annuler keeps it with its documents", async () => {
    const t = testWindow();
    const docs = [t.ws.newDoc(), t.ws.newDoc(), t.ws.newDoc()];
    docs.forEach((d) => type(d.view, "x"));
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
    type(a.view, "x");
    type(b.view, "x");
    const asked: string[] = [];
    t.ws.hooks.ask = async () => {
      asked.push(t.ws.currentDoc()!.id === a.id ? "a" : "b");
      // While b's question is shown, the user types into a, already answered.
      if (asked.length === 2) type(a.view, "y");
      return "discard";
    };
    const closing = closeThisWindow(t.ws);
    (await t.next("destroyWindow")).resolve(undefined);
    await closing;
    expect(asked).toEqual(["a", "b", "a"]);

    const u = testWindow();
    const doc = u.ws.newDoc();
    type(doc.view, "x");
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
