// A window's open document and its one message strip, with the helpers that read them.
// Records are plain mutable data owned by the window; the text lives only in the editor's state.
import type { Text } from "@codemirror/state";
import type { FileStat } from "../backend";
import { MAX_EDITOR_CHARS } from "../editor/editor";
import type { IndentSetting } from "../editor/indent";
import type { Eol } from "../encodings";
import type { DocEditor } from "./docEditor";

export type { IndentSetting };

export type BannerKind = "info" | "warn" | "changed" | "deleted";

export interface Banner {
  kind: BannerKind;
  text: string;
}

export type SpellState = "off" | "qc" | "intl";

export interface Doc {
  readonly id: number;
  path: string | null;
  /** Number of an untitled document (1, 2, …); 0 once it has a path. */
  untitled: number;
  /** The text's editor; it has a view only while the document is shown, in host. */
  readonly editor: DocEditor;
  readonly host: HTMLElement;
  encoding: string;
  bom: boolean;
  eol: Eol;
  encodingForced: boolean;
  lang: string;
  langAuto: boolean;
  spell: SpellState;
  indent: IndentSetting;
  /** The text as last loaded or saved: the editor's own text object, compared with sameDoc. */
  saved: Text;
  savedMeta: string;
  modified: boolean;
  missing: boolean;
  stat: FileStat | null;
  /**
   * The file's state that the text stands for: as last read, written, or acknowledged with the
   * changed banner's "Ignorer". Saving over a file that no longer has it asks first.
   */
  knownStat: FileStat | null;
  readonly: boolean;
  banner: Banner | null;
}

/** What a new document is made from: a file that was read, a missing path, or nothing. */
export interface OpenRequest {
  path: string | null;
  text: string;
  encoding?: string;
  bom?: boolean;
  eol?: Eol;
  encodingForced?: boolean;
  stat?: FileStat | null;
  readonly?: boolean;
  banner?: Banner | null;
}

/** Above this many characters a text opens as plain text, without colouring. */
export const LARGE_FILE_CHARS = 5 * 1024 * 1024;

const EDITOR_LIMIT = `l'éditeur de KeluText, qui affiche au plus ${MAX_EDITOR_CHARS / 1_000_000} millions de caractères`;

/**
 * Why the text read from path (a file of size bytes) cannot become a document, or null when it
 * can: the editor holds at most MAX_EDITOR_CHARS characters.
 */
export function tooLongForEditor(path: string, text: string, size: number): string | null {
  if (text.length <= MAX_EDITOR_CHARS) return null;
  return `« ${path} » est trop volumineux (${Math.floor(size / 1_048_576)} Mo) pour ${EDITOR_LIMIT}.`;
}

/** What a change that the editor refused for the same limit is told with. */
export const TOO_LONG_EDIT = `Cette modification rendrait le texte trop volumineux pour ${EDITOR_LIMIT} : elle n'a pas été appliquée.`;

/** Longest first line that language detection reads. */
export const FIRST_LINE_CHARS = 300;

export const BANNERS = {
  large: "Fichier volumineux : coloration syntaxique désactivée.",
  readonly:
    "Lecture seule : vous ne pouvez pas modifier ce fichier. Utilisez « Enregistrer sous… » pour en garder une copie.",
  newFile: "Nouveau fichier : il sera créé à l'enregistrement.",
} as const;

/** The banner of a file changed by another program, worded for the document's state. */
export function changedBanner(modified: boolean): Banner {
  const text = "Le fichier a été modifié par un autre programme. Recharger ?";
  return { kind: "changed", text: modified ? `${text} (vos modifications seraient perdues)` : text };
}

export const DELETED_BANNER: Banner = {
  kind: "deleted",
  text: "Le fichier a été supprimé ou déplacé sur le disque. Enregistrez pour le recréer.",
};

/** Whether two states of one file are the same: both absent, or the same time stamp and size. */
export function sameStat(a: FileStat, b: FileStat): boolean {
  if (!a.exists || !b.exists) return a.exists === b.exists;
  return a.mtime === b.mtime && a.size === b.size;
}

type MetaFields = Pick<Doc, "encoding" | "bom" | "eol">;

/** What a save writes besides the text: "UTF-8|false|crlf". */
export function metaKey(doc: MetaFields): string {
  return `${doc.encoding}|${doc.bom ? "true" : "false"}|${doc.eol}`;
}

export function needsSave(doc: Pick<Doc, "modified" | "missing">): boolean {
  return doc.modified || doc.missing;
}

/** The last non-empty piece of a path split at "/" and "\"; the path itself when it has none. */
export function fileName(path: string): string {
  const parts = path.split(/[\\/]/).filter((part) => part !== "");
  return parts.length > 0 ? parts[parts.length - 1] : path;
}

/** The folder part of a path: "/" for "/notes.txt", empty for a bare name. */
export function dirName(path: string): string {
  const i = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  if (i > 0) return path.slice(0, i);
  if (i === 0) return path[0];
  return "";
}

export function docTitle(doc: Pick<Doc, "path" | "untitled">): string {
  if (doc.path !== null) return fileName(doc.path);
  return doc.untitled > 1 ? `Sans titre ${doc.untitled}` : "Sans titre";
}

/** An untouched untitled document with no text, which an opened file may replace. */
export function isBlankDoc(doc: Doc | null | undefined): doc is Doc {
  return !!doc && doc.path === null && !doc.modified && doc.editor.state.doc.length === 0;
}

/** The width the document's tabs take: its own, or the preference's while it has none. */
export function indentWidthOf(doc: Pick<Doc, "indent">, preferred: number): number {
  return doc.indent.width > 0 ? doc.indent.width : preferred;
}

/** The text up to its first line feed, cut at 300 characters. */
export function firstLine(text: string): string {
  const end = text.indexOf("\n");
  return text.slice(0, Math.min(end < 0 ? text.length : end, FIRST_LINE_CHARS));
}

/** The smallest untitled number from 1 up that no document without a path holds. */
export function nextUntitled(docs: readonly Pick<Doc, "path" | "untitled">[]): number {
  const taken = new Set(docs.filter((d) => d.path === null).map((d) => d.untitled));
  let n = 1;
  while (taken.has(n)) n++;
  return n;
}
