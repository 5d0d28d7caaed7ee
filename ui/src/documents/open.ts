// Turning paths into documents: the open dialog, one path, a list of paths, a recent entry.
import { type ReadResult, toAppError } from "../backend";
import { encodingLabel, eolShort } from "../encodings";
import type { DialogFilter } from "../shell/dialog";
import {
  BANNERS,
  type Banner,
  type Doc,
  type OpenRequest,
  dirName,
  fileName,
  isBlankDoc,
  tooLongForEditor,
} from "./doc";
import { addRecent, defaultFolder } from "./recent";
import type { Workspace } from "./workspace";

export interface OpeningOptions {
  /** The path comes from the recent-file list. */
  recent?: boolean;
  /** The user agreed to open a large file. */
  force?: boolean;
  /** Another file opened with it is shown after it: this one waits in its tab. */
  behind?: boolean;
}

export const OPEN_FILTERS: readonly DialogFilter[] = [
  { name: "Tous les fichiers", extensions: ["*"] },
  {
    name: "Fichiers texte",
    extensions:
      "txt md log json xml yaml yml ini conf cfg toml csv sh py js ts html css c h cpp rs".split(" "),
  },
];

/** The one banner a freshly read file shows: lossy, then mixed line ends, then read-only. */
export function readBanner(r: ReadResult): Banner | null {
  if (r.lossy) {
    return {
      kind: "warn",
      text: `Certains octets ne sont pas valides en ${encodingLabel(r.encoding, r.bom)} : ils sont affichés « � » et seraient perdus à l'enregistrement. Essayez Outils → Rouvrir avec l'encodage.`,
    };
  }
  if (r.mixed_eol) {
    return { kind: "warn", text: `Fins de ligne mélangées : elles seront enregistrées en ${eolShort(r.eol)}.` };
  }
  if (r.readonly) return { kind: "info", text: BANNERS.readonly };
  return null;
}

function findByPath(ws: Workspace, path: string): Doc | undefined {
  return ws.docs.find((doc) => doc.path === path);
}

/**
 * Adds a document for the request and shows it, replacing the current document when that one
 * is blank at this moment (the user may have typed into it while the read was waiting).
 */
function showNewDoc(ws: Workspace, request: OpenRequest, behind = false): Doc {
  const previous = ws.currentDoc();
  const doc = ws.createDoc(request);
  const replaced = isBlankDoc(previous);
  if (replaced) ws.disposeDoc(previous);
  if (behind && !replaced) ws.rerender();
  else ws.activateDoc(doc.id);
  return doc;
}

/** Shows the document of an already open path instead of reading it again. */
function showExisting(ws: Workspace, doc: Doc, behind = false): Doc {
  if (!behind) ws.activateDoc(doc.id);
  return doc;
}

/** A path that does not exist yet becomes an empty document, created by its first save. */
function showNewFile(ws: Workspace, path: string, behind = false): Doc {
  const openedMeanwhile = findByPath(ws, path);
  if (openedMeanwhile) return showExisting(ws, openedMeanwhile, behind);
  return showNewDoc(ws, {
    path,
    text: "",
    stat: { exists: false, mtime: 0, size: 0 },
    banner: { kind: "info", text: BANNERS.newFile },
  }, behind);
}

export async function openPath(
  ws: Workspace,
  path: string,
  options: OpeningOptions = {},
): Promise<Doc | null> {
  const behind = options.behind ?? false;
  const open = findByPath(ws, path);
  if (open) return showExisting(ws, open, behind);
  let result: ReadResult;
  try {
    result = await ws.backend.readText(path, null, options.force ?? false);
  } catch (rejection) {
    return openFailed(ws, path, options, rejection);
  }
  const tooLong = tooLongForEditor(path, result.text, result.stat.size);
  if (tooLong !== null) {
    await ws.hooks.showMessage("Ouverture impossible", tooLong);
    return null;
  }
  // Another opening of the same path (a second launch, a drop) may have finished meanwhile:
  // two tabs on one file would overwrite each other's edits.
  const openedMeanwhile = findByPath(ws, path);
  if (openedMeanwhile) return showExisting(ws, openedMeanwhile, behind);
  const doc = showNewDoc(ws, {
    path,
    text: result.text,
    encoding: result.encoding,
    bom: result.bom,
    eol: result.eol,
    stat: result.stat,
    readonly: result.readonly,
    banner: readBanner(result),
  }, behind);
  void addRecent(ws, path);
  return doc;
}

async function openFailed(
  ws: Workspace,
  path: string,
  options: OpeningOptions,
  rejection: unknown,
): Promise<Doc | null> {
  const error = toAppError(rejection);
  switch (error.code) {
    case "large": {
      const answer = await ws.hooks.ask("Fichier volumineux", `${error.message} Ouvrir quand même ?`, [
        { label: "Ouvrir quand même", value: "open", kind: "primary" },
        { label: "Annuler", value: "cancel" },
      ]);
      return answer === "open" ? openPath(ws, path, { ...options, force: true }) : null;
    }
    case "notfound":
      if (options.recent) {
        ws.backend.recent({ remove: path }).then(
          (list) => ws.setRecent(list),
          () => undefined,
        );
        await ws.hooks.showMessage(
          "Fichier introuvable",
          `« ${path} » n'existe plus : il est retiré des fichiers récents.`,
        );
        return null;
      }
      return showNewFile(ws, path, options.behind);
    case "binary":
      await ws.hooks.showMessage(
        "Ouverture impossible",
        `« ${fileName(path)} » n'est pas un fichier texte (fichier binaire) : KeluText ne peut pas l'ouvrir.`,
      );
      return null;
    default:
      await ws.hooks.showMessage("Ouverture impossible", error.message);
      return null;
  }
}

/**
 * Opens the paths one after another and shows the last one opened: the others wait in their
 * tabs without a view, which a document costs only once it is shown. A window left with no
 * document gets a blank one.
 */
export async function openPaths(ws: Workspace, paths: readonly string[]): Promise<void> {
  let last: Doc | null = null;
  for (const [i, path] of paths.entries()) {
    last = (await openPath(ws, path, { behind: i < paths.length - 1 })) ?? last;
  }
  if (last && ws.isOpen(last) && last.id !== ws.currentId) ws.activateDoc(last.id);
  if (ws.docs.length === 0) ws.newDoc();
}

export async function showOpenDialog(ws: Workspace): Promise<void> {
  const currentPath = ws.currentDoc()?.path;
  const folder = currentPath ? dirName(currentPath) : await defaultFolder(ws);
  let chosen: string | string[] | null;
  try {
    chosen = await ws.hooks.openDialog({
      title: "Ouvrir",
      multiple: true,
      directory: false,
      defaultPath: folder,
      filters: OPEN_FILTERS.map((filter) => ({ ...filter, extensions: [...filter.extensions] })),
    });
  } catch {
    chosen = null;
  }
  if (chosen === null || chosen.length === 0) return;
  await openPaths(ws, Array.isArray(chosen) ? chosen : [chosen]);
}
