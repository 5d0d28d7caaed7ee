// Writing documents to disk.
import type { Text } from "@codemirror/state";
import { type FileStat, toAppError } from "../backend";
import { sameDoc, setLanguage, textOf } from "../editor/editor";
import { defaultExtension, detectLanguage } from "../languages";
import { type Doc, docTitle, metaKey, needsSave } from "./doc";
import { addRecent, defaultFolder } from "./recent";
import { confirmOverwrite, newerOnDisk } from "./overwrite";
import type { Workspace } from "./workspace";

/** What one write put on disk: the text object and the settings it was written with. */
interface Written {
  text: Text;
  meta: string;
}

/** What a guarded write answers instead of writing when the file changed since it was known. */
const NEWER_ON_DISK = Symbol("newer on disk");

// At most one write per document: a save asked while one runs waits for it, then writes the
// text of that moment, so an older write can never land after a newer one.
const writes = new WeakMap<Doc, Promise<unknown>>();

function oneWriteAtATime<T>(doc: Doc, write: () => Promise<T>): Promise<T> {
  const before = writes.get(doc) ?? Promise.resolve();
  const next = before.then(write, write);
  writes.set(doc, next.catch(() => undefined));
  return next;
}

async function proposedPath(ws: Workspace, doc: Doc): Promise<string> {
  if (doc.path !== null) return doc.path;
  const folder = await defaultFolder(ws);
  const name = `${docTitle(doc)}.${defaultExtension(doc.lang)}`;
  return folder === "" ? name : ws.hooks.joinPath(folder, name).catch(() => `${folder}/${name}`);
}

async function askTarget(ws: Workspace, doc: Doc, as: boolean): Promise<string | null> {
  const defaultPath = await proposedPath(ws, doc);
  try {
    return await ws.hooks.saveDialog({ title: as ? "Enregistrer sous" : "Enregistrer", defaultPath });
  } catch {
    return null;
  }
}

/** Writes the document; true when it is on disk. `as` asks for a new path. */
export async function saveDoc(ws: Workspace, doc: Doc, as = false): Promise<boolean> {
  let target = doc.path;
  // A path chosen in the save dialog was confirmed there, overwriting included.
  let guardNewer = true;
  if (target === null || as) {
    target = await askTarget(ws, doc, as);
    if (target === null || !ws.isOpen(doc)) return false;
    guardNewer = false;
  }
  const path = target;
  for (;;) {
    let outcome: "written" | typeof NEWER_ON_DISK;
    try {
      outcome = await oneWriteAtATime(doc, async () => {
        // Checked after any earlier write of this document has answered and been taken in, so
        // against the file state that write left, never as a change by someone else.
        const newer = guardNewer ? newerOnDisk(ws, doc, path) : false;
        // The text and settings of the moment the check starts, joined while it is under way.
        const written: Written = { text: doc.editor.state.doc, meta: metaKey(doc) };
        const text = textOf(written.text);
        if (await newer) return NEWER_ON_DISK;
        const stat = await ws.backend.writeText(path, text, doc.encoding, doc.bom, doc.eol);
        if (ws.isOpen(doc)) afterSave(ws, doc, path, stat, written);
        return "written";
      });
    } catch (rejection) {
      const error = toAppError(rejection);
      if (error.code === "unmappable") {
        const answer = await ws.hooks.ask(
          "Encodage",
          `${error.message} Enregistrer en UTF-8 (tous les caractères y existent) ?`,
          [
            { label: "Enregistrer en UTF-8", value: "utf8", kind: "primary" },
            { label: "Annuler", value: "cancel" },
          ],
        );
        if (answer !== "utf8" || !ws.isOpen(doc)) return false;
        doc.encoding = "UTF-8";
        doc.bom = false;
        ws.recomputeModified(doc);
        continue;
      }
      const answer = await ws.hooks.ask("Enregistrement impossible", error.message, [
        { label: "Enregistrer sous…", value: "as", kind: "primary" },
        { label: "Annuler", value: "cancel" },
      ]);
      return answer === "as" && ws.isOpen(doc) ? saveDoc(ws, doc, true) : false;
    }
    if (outcome === NEWER_ON_DISK) {
      if (!(await confirmOverwrite(ws, doc)) || !ws.isOpen(doc)) return false;
      guardNewer = false;
      continue;
    }
    if (!ws.isOpen(doc)) return true;
    void addRecent(ws, path);
    ws.updateWindowTitle();
    ws.rerender();
    ws.flash(`Enregistré : ${path}`);
    return true;
  }
}

/**
 * Brings a document up to date after a write. What was written counts as saved: keys typed
 * while the write ran keep the document modified.
 */
export function afterSave(
  ws: Workspace,
  doc: Doc,
  path: string,
  stat: FileStat,
  written: Written = { text: doc.editor.state.doc, meta: metaKey(doc) },
): void {
  const moved = path !== doc.path;
  doc.path = path;
  doc.untitled = 0;
  doc.saved = written.text;
  doc.savedMeta = written.meta;
  doc.modified = !sameDoc(doc.editor.state.doc, written.text) || metaKey(doc) !== written.meta;
  doc.missing = false;
  doc.stat = stat;
  doc.knownStat = stat;
  doc.readonly = false;
  if (doc.banner?.kind !== "warn") doc.banner = null;
  if (moved && doc.langAuto) {
    const lang = detectLanguage(path, doc.editor.state.doc.line(1).text);
    if (lang !== doc.lang) {
      doc.lang = lang;
      void setLanguage(doc.editor, lang);
      ws.hooks.configureChecker(doc);
    }
  }
}

/** Saves every document that needs it, in tab order; stops at the first that is not saved. */
export async function saveAllDocs(ws: Workspace): Promise<void> {
  for (const doc of [...ws.docs]) {
    if (!ws.isOpen(doc) || !needsSave(doc)) continue;
    if (!(await saveDoc(ws, doc))) return;
  }
}
