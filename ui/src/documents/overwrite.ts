// Saving over a file that changed on disk since the document last read it, wrote it or was told
// of the change: the check made just before such a write, and the question it leads to.
import type { FileStat } from "../backend";
import { type Doc, docTitle, sameStat } from "./doc";
import type { Workspace } from "./workspace";

/**
 * Whether the file at the document's own path now holds something the document never saw:
 * another window or program wrote it since. A file that is gone loses nothing by the save, and
 * an unreadable state says nothing, so neither counts.
 */
export async function newerOnDisk(ws: Workspace, doc: Doc, path: string): Promise<boolean> {
  const known = doc.knownStat;
  if (known === null || doc.path !== path) return false;
  let now: FileStat | undefined;
  try {
    [now] = await ws.backend.statFiles([path]);
  } catch {
    return false;
  }
  return now !== undefined && now.exists && !sameStat(known, now);
}

/** Asks before a save replaces that newer file; true to write anyway. "Annuler" has the keyboard. */
export async function confirmOverwrite(ws: Workspace, doc: Doc): Promise<boolean> {
  const answer = await ws.hooks.ask(
    "Fichier modifié sur le disque",
    `« ${docTitle(doc)} » a été modifié sur le disque par un autre programme. L'enregistrer maintenant remplacera cette version plus récente par la vôtre.`,
    [
      { label: "Enregistrer quand même", value: "overwrite", kind: "danger" },
      { label: "Annuler", value: "cancel" },
    ],
  );
  return answer === "overwrite";
}
