import { describe, expect, it } from "vitest";
import type { FileStat } from "../backend";
import type { EditorTarget } from "../editor/editor";
import { openPath } from "./open";
import { printDoc } from "./print";
import { checkDisk, reloadDoc } from "./reload";
import { saveDoc } from "./save";
import { type TestWindow, readResult, testWindow } from "./workspace.testing";

const type = (view: EditorTarget, text: string) =>
  view.dispatch({ changes: { from: view.state.doc.length, insert: text } });
const CHANGED = "Le fichier a été modifié par un autre programme. Recharger ?";
const DELETED = "Le fichier a été supprimé ou déplacé sur le disque. Enregistrez pour le recréer.";
const at = (mtime: number, size = 3): FileStat => ({ exists: true, mtime, size });
const GONE: FileStat = { exists: false, mtime: 0, size: 0 };

async function opened(t: TestWindow, path: string, changes = {}) {
  const opening = openPath(t.ws, path);
  (await t.next("readText")).resolve(readResult("abc", { stat: at(1000), ...changes }));
  const doc = (await opening)!;
  (await t.next("recent")).resolve([path]);
  return doc;
}

describe("the disk check", () => {
  it.each([
    // [stat before, edited, answered stat, banner text, missing]
    ["changed, unmodified", at(1000), false, at(2000), CHANGED, false],
    ["changed, modified", at(1000), true, at(1000, 9), `${CHANGED} (vos modifications seraient perdues)`, false],
    ["deleted", at(1000), false, GONE, DELETED, true],
    ["time stamp only", at(1000), false, at(1001), CHANGED, false],
    ["a never-read file appears", GONE, false, at(5), CHANGED, false],
    ["unchanged", at(1000), false, at(1000), null, false],
    ["still gone", GONE, false, GONE, null, false],
  ] as const)("%s", async (_, before, edited, now, banner, missing) => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    doc.stat = before;
    if (edited) type(doc.editor, "x");
    const checking = checkDisk(t.ws);
    const call = await t.next("statFiles");
    expect(call.args).toEqual([["/a.txt"]]);
    call.resolve([now]);
    await checking;
    expect(doc.banner?.text ?? null).toBe(banner);
    expect(doc.missing).toBe(missing);
    if (missing) expect(t.title).toBe("• a.txt (/) — KeluText");
  });

  it("checks every watched file in one call, against the stat and path current at the answer", async () => {
    const t = testWindow();
    const a = await opened(t, "/a.txt");
    t.ws.newDoc();
    const b = await opened(t, "/b.txt");
    const checking = checkDisk(t.ws);
    const call = await t.next("statFiles");
    expect(call.args).toEqual([["/a.txt", "/b.txt"]]);
    a.stat = at(3000); // a save answered meanwhile
    b.path = "/c.txt"; // and a save under another name
    call.resolve([at(3000), GONE]);
    await checking;
    expect([a.banner, b.banner, b.missing]).toEqual([null, null, false]);
  });

  it("an answer older than a save or a reload that came meanwhile changes nothing", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    for (const meanwhile of ["save", "reload"]) {
      const checking = checkDisk(t.ws);
      const call = await t.next("statFiles");
      if (meanwhile === "save") {
        type(doc.editor, "x");
        const saving = saveDoc(t.ws, doc);
        t.disk = () => [doc.knownStat!];
        (await t.next("writeText")).resolve(at(3000, 4));
        await saving;
        t.disk = null;
      } else {
        const reloading = reloadDoc(t.ws, doc);
        (await t.next("readText")).resolve(readResult("abc", { stat: at(4000) }));
        await reloading;
      }
      const known = doc.stat;
      call.resolve([at(1000)]); // the file before the save or the reload
      await checking;
      expect([meanwhile, doc.banner, doc.stat, doc.knownStat]).toEqual([meanwhile, null, known, known]);
    }
  });

  it("keeps the changed banner's wording in step with the document's edits", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    const checking = checkDisk(t.ws);
    (await t.next("statFiles")).resolve([at(2000)]);
    await checking;
    type(doc.editor, "x");
    expect(doc.banner?.text).toBe(`${CHANGED} (vos modifications seraient perdues)`);
    doc.editor.dispatch({ changes: { from: 3, to: 4 } });
    expect(doc.banner?.text).toBe(CHANGED);
  });
});

