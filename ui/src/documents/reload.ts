// Reading an open document's file again, and watching the window's files on disk.
import { type FileStat, type ReadResult, toAppError } from "../backend";
import { replaceKeepingCursor, sameDoc } from "../editor/editor";
import { encodingLabel } from "../encodings";
import {
  DELETED_BANNER,
  type Doc,
  changedBanner,
  docTitle,
  metaKey,
  sameStat,
  tooLongForEditor,
} from "./doc";
import type { Workspace } from "./workspace";

/** Period of the disk check, in milliseconds. */
export const POLL_MS = 2000;

function askReload(ws: Workspace, doc: Doc): Promise<boolean> {
  return ws.hooks
    .ask("Recharger", `Abandonner vos modifications de « ${docTitle(doc)} » et relire le fichier sur le disque ?`, [
      { label: "Recharger", value: "reload", kind: "danger" },
      { label: "Annuler", value: "cancel" },
    ])
    .then((answer) => answer === "reload");
}

/**
 * Reads the file again into its document. `encoding` reopens it with that encoding; without
 * it a forced encoding is kept, else the native side detects again. `confirm` false skips the
 * question about unsaved changes (the changed-file banner has already warned about them).
 */
export async function reloadDoc(
  ws: Workspace,
  doc: Doc,
  encoding?: string,
  confirm = true,
): Promise<void> {
  const path = doc.path;
  if (path === null) return;
  if (confirm && doc.modified && !(await askReload(ws, doc))) return;
  if (!ws.isOpen(doc) || doc.path !== path) return;
  const sent = encoding ?? (doc.encodingForced ? doc.encoding : null);
  const before = doc.editor.state.doc;
  let r: ReadResult;
  try {
    r = await ws.backend.readText(path, sent, true);
  } catch (rejection) {
    await ws.hooks.showMessage("Rechargement impossible", toAppError(rejection).message);
    return;
  }
  if (!ws.isOpen(doc) || doc.path !== path) return;
  const tooLong = tooLongForEditor(path, r.text, r.stat.size);
  if (tooLong !== null) {
    await ws.hooks.showMessage("Rechargement impossible", tooLong);
    return;
  }
  // Typed while the file was read: those edits were never warned about.
  if (!sameDoc(before, doc.editor.state.doc) && !(await askReload(ws, doc))) return;
  if (!ws.isOpen(doc)) return;
  replaceKeepingCursor(doc.editor.view ?? doc.editor, r.text);
  doc.encoding = r.encoding;
  doc.bom = r.bom;
  doc.eol = r.eol;
  doc.encodingForced = sent !== null;
  doc.saved = doc.editor.state.doc;
  doc.savedMeta = metaKey(doc);
  doc.modified = false;
  doc.missing = false;
  doc.stat = r.stat;
  doc.knownStat = r.stat;
  doc.readonly = r.readonly;
  doc.banner = r.lossy
    ? { kind: "warn", text: `Certains octets ne sont pas valides en ${encodingLabel(r.encoding, r.bom)} (affichés « � »).` }
    : null;
  ws.updateWindowTitle();
  ws.rerender();
  ws.flash(encoding !== undefined ? `Rouvert en ${encodingLabel(r.encoding, r.bom)}` : "Fichier rechargé");
}

/** What the disk says of one document, against its stat at the moment the answer arrives. */
function applyStat(doc: Doc, now: FileStat): boolean {
  const old = doc.stat;
  if (!old || sameStat(old, now)) return false;
  if (!now.exists) {
    doc.missing = true;
    doc.stat = now;
    doc.banner = DELETED_BANNER;
    return true;
  }
  doc.stat = now;
  doc.missing = false;
  doc.banner = changedBanner(doc.modified);
  return true;
}

/**
 * Drops the document's banner. "Ignorer" on the changed banner also takes the file as it now
 * is for the one the document stands for, so a save no longer asks about that change.
 */
export function dismissBanner(ws: Workspace, doc: Doc): void {
  if (doc.banner?.kind === "changed") doc.knownStat = doc.stat;
  doc.banner = null;
  ws.rerender();
}

/** One check of every watched file of the window, in a single call. */
export async function checkDisk(ws: Workspace): Promise<void> {
  const watched = ws.docs.filter((doc) => doc.path !== null && doc.stat !== null);
  if (watched.length === 0) return;
  const paths = watched.map((doc) => doc.path!);
  const asked = watched.map((doc) => doc.stat);
  let stats: FileStat[];
  try {
    stats = await ws.backend.statFiles(paths);
  } catch {
    return;
  }
  let changed = false;
  watched.forEach((doc, i) => {
    // A document closed or saved under another name meanwhile is not this path's any more; one
    // saved or read again meanwhile knows a state that this answer may be older than.
    if (!ws.isOpen(doc) || doc.path !== paths[i] || doc.stat !== asked[i] || !stats[i]) return;
    if (applyStat(doc, stats[i])) changed = true;
  });
  if (!changed) return;
  ws.updateWindowTitle();
  ws.rerender();
}
