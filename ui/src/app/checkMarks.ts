// Which check items of the menu bar are checked, from the window's state.
import type { CheckerStatus } from "../backend";
import type { Doc } from "../documents/doc";
import { ENCODINGS, LINE_ENDINGS, encodingKey } from "../encodings";
import { LANGUAGES } from "../languages";
import { INDENT_WIDTHS, type Prefs } from "../prefs";

const VIEW_SWITCHES = ["wrap", "lineNumbers", "highlightLine", "showWhitespace"] as const;
const THEMES = ["system", "light", "dark"] as const;

export function checkStates(prefs: Prefs, status: CheckerStatus | null, doc: Doc | null): Map<string, boolean> {
  const states = new Map<string, boolean>();
  for (const key of VIEW_SWITCHES) states.set(key, prefs[key]);
  for (const theme of THEMES) states.set(`theme.${theme}`, prefs.theme === theme);
  states.set("spelling", prefs.spelling && status?.enabled === true);
  states.set("spellInternational", prefs.spellInternational);
  for (const lang of LANGUAGES) states.set(`lang.${lang.id}`, doc?.lang === lang.id);
  const key = doc ? encodingKey(doc.encoding, doc.bom) : null;
  ENCODINGS.forEach((entry, i) => states.set(`enc.${i}`, encodingKey(entry.encoding, entry.bom) === key));
  for (const eol of LINE_ENDINGS) states.set(`eol.${eol.id}`, doc?.eol === eol.id);
  states.set("indent.tabs", doc?.indent.tabs === true);
  states.set("indent.spaces", doc?.indent.tabs === false);
  for (const width of INDENT_WIDTHS) states.set(`indent.w.${width}`, doc?.indent.width === width);
  return states;
}
