// The user's settings: one flat object shared by every window. The native side
// stores it as it comes; its defaults, its validation and the values derived from it live here.
import { INDENT_WIDTH_RANGE, THEMES, type Theme } from "./commands/settings";

export interface Prefs {
  theme: Theme;
  fontFamily: string;
  fontSize: number;
  zoom: number;
  wrap: boolean;
  lineNumbers: boolean;
  highlightLine: boolean;
  showWhitespace: boolean;
  indentWithTabs: boolean;
  indentWidth: number;
  detectIndent: boolean;
  spelling: boolean;
  spellInternational: boolean;
}

/** The defaults, in the key order every sanitised object has. */
export const DEFAULT_PREFS: Readonly<Prefs> = Object.freeze({
  theme: "system",
  fontFamily: "",
  fontSize: 14,
  zoom: 1,
  wrap: true,
  lineNumbers: true,
  highlightLine: true,
  showWhitespace: false,
  indentWithTabs: false,
  indentWidth: 4,
  detectIndent: true,
  spelling: true,
  spellInternational: false,
});

export const FONT_SIZE_RANGE = { min: 6, max: 72 } as const;
export const ZOOM_RANGE = { min: 0.5, max: 4, step: 0.1 } as const;
const FONT_FAMILY_MAX = 200;

export const FALLBACK_FONT_STACK =
  'ui-monospace, "Hack", "Noto Sans Mono", "DejaVu Sans Mono", "Liberation Mono", "Cascadia Mono", Menlo, Consolas, monospace';

export const FONT_SUGGESTIONS: readonly string[] = [
  "Hack",
  "Noto Sans Mono",
  "DejaVu Sans Mono",
  "Liberation Mono",
  "Fira Code",
  "JetBrains Mono",
  "Source Code Pro",
  "Ubuntu Mono",
  "Cascadia Code",
  "Monospace",
];

export function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

/** Rounds to one decimal, halves upwards. */
export function roundTenth(value: number): number {
  return Math.round(value * 10) / 10;
}

/**
 * The font family goes into the editor's styles, so the characters that could end the
 * declaration or open markup are removed; the name is then trimmed and kept short.
 */
function cleanFontFamily(text: string): string {
  const cleaned = text.replace(/[;{}<>]/g, "").trim();
  // Cut by code point so that no half of a surrogate pair is left behind.
  return Array.from(cleaned).slice(0, FONT_FAMILY_MAX).join("");
}

function isFiniteNumber(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

type Rule<K extends keyof Prefs> = (value: unknown) => Prefs[K] | undefined;
type Rules = { [K in keyof Prefs]: Rule<K> };

const boolean = (value: unknown): boolean | undefined =>
  typeof value === "boolean" ? value : undefined;

// One rule per key: the accepted value, or undefined to keep the default.
const RULES: Rules = {
  theme: (v) => THEMES.find(({ theme }) => theme === v)?.theme,
  fontFamily: (v) => (typeof v === "string" ? cleanFontFamily(v) : undefined),
  fontSize: (v) =>
    isFiniteNumber(v) ? clamp(Math.round(v), FONT_SIZE_RANGE.min, FONT_SIZE_RANGE.max) : undefined,
  zoom: (v) =>
    isFiniteNumber(v) ? roundTenth(clamp(v, ZOOM_RANGE.min, ZOOM_RANGE.max)) : undefined,
  wrap: boolean,
  lineNumbers: boolean,
  highlightLine: boolean,
  showWhitespace: boolean,
  indentWithTabs: boolean,
  indentWidth: (v) =>
    Number.isInteger(v)
      ? clamp(v as number, INDENT_WIDTH_RANGE.min, INDENT_WIDTH_RANGE.max)
      : undefined,
  detectIndent: boolean,
  spelling: boolean,
  spellInternational: boolean,
};

/** Any value in, a complete preferences object out; keys outside the table are dropped. */
export function sanitizePrefs(value: unknown): Prefs {
  const input = (typeof value === "object" && value !== null ? value : {}) as Record<
    string,
    unknown
  >;
  const out: Prefs = { ...DEFAULT_PREFS };
  for (const key of Object.keys(DEFAULT_PREFS) as (keyof Prefs)[]) {
    const accepted = (RULES[key] as Rule<typeof key>)(input[key]);
    if (accepted !== undefined) (out as unknown as Record<string, unknown>)[key] = accepted;
  }
  return out;
}

/** The zoom after one step in (+1) or out (-1); 0 resets it. */
export function stepZoom(zoom: number, direction: -1 | 0 | 1): number {
  if (direction === 0) return 1;
  return roundTenth(clamp(zoom + direction * ZOOM_RANGE.step, ZOOM_RANGE.min, ZOOM_RANGE.max));
}

export function editorFontPx(prefs: Prefs): number {
  return roundTenth(prefs.fontSize * prefs.zoom);
}

/** The editor's CSS font-family list: the preferred family, then the fallback stack. */
export function editorFontFamily(prefs: Prefs): string {
  const family = prefs.fontFamily;
  if (family === "") return FALLBACK_FONT_STACK;
  const needsQuotes = /[\s"']/.test(family) && !family.includes(",");
  const written = needsQuotes ? `"${family.replace(/"/g, "")}"` : family;
  return `${written}, ${FALLBACK_FONT_STACK}`;
}

/** Whether the dark theme applies; a system theme that is unknown counts as light. */
export function isDark(theme: Theme, systemDark: boolean | null): boolean {
  return theme === "dark" || (theme === "system" && systemDark === true);
}
