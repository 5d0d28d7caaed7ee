import { describe, expect, it } from "vitest";
import { BANNERS } from "./doc";
import { checkDisk, dismissBanner } from "./reload";
import { closeThisWindow } from "./close";
import { saveAllDocs, saveDoc } from "./save";
import { GONE, opened, stat, testWindow, type } from "./save.testing";
import { testWindow as heldWindow, tick } from "./workspace.testing";

describe("saving", () => {
  it("proposes Sans titre.txt in the default folder, then writes and flashes", async () => {
    const t = testWindow();
    const doc = t.ws.newDoc();
    type(doc.editor, "texte");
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
    type(doc.editor, "1");
    const saving = saveDoc(t.ws, doc);
    const write = await t.next("writeText");
    type(doc.editor, "2");
    write.resolve(stat());
    await saving;
    expect(write.args[1]).toBe("abc1");
    expect(doc.modified).toBe(true);
    expect(doc.saved.toString()).toBe("abc1");
  });

  it("a second save waits for the first write, then writes the newer text", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    type(doc.editor, "1");
    const first = saveDoc(t.ws, doc);
    const write1 = await t.next("writeText");
    type(doc.editor, "2");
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
    type(doc.editor, "€→");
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
    docs.forEach((d) => type(d.editor, "x"));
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
      expect(doc.editor.state.doc.toString()).toBe("abc");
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
    type(doc.editor, "1");
    const first = saveDoc(t.ws, doc);
    const write1 = await t.next("writeText");
    type(doc.editor, "2");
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
    type(doc.editor, "!");
    t.disk = () => [stat(5000)];
    t.answers.push("cancel");
    await saveAllDocs(t.ws);
    t.answers.push("save", "cancel");
    expect(await closeThisWindow(t.ws)).toBe(false);
    expect(t.shown.filter((text) => text === QUESTION)).toHaveLength(2);
    expect([t.ws.docs.length, doc.editor.state.doc.toString(), doc.modified]).toEqual([1, "abc!", true]);
    expect(t.calls.map((c) => c.command)).toEqual([]);
  });
});
