// The encodings and line endings a document can be saved with, and how they are shown.
// An entry's index in ENCODINGS is part of the command ids "enc." and "reopen.", so the order
// of the table never changes.

/** A line-ending kind, as the file commands name it. */
export type Eol = "lf" | "crlf" | "cr";

/** One encoding choice: the name sent to the native side, the byte-order mark and its menu label. */
export interface EncodingEntry {
  readonly encoding: string;
  readonly bom: boolean;
  readonly label: string;
}

/** An entry of the reopen list, with its index in ENCODINGS. */
export interface ReopenEncoding extends EncodingEntry {
  readonly index: number;
}

export interface LineEnding {
  readonly id: Eol;
  readonly label: string;
  readonly short: string;
}

export const ENCODINGS: readonly EncodingEntry[] = [
  { encoding: "UTF-8", bom: false, label: "UTF-8" },
  { encoding: "UTF-8", bom: true, label: "UTF-8 avec BOM" },
  { encoding: "UTF-16LE", bom: true, label: "UTF-16 LE" },
  { encoding: "UTF-16BE", bom: true, label: "UTF-16 BE" },
  { encoding: "windows-1252", bom: false, label: "Occidental (Windows-1252)" },
  { encoding: "ISO-8859-1", bom: false, label: "Occidental (ISO-8859-1)" },
  { encoding: "ISO-8859-15", bom: false, label: "Occidental (ISO-8859-15)" },
  { encoding: "macintosh", bom: false, label: "Occidental (Mac Roman)" },
  { encoding: "windows-1250", bom: false, label: "Europe centrale (Windows-1250)" },
  { encoding: "ISO-8859-2", bom: false, label: "Europe centrale (ISO-8859-2)" },
  { encoding: "windows-1251", bom: false, label: "Cyrillique (Windows-1251)" },
  { encoding: "KOI8-R", bom: false, label: "Cyrillique (KOI8-R)" },
  { encoding: "windows-1253", bom: false, label: "Grec (Windows-1253)" },
  { encoding: "windows-1254", bom: false, label: "Turc (Windows-1254)" },
  { encoding: "windows-1255", bom: false, label: "Hébreu (Windows-1255)" },
  { encoding: "windows-1256", bom: false, label: "Arabe (Windows-1256)" },
  { encoding: "windows-1257", bom: false, label: "Balte (Windows-1257)" },
  { encoding: "windows-874", bom: false, label: "Thaï (Windows-874)" },
  { encoding: "Shift_JIS", bom: false, label: "Japonais (Shift_JIS)" },
  { encoding: "EUC-JP", bom: false, label: "Japonais (EUC-JP)" },
  { encoding: "GBK", bom: false, label: "Chinois simplifié (GBK)" },
  { encoding: "gb18030", bom: false, label: "Chinois simplifié (GB18030)" },
  { encoding: "Big5", bom: false, label: "Chinois traditionnel (Big5)" },
  { encoding: "EUC-KR", bom: false, label: "Coréen (EUC-KR)" },
];

/**
 * The encodings a file can be read again with: every entry but UTF-8 with a mark, since a
 * reopen sends only the name and the native side reports the mark it finds.
 */
export const REOPEN_ENCODINGS: readonly ReopenEncoding[] = ENCODINGS.flatMap((entry, index) =>
  entry.encoding === "UTF-8" && entry.bom ? [] : [{ ...entry, index }],
);

export const LINE_ENDINGS: readonly LineEnding[] = [
  { id: "lf", label: "LF (Linux, macOS)", short: "LF" },
  { id: "crlf", label: "CRLF (Windows)", short: "CRLF" },
  { id: "cr", label: "CR (ancien Mac OS)", short: "CR" },
];

/** Identifies a list entry: names compare without regard to case ("utf-8|1"). */
export function encodingKey(encoding: string, bom: boolean): string {
  return `${encoding.toLowerCase()}|${bom ? "1" : "0"}`;
}

/** The label shown outside the menus: status bar, statistics, banners and messages. */
export function encodingLabel(encoding: string, bom: boolean): string {
  const upper = encoding.toUpperCase();
  if (upper === "UTF-8") return bom ? "UTF-8 avec BOM" : "UTF-8";
  if (upper === "UTF-16LE" || upper === "UTF-16BE") {
    return `UTF-16 ${upper.slice(6)}${bom ? "" : " sans BOM"}`;
  }
  if (encoding === "macintosh") return "Mac Roman";
  return encoding.replace(/^windows-/i, "Windows-");
}

/** The short form of a line ending; "LF" for any value that is not one. */
export function eolShort(id: string | null | undefined): string {
  return LINE_ENDINGS.find((eol) => eol.id === id)?.short ?? "LF";
}
