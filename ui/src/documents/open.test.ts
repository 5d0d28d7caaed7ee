import { describe, expect, it } from "vitest";
import type { EditorTarget } from "../editor/editor";
import { BANNERS } from "./doc";
import { openPath, openPaths, readBanner, showOpenDialog } from "./open";
import { readResult, testWindow, tick } from "./workspace.testing";

const type = (view: EditorTarget, text: string) =>
  view.dispatch({ changes: { from: 0, insert: text } });

describe("opening a path", () => {
  it("replaces a blank current document and adds the path to the recent list", async () => {
    const t = testWindow();
    t.ws.newDoc();
    const opening = openPath(t.ws, "/home/ana/notes.md");
    (await t.next("readText")).resolve(readResult("# Titre\n"));
    const doc = await opening;
    expect(t.ws.docs).toEqual([doc]);
    expect(doc).toMatchObject({ lang: "markdown", modified: false, banner: null, untitled: 0 });
    const recent = await t.next("recent");
    expect(recent.args).toEqual([{ add: "/home/ana/notes.md" }]);
    recent.resolve(["/home/ana/notes.md", "/old.txt"]);
    await tick();
    expect(t.ws.recent).toEqual(["/home/ana/notes.md", "/old.txt"]);
  });

  it("looks at the current document when the read answers, not when it began", async () => {
    const t = testWindow();
    const blank = t.ws.newDoc();
    const opening = openPath(t.ws, "/a.txt");
    type(blank.editor, "typed meanwhile");
    (await t.next("readText")).resolve(readResult("a"));
    await opening;
    expect(t.ws.docs.map((d) => d.path)).toEqual([null, "/a.txt"]);
  });

  it("a path opened twice at once gives one document, made current", async () => {
    const t = testWindow();
    const first = openPath(t.ws, "/a.txt");
    const second = openPath(t.ws, "/a.txt");
    const [readA, readB] = [await t.next("readText"), await t.next("readText")];
    readA.resolve(readResult("a"));
    const doc = await first;
    t.ws.newDoc();
    readB.resolve(readResult("a"));
    expect(await second).toBe(doc);
    expect(t.ws.docs.filter((d) => d.path === "/a.txt")).toHaveLength(1);
    expect(t.ws.currentId).toBe(doc?.id);
    expect(await openPath(t.ws, "/a.txt")).toBe(doc);
  });

  it.each([
    [{ lossy: true, mixed_eol: true, readonly: true, encoding: "windows-1252" }, "warn", "Certains octets ne sont pas valides en Windows-1252 : ils sont affichés « � » et seraient perdus à l'enregistrement. Essayez Outils → Rouvrir avec l'encodage."],
    [{ mixed_eol: true, readonly: true, eol: "crlf" as const }, "warn", "Fins de ligne mélangées : elles seront enregistrées en CRLF."],
    [{ readonly: true }, "info", BANNERS.readonly],
  ])("the banner of %o", (changes, kind, text) => {
    expect(readBanner(readResult("x", changes))).toEqual({ kind, text });
  });

  it("asks before a large file and reads it again with force", async () => {
    const t = testWindow();
    t.answers.push("open");
    const opening = openPath(t.ws, "/big.log");
    (await t.next("readText")).reject({ code: "large", message: "« /big.log » fait 60 Mo." });
    const forced = await t.next("readText");
    expect(forced.args).toEqual(["/big.log", null, true]);
    forced.resolve(readResult("log"));
    expect((await opening)?.path).toBe("/big.log");
    expect(t.shown).toEqual(["Fichier volumineux: « /big.log » fait 60 Mo. Ouvrir quand même ?"]);

    const refused = openPath(t.ws, "/big2.log");
    (await t.next("readText")).reject({ code: "large", message: "Trop gros." });
    expect(await refused).toBeNull();
  });

  it.each([
    ["binary", {}, "Ouverture impossible: « data.bin » n'est pas un fichier texte (fichier binaire) : KeluText ne peut pas l'ouvrir."],
    ["folder", {}, "Ouverture impossible: native words"],
    ["permission", {}, "Ouverture impossible: native words"],
    ["notfound", { recent: true }, "Fichier introuvable: « /x/data.bin » n'existe plus : il est retiré des fichiers récents."],
  ])("a %s refusal (options %o) shows its message and opens nothing", async (code, options, shown) => {
    const t = testWindow();
    const opening = openPath(t.ws, "/x/data.bin", options);
    (await t.next("readText")).reject({ code, message: "native words" });
    expect(await opening).toBeNull();
    expect(t.ws.docs).toEqual([]);
    expect(t.shown).toEqual([shown]);
    if (code === "notfound") expect((await t.next("recent")).args).toEqual([{ remove: "/x/data.bin" }]);
  });

  it("a missing path from a launch becomes a new empty document, not a recent entry", async () => {
    const t = testWindow();
    const opening = openPath(t.ws, "/new.txt");
    (await t.next("readText")).reject({ code: "notfound", message: "absent" });
    const doc = await opening;
    expect(doc).toMatchObject({ path: "/new.txt", banner: { kind: "info", text: BANNERS.newFile } });
    expect(doc?.stat).toEqual({ exists: false, mtime: 0, size: 0 });
    await tick();
    expect(t.calls.map((c) => c.command)).toEqual([]);
  });

  it("a plain-text rejection counts as an input/output failure", async () => {
    const t = testWindow();
    const opening = openPath(t.ws, "/a.txt");
    (await t.next("readText")).reject("Le pont vers l'application est indisponible.");
    await opening;
    expect(t.shown).toEqual(["Ouverture impossible: Le pont vers l'application est indisponible."]);
  });
});

