// Which language a document is: from its file name first, then from its first line.
import { LANGUAGES, type Language } from "./table";

const BY_ID: ReadonlyMap<string, Language> = new Map(LANGUAGES.map((lang) => [lang.id, lang]));

/** Endings of backup and template copies, removed in this order to find the original name. */
export const BACKUP_SUFFIXES: readonly RegExp[] = [
  /~$/,
  /\.(bak|old|orig|save|swp|tmp|dist|sample|example|default|in|template|dpkg-dist|dpkg-old|dpkg-new|rpmnew|rpmsave|ucf-dist)$/i,
];
const MAX_BACKUP_PASSES = 3;

const INTERPRETER_LINE = /^#!\s*(\S+)(?:\s+(?:-\S+\s+)*(\S+))?/;
const SIGNATURES: readonly (readonly [RegExp, string])[] = [
  [/^<\?xml\b/i, "xml"],
  [/^<!doctype\s+html|^<html[\s>]/i, "html"],
  [/^<\?php\b/i, "php"],
  [/^(diff --git |--- \S|Index: \S)/, "diff"],
  [/^-\*- mode: ?makefile/i, "makefile"],
];
const XML_TS_FIRST_LINE = /^<\?xml|^<!DOCTYPE TS/i;
const NGINX_FOLDER = /[\\/]nginx[\\/]/;

/** The entry with that id; plain text for any id the table does not have. */
export function languageById(id: string): Language {
  return BY_ID.get(id) ?? LANGUAGES[0];
}

/** The last piece of a path split at "/" and "\"; empty when the path ends with a separator. */
export function baseName(path: string): string {
  return path.split(/[\\/]/).pop() ?? "";
}

export function languageByFileName(name: string): string | undefined {
  const exact = LANGUAGES.find((lang) => lang.names?.includes(name));
  if (exact) return exact.id;
  const lower = name.toLowerCase();
  const loose = LANGUAGES.find(
    (lang) =>
      lang.names?.some((n) => n.toLowerCase() === lower) ||
      lang.prefixes?.some((prefix) => name.startsWith(prefix)),
  );
  if (loose) return loose.id;
  const dot = name.lastIndexOf(".");
  if (dot < 0 || dot === name.length - 1) return undefined;
  const ext = name.slice(dot + 1).toLowerCase();
  if (ext === "ts") return "typescript";
  return LANGUAGES.find((lang) => lang.ext?.includes(ext))?.id;
}

/** A program name without its trailing version ("python3.12" → "python"), unless nothing is left. */
function withoutVersion(program: string): string {
  return program.replace(/[\d.]+$/, "") || program;
}

export function languageByContent(firstLine: string): string | undefined {
  const line = firstLine.replace(/^\uFEFF/, "").trimStart();
  const shebang = INTERPRETER_LINE.exec(line);
  if (shebang) {
    let program = baseName(shebang[1]);
    if (program === "env" && shebang[2] !== undefined) program = baseName(shebang[2]);
    program = withoutVersion(program);
    return LANGUAGES.find((lang) => lang.interpreters?.some((i) => withoutVersion(i) === program))?.id;
  }
  return SIGNATURES.find(([pattern]) => pattern.test(line))?.[1];
}

/** Tries the name without its backup endings, at most three passes. */
function languageOfBackup(name: string): string | undefined {
  let current = name;
  for (let pass = 0; pass < MAX_BACKUP_PASSES; pass++) {
    const stripped = BACKUP_SUFFIXES.reduce((n, suffix) => n.replace(suffix, ""), current);
    if (stripped === current || stripped === "") return undefined;
    current = stripped;
    const id = languageByFileName(current);
    if (id) return id;
  }
  return undefined;
}

function languageByPath(path: string, firstLine: string): string | undefined {
  const name = baseName(path);
  const id = languageByFileName(name);
  if (
    id === "typescript" &&
    name.toLowerCase().endsWith(".ts") &&
    XML_TS_FIRST_LINE.test(firstLine.trimStart())
  ) {
    return "xml";
  }
  if (id) {
    const nginxConf = id === "ini" && NGINX_FOLDER.test(path) && name.toLowerCase().endsWith(".conf");
    return nginxConf ? "nginx" : id;
  }
  return languageOfBackup(name);
}

/** Always an id: by path when there is one, then by first line, else plain text. */
export function detectLanguage(path?: string | null, firstLine = ""): string {
  return (path ? languageByPath(path, firstLine) : undefined) ?? languageByContent(firstLine) ?? "plain";
}

/** The extension, without the dot, proposed when a document of that language is first saved. */
export function defaultExtension(id: string): string {
  if (id === "typescript") return "ts";
  return languageById(id).ext?.[0] ?? "txt";
}
