// The command ids that carry a parameter: each family is built here and read back here, so a
// menu item, a picker row and the dispatch always agree on the spelling.
import { ENCODINGS, type Eol, LINE_ENDINGS } from "../encodings";
import { INDENT_WIDTH_RANGE } from "./settings";

/** What an id means once read; every id without a parameter is "plain". */
export type ParsedId =
  | { kind: "recent"; path: string }
  | { kind: "lang"; lang: string }
  | { kind: "enc"; index: number }
  | { kind: "reopen"; index: number }
  | { kind: "eol"; eol: Eol }
  /** Any value: the preferences' own cleaning decides what an unknown theme becomes. */
  | { kind: "theme"; theme: string }
  | { kind: "indentKind"; tabs: boolean }
  | { kind: "indentWidth"; width: number }
  | { kind: "plain"; id: string }
  /** A family's prefix with a parameter it does not accept: the id does nothing. */
  | { kind: "none" };

export type IdKind = ParsedId["kind"];

export const recentId = (path: string) => `recent:${path}`;
export const langId = (lang: string) => `lang.${lang}`;
export const encId = (index: number) => `enc.${index}`;
export const reopenId = (index: number) => `reopen.${index}`;
export const eolId = (eol: Eol) => `eol.${eol}`;
export const themeId = (theme: string) => `theme.${theme}`;
export const indentKindId = (tabs: boolean) => (tabs ? "indent.tabs" : "indent.spaces");
export const indentWidthId = (width: number) => `indent.w.${width}`;

/** The rest of an id read as a decimal number; anything else is no number. */
function decimal(text: string): number | null {
  return /^\d+$/.test(text) ? Number(text) : null;
}

function encodingIndex(text: string): number | null {
  const index = decimal(text);
  return index !== null && index < ENCODINGS.length ? index : null;
}

const FAMILIES: readonly [string, (rest: string) => ParsedId | null][] = [
  ["recent:", (path) => ({ kind: "recent", path })],
  ["theme.", (theme) => ({ kind: "theme", theme })],
  ["lang.", (lang) => ({ kind: "lang", lang })],
  ["enc.", (rest) => {
    const index = encodingIndex(rest);
    return index === null ? null : { kind: "enc", index };
  }],
  ["reopen.", (rest) => {
    const index = encodingIndex(rest);
    return index === null ? null : { kind: "reopen", index };
  }],
  ["eol.", (rest) => {
    const eol = LINE_ENDINGS.find((entry) => entry.id === rest);
    return eol ? { kind: "eol", eol: eol.id } : null;
  }],
  ["indent.w.", (rest) => {
    const width = decimal(rest);
    const fits = width !== null && width >= INDENT_WIDTH_RANGE.min && width <= INDENT_WIDTH_RANGE.max;
    return fits ? { kind: "indentWidth", width } : null;
  }],
];

export function parseCommandId(id: string): ParsedId {
  if (id === "indent.tabs" || id === "indent.spaces") return { kind: "indentKind", tabs: id === "indent.tabs" };
  for (const [prefix, read] of FAMILIES) {
    if (id.startsWith(prefix)) return read(id.slice(prefix.length)) ?? { kind: "none" };
  }
  return { kind: "plain", id };
}