describe("opening several paths", () => {
  it("opens them in order and ends with one blank document when all failed", async () => {
    const t = testWindow();
    const opening = openPaths(t.ws, ["/a.bin", "/b.bin"]);
    const a = await t.next("readText");
    expect(t.calls).toEqual([]);
    a.reject({ code: "binary", message: "" });
    (await t.next("readText")).reject({ code: "binary", message: "" });
    await opening;
    expect(t.ws.docs).toHaveLength(1);
    expect(t.ws.docs[0].path).toBeNull();
  });

  it("shows the last one opened; the others wait in their tabs and get a view when shown", async () => {
    const t = testWindow();
    t.ws.newDoc();
    const opening = openPaths(t.ws, ["/a.txt", "/b.txt", "/c.txt", "/d.bin"]);
    for (const text of ["a", "b", "c"]) (await t.next("readText")).resolve(readResult(text));
    const last = await t.next("readText");
    const [a, b, c] = t.ws.docs;
    expect(t.ws.docs.map((d) => d.path)).toEqual(["/a.txt", "/b.txt", "/c.txt"]);
    // The first took the blank document's place; the next wait behind it.
    expect(t.ws.currentId).toBe(a.id);
    expect([a, b, c].map((d) => d.editor.view !== null)).toEqual([true, false, false]);
    last.reject({ code: "binary", message: "" });
    await opening;
    expect(t.ws.currentId).toBe(c.id);
    expect([a, b, c].map((d) => d.editor.view !== null)).toEqual([false, false, true]);
    t.ws.activateDoc(b.id);
    expect(b.editor.view?.state.doc.toString()).toBe("b");
  });

  it("the dialog's choice is opened; a cancel or a failing dialog opens nothing", async () => {
    const t = testWindow();
    const cancelled = showOpenDialog(t.ws);
    const dialog = await t.next("openDialog");
    expect(dialog.args[0]).toMatchObject({
      title: "Ouvrir",
      multiple: true,
      defaultPath: "/home/ana/Documents",
      filters: [{ name: "Tous les fichiers", extensions: ["*"] }, { name: "Fichiers texte" }],
    });
    dialog.resolve(null);
    await cancelled;
    const failing = showOpenDialog(t.ws);
    (await t.next("openDialog")).reject("no dialog");
    await failing;
    expect(t.ws.docs).toEqual([]);

    const chosen = showOpenDialog(t.ws);
    (await t.next("openDialog")).resolve("/home/ana/a.txt");
    (await t.next("readText")).resolve(readResult("a"));
    await chosen;
    expect(t.ws.currentDoc()?.path).toBe("/home/ana/a.txt");
  });
});
