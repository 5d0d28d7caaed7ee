// The choice rows {id, label, checked} of a document and of the preferences: the menu template
// takes their ids and labels, the check marks and the status-bar picker their checked states.
// Without a document (or preferences) nothing is checked.
import type { CheckerStatus } from "../backend";
import type { IndentSetting } from "../editor/indent";
import { ENCODINGS, type Eol, LINE_ENDINGS, REOPEN_ENCODINGS, encodingKey } from "../encodings";
import { LANGUAGES } from "../languages";
import type { Prefs } from "../prefs";
import { encId, eolId, indentKindId, indentWidthId, langId, reopenId, themeId } from "./ids";
import { DISPLAY_SWITCHES, INDENT_WIDTHS, THEMES } from "./settings";

export interface Choice {
  id: string;
  label: string;
  checked: boolean;
}

/** What the rows read of a document. */
export interface ChoiceDoc {
  path: string | null;
  lang: string;
  encoding: string;
  bom: boolean;
  eol: Eol;
  indent: IndentSetting;
}

export function languageChoices(doc: ChoiceDoc | null): Choice[] {
  return LANGUAGES.map((lang) => ({ id: langId(lang.id), label: lang.name, checked: doc?.lang === lang.id }));
}

/** One row per table entry; none checked when the document's encoding is not in the table. */
export function encodingChoices(doc: ChoiceDoc | null): Choice[] {
  const current = doc ? encodingKey(doc.encoding, doc.bom) : null;
  return ENCODINGS.map((entry, index) => ({
    id: encId(index),
    label: entry.label,
    checked: encodingKey(entry.encoding, entry.bom) === current,
  }));
}

/** Plain choices: reading again says nothing about the encoding in use. */
export function reopenChoices(): Choice[] {
  return REOPEN_ENCODINGS.map((entry) => ({ id: reopenId(entry.index), label: entry.label, checked: false }));
}

export function lineEndingChoices(doc: ChoiceDoc | null): Choice[] {
  return LINE_ENDINGS.map((eol) => ({ id: eolId(eol.id), label: eol.label, checked: doc?.eol === eol.id }));
}

export function indentKindChoices(doc: ChoiceDoc | null): Choice[] {
  return [
    { id: indentKindId(false), label: "Espaces", checked: doc?.indent.tabs === false },
    { id: indentKindId(true), label: "Tabulations", checked: doc?.indent.tabs === true },
  ];
}

/** The widths, labelled with their digits. */
export function indentWidthChoices(doc: ChoiceDoc | null): Choice[] {
  return INDENT_WIDTHS.map((width) => ({
    id: indentWidthId(width),
    label: String(width),
    checked: doc?.indent.width === width,
  }));
}

export function themeChoices(prefs: Prefs | null): Choice[] {
  return THEMES.map(({ theme, label }) => ({ id: themeId(theme), label, checked: prefs?.theme === theme }));
}

export function displayChoices(prefs: Prefs | null): Choice[] {
  return DISPLAY_SWITCHES.map(({ key, label }) => ({ id: key, label, checked: prefs?.[key] === true }));
}

/** Checking shows as on only while the checker says it is enabled. */
export function checkerChoices(prefs: Prefs | null, status: CheckerStatus | null): Choice[] {
  return [
    { id: "spelling", label: "Corriger le français", checked: prefs?.spelling === true && status?.enabled === true },
    {
      id: "spellInternational",
      label: "Français international (sinon québécois)",
      checked: prefs?.spellInternational === true,
    },
  ];
}
