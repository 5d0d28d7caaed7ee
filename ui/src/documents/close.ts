// Taking documents and windows away once they are settled: a tab, this window, every window.
import type { Text } from "@codemirror/state";
import { sameDoc } from "../editor/editor";
import { type Doc, docTitle, metaKey, needsSave } from "./doc";
import { saveDoc } from "./save";
import type { Workspace } from "./workspace";

/** Asks about an unsaved document before it goes; true when it may be closed. */
export async function confirmCloseDoc(ws: Workspace, doc: Doc): Promise<boolean> {
  while (ws.isOpen(doc) && needsSave(doc)) {
    ws.activateDoc(doc.id);
    const title = docTitle(doc);
    const body =
      doc.missing && !doc.modified
        ? `« ${title} » a été supprimé ou déplacé sur le disque. L'enregistrer de nouveau avant de fermer ?`
        : `Enregistrer les modifications apportées à « ${title} » avant de fermer ? Sinon, elles seront perdues.`;
    const answer = await ws.hooks.ask("Enregistrer les modifications ?", body, [
      { label: "Enregistrer", value: "save", kind: "primary" },
      { label: "Ne pas enregistrer", value: "discard", kind: "danger" },
      { label: "Annuler", value: "cancel" },
    ]);
    if (answer === "discard") return true;
    if (answer !== "save" || !(await saveDoc(ws, doc))) return false;
    // Typed while the write ran: those keys are not on disk yet, so ask again.
  }
  return true;
}

export async function closeDoc(ws: Workspace, doc: Doc): Promise<void> {
  if (!(await confirmCloseDoc(ws, doc)) || !ws.isOpen(doc)) return;
  const position = ws.docs.indexOf(doc);
  const wasCurrent = doc.id === ws.currentId;
  ws.disposeDoc(doc);
  if (ws.docs.length === 0) {
    ws.newDoc();
  } else if (wasCurrent) {
    ws.activateDoc(ws.docs[Math.min(position, ws.docs.length - 1)].id);
  } else {
    ws.rerender();
  }
}

/** The state a document was in when the user chose not to save it. */
interface Discarded {
  text: Text;
  meta: string;
  missing: boolean;
}

const untouched = (doc: Doc, d: Discarded | undefined) =>
  d !== undefined && sameDoc(doc.editor.state.doc, d.text) && metaKey(doc) === d.meta && doc.missing === d.missing;

// One close flow per window: a second request while one runs is ignored.
const closing = new WeakMap<Workspace, Promise<boolean>>();

/** Settles every document, then destroys the window; true when it was destroyed. */
export function closeThisWindow(ws: Workspace): Promise<boolean> {
  const running = closing.get(ws);
  if (running) return running;
  const flow = settleAndDestroy(ws).finally(() => closing.delete(ws));
  closing.set(ws, flow);
  return flow;
}

async function settleAndDestroy(ws: Workspace): Promise<boolean> {
  const settled = new Set(ws.docs);
  const discarded = new Map<Doc, Discarded>();
  for (;;) {
    // Documents that arrived meanwhile (a launch, a drop) keep the window open.
    if (ws.docs.some((doc) => !settled.has(doc))) return false;
    const pending = ws.docs.find((doc) => needsSave(doc) && !untouched(doc, discarded.get(doc)));
    if (!pending) break;
    if (!(await confirmCloseDoc(ws, pending))) return false;
    if (ws.isOpen(pending) && needsSave(pending)) {
      discarded.set(pending, {
        text: pending.editor.state.doc,
        meta: metaKey(pending),
        missing: pending.missing,
      });
    }
  }
  await ws.hooks.flushPrefs().catch(() => undefined);
  ws.closing = true;
  // From here on launches stay queued, and the native side passes them on once the window is
  // gone; those taken before keep the window open, as documents that arrived meanwhile do.
  if (ws.launchesOpening > 0 || ws.docs.some((doc) => !settled.has(doc))) {
    ws.closing = false;
    return false;
  }
  try {
    await ws.hooks.destroyWindow();
  } catch {
    ws.closing = false;
    return false;
  }
  return true;
}

/** Asks every other window to close (each asks its own questions), then closes this one. */
export async function quitApp(ws: Workspace): Promise<void> {
  await ws.hooks.closeOtherWindows().catch(() => undefined);
  await closeThisWindow(ws);
}