describe("reloading", () => {
  it.each([
    // [forced before, given encoding, encoding sent, forced after, flash]
    [false, undefined, null, false, "Fichier rechargé"],
    [true, undefined, "windows-1252", true, "Fichier rechargé"],
    [false, "KOI8-R", "KOI8-R", true, "Rouvert en KOI8-R"],
  ])("forced %s, asked %s: sends %s", async (forced, given, sent, forcedAfter, flash) => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt", { encoding: "windows-1252" });
    doc.encodingForced = forced;
    const reloading = reloadDoc(t.ws, doc, given);
    const read = await t.next("readText");
    expect(read.args).toEqual(["/a.txt", sent, true]);
    read.resolve(readResult("new", { encoding: sent ?? "UTF-8" }));
    await reloading;
    expect(doc.editor.state.doc.toString()).toBe("new");
    expect([doc.encodingForced, doc.modified, doc.banner]).toEqual([forcedAfter, false, null]);
    expect(t.ws.flashText).toBe(flash);
  });

  it("asks before dropping edits, unless the changed banner already warned", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    type(doc.editor, "x");
    await reloadDoc(t.ws, doc); // answered "cancel"
    expect(t.shown).toEqual([
      "Recharger: Abandonner vos modifications de « a.txt » et relire le fichier sur le disque ?",
    ]);
    const reloading = reloadDoc(t.ws, doc, undefined, false);
    (await t.next("readText")).resolve(readResult("disk"));
    await reloading;
    expect(doc.editor.state.doc.toString()).toBe("disk");
    expect(t.shown).toHaveLength(1);
  });

  it("a document hidden while its file was read again takes the new text, its cursor on the same line", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt", { text: "un\ndeux\ntrois" });
    doc.editor.dispatch({ selection: { anchor: 6 } });
    const reloading = reloadDoc(t.ws, doc);
    const read = await t.next("readText");
    t.ws.newDoc();
    read.resolve(readResult("1\n2345678\n3"));
    await reloading;
    expect([doc.editor.view, doc.editor.state.doc.toString(), doc.editor.state.selection.main.head]).toEqual([
      null,
      "1\n2345678\n3",
      5,
    ]);
    expect([doc.modified, doc.saved]).toEqual([false, doc.editor.state.doc]);
  });

  it("asks when the text changed while the file was read", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt");
    const reloading = reloadDoc(t.ws, doc, undefined, false);
    const read = await t.next("readText");
    type(doc.editor, "typed");
    read.resolve(readResult("disk"));
    await reloading;
    expect(t.shown).toHaveLength(1);
    expect(doc.editor.state.doc.toString()).toBe("abctyped");
  });

  it("a failed reload leaves the document as it was; a lossy one shows its banner", async () => {
    const t = testWindow();
    const doc = await opened(t, "/a.txt", { readonly: true });
    const banner = doc.banner;
    const failing = reloadDoc(t.ws, doc);
    (await t.next("readText")).reject({ code: "notfound", message: "« /a.txt » est introuvable." });
    await failing;
    expect([doc.editor.state.doc.toString(), doc.banner]).toEqual(["abc", banner]);
    expect(t.shown).toEqual(["Rechargement impossible: « /a.txt » est introuvable."]);
    const lossy = reloadDoc(t.ws, doc);
    (await t.next("readText")).resolve(readResult("�", { lossy: true, encoding: "UTF-16LE", bom: false }));
    await lossy;
    expect(doc.banner?.text).toBe("Certains octets ne sont pas valides en UTF-16 LE sans BOM (affichés « � »).");
  });
});

describe("printing", () => {
  it("fills the print area with the title and the text, tabs at the document's width", async () => {
    const area = document.createElement("div");
    area.id = "print-area";
    document.body.append(area);
    const t = testWindow();
    const doc = t.ws.newDoc();
    t.ws.newDoc();
    type(doc.editor, "\tligne");
    const printing = printDoc(t.ws, doc);
    (await t.next("printPage")).reject("Aucune imprimante.");
    await printing;
    expect(area.querySelector(".print-title")?.textContent).toBe("Sans titre");
    expect(area.querySelector("pre")?.textContent).toBe("\tligne");
    expect(area.querySelector("pre")?.style.tabSize).toBe("4");
    expect(t.shown).toEqual(["Impression impossible: Aucune imprimante."]);
    area.remove();
  });
});
